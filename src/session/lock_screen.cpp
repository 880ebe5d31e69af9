/*
 * Builds two frameless modal dialogs over an AppContext: a lock that stays up until the current
 * session's operator code and password are entered again, and an exit confirmation that notifies
 * the host and ends the program. LockScreen and ConfirmExit each build one on the stack, centre it
 * and run it with exec. The lock's Keluar button runs ConfirmExit, so the confirmation opens above
 * the lock. Choosing TUTUP there exits the program from inside that nested loop, while KEMBALI
 * returns to the lock. The lock reads the session's UserId and Password but never changes them.
 */
#include "session/lock_screen.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "core/ui/field_length.h"
#include "platform/platform.h"
#include "session/login_rules.h"

namespace tago {
namespace {

// adjustSize runs first so that rect() already has the dialog's final size when the centre is
// worked out. A visible parent frame wins over the primary screen's available area. If neither
// gives a valid rectangle, the window keeps its position.
void CentreOn(QWidget* window, QWidget* over) {
    window->adjustSize();
    QRect area;
    if (over != nullptr && over->isVisible())
        area = over->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // For example, area 0..1919 by 0..1039 has centre (959,519), and a 400x200 window has rect
    // centre (199,99), so it moves to (760,420).
    if (area.isValid()) window->move(area.center() - window->rect().center());
}

}  // namespace

TF_LockUSER::TF_LockUSER(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
    setObjectName("TF_LockUSER");
    // With no title bar there is no close button, and closeEvent and reject below block the other
    // ways out.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("S I S T E M   T E R K U N C I", this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* form = new QFormLayout;
    txtUserID = new QLineEdit(this);
    // The operator cannot change the code; it is filled from the session below, so only the
    // password is typed.
    txtUserID->setReadOnly(true);
    LimitTyping(txtUserID, 15);
    txtPasswordID = new QLineEdit(this);
    txtPasswordID->setEchoMode(QLineEdit::Password);
    LimitTyping(txtPasswordID, 15);
    auto* userLabel = new QLabel("&KODE PETUGAS", this);
    userLabel->setBuddy(txtUserID);
    auto* passwordLabel = new QLabel("&PASSWORD", this);
    passwordLabel->setBuddy(txtPasswordID);
    form->addRow(userLabel, txtUserID);
    form->addRow(passwordLabel, txtPasswordID);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buOK = new QPushButton("&OK", this);
    buKeluar = new QPushButton("K&ELUAR", this);
    buttons->addStretch();
    buttons->addWidget(buOK);
    buttons->addWidget(buKeluar);
    layout->addLayout(buttons);

    // The whole operator code, however long: the check below compares all of it.
    SetWholeText(txtUserID, ToQString(LowerCase(ctx_.session.UserId)));
    connect(buOK, &QPushButton::clicked, this, [this] { buOKClick(); });
    connect(buKeluar, &QPushButton::clicked, this, [this] { buKeluarClick(); });
    // Enter in the password presses OK, the dialog's default button.
    buOK->setDefault(true);
    // With autoDefault off, focusing Keluar does not make it the default button, so Enter still
    // presses OK and does not open the exit confirmation.
    buKeluar->setAutoDefault(false);
}

// Only the password of the current login opens the lock; nothing is asked of the host.
void TF_LockUSER::buOKClick() {
    // The checks run in order: blank fields, then the operator code, then the password. Each
    // failure shows a message, puts the focus back on the password and leaves the dialog open.
    const std::string user = FromQString(txtUserID->text());
    const std::string password = FromQString(txtPasswordID->text());
    // Trim makes a field of only spaces count as blank; message number 16 names both fields.
    if (Trim(user).empty() || Trim(password).empty()) {
        ShowOperatorMessage(ctx_.ui, "F29:I-TR", 16, "Kode Petugas/Password");
        txtPasswordID->setFocus();
        return;
    }
    // The read-only field was filled from this same lowercased session value, so this compares it
    // with the session's current operator code.
    if (user != LowerCase(ctx_.session.UserId)) {
        ShowOperatorMessage(ctx_.ui, "F29:I-DB", 0, "User yang anda masukan salah",
                            "Kesalahan Login");
        txtPasswordID->clear();
        txtPasswordID->setFocus();
        return;
    }
    // Both sides are lowercased, so the password check ignores letter case: "Rahasia" matches a
    // stored "rahasia".
    if (LowerCase(password) != LowerCase(ctx_.session.Password)) {
        ShowOperatorMessage(ctx_.ui, "F29:I-DB", 1, "Password yang anda masukan salah",
                            "Kesalahan Login");
        txtPasswordID->clear();
        txtPasswordID->setFocus();
        return;
    }
    // This is set before accept, so closeEvent stops ignoring closes and MayClose() reports true
    // from here on.
    mayClose_ = true;
    accept();
}

// The confirmation is parented to the lock. When the operator chooses KEMBALI it returns false,
// and the lock stays as it was.
void TF_LockUSER::buKeluarClick() {
    // "&TUTUP" ends the application from within the confirmation; "&KEMBALI" keeps the lock.
    ConfirmExit(ctx_, this);
}

bool TF_LockUSER::event(QEvent* event) {
    // The base handler runs first. Then every activation, for example after the confirmation
    // closes, puts the focus back in the password field.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) txtPasswordID->setFocus();
    return handled;
}

void TF_LockUSER::closeEvent(QCloseEvent* event) {
    // Any close request, such as Alt+F4, is ignored until a correct password has set mayClose_.
    if (!mayClose_) event->ignore();
}

// This does not call QDialog::reject, so the dialog is never rejected and exec does not return
// through this path.
void TF_LockUSER::reject() {
    // Escape leaves the lock shown.
}

TF_Logout::TF_Logout(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
    setObjectName("TF_Logout");
    setWindowTitle("Konfirmasi");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel("K O N F I R M A S I", this);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblQuestion = new QLabel("APAKAH ANDA INGIN MENUTUP APLIKASI  ?", this);
    lblClose = new QLabel("TUTUP               : TUTUP APLIKASI ", this);
    lblBack = new QLabel("KEMBALI           : KEMBALI KE MENU UTAMA", this);
    for (QLabel* label : {lblTitle, lblQuestion, lblClose, lblBack})
        layout->addWidget(label);
    auto* buttons = new QHBoxLayout;
    buIstirahat = new QPushButton("&TUTUP", this);
    buBatal = new QPushButton("&KEMBALI", this);
    buIstirahat->setDefault(true);
    buBatal->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(buIstirahat);
    buttons->addWidget(buBatal);
    layout->addLayout(buttons);

    // The "QBM" partner gets a dark background with white labels; every other CaId gets the light
    // background.
    if (ctx_.config.CaId == "QBM") {
        setStyleSheet("TF_Logout { background-color: #1f2d4d; } QLabel { color: white; }");
    } else {
        setStyleSheet("TF_Logout { background-color: #f2f6fb; }");
    }
    connect(buIstirahat, &QPushButton::clicked, this, [this] { buIstirahatClick(); });
    connect(buBatal, &QPushButton::clicked, this, [this] { buBatalClick(); });
}

void TF_Logout::buIstirahatClick() {
    // The host hears that this computer leaves; whatever it answers, the application ends.
    ctx_.engine.AdminRequest(ctx_.startup.DeviceKey, "612", false);
    // accept sets the Accepted result before ExitProgram, so ConfirmExit would return true if
    // control came back to it.
    accept();
    ctx_.platform.ExitProgram(0);
}

void TF_Logout::buBatalClick() {
    // A Rejected result makes ConfirmExit return false.
    QDialog::reject();
}

void TF_Logout::reject() {
    // Escape answers as "&KEMBALI".
    QDialog::reject();
}

// exec blocks until buOKClick accepts the dialog, because reject does nothing and close is ignored
// until then. The only other way out is exiting the program from the confirmation.
void LockScreen(AppContext& context, QWidget* parent) {
    TF_LockUSER lock(context, parent);
    CentreOn(&lock, nullptr);
    lock.exec();
}

bool ConfirmExit(AppContext& context, QWidget* parent) {
    TF_Logout confirmation(context, parent);
    // Centres over the parent when it is visible, otherwise over the primary screen.
    CentreOn(&confirmation, parent);
    return confirmation.exec() == QDialog::Accepted;
}

}  // namespace tago
