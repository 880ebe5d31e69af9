#include "session/login_window.h"

#include <cmath>

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/text.h"
#include "core/ui/field_length.h"
#include "platform/platform.h"
#include "session/login_rules.h"
#include "session/security_login.h"
#include "session/web_browser.h"
#include "web/catalogue.h"

namespace tago {
namespace {

// Fixed pixel layout: fields start at x=150, captions at x=38, so a caption is 150-38-4 = 108 wide
// and 30 high.
constexpr int kFieldLeft = 150;
constexpr int kLabelLeft = 38;
constexpr int kFieldWidth = 230;
constexpr int kRowHeight = 24;
constexpr int kButtonTop = 232;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;

// Whatever is typed or set shows in lower case.
void ForceLowerCase(QLineEdit* edit) {
    // Setting the lowered text fires `textChanged` again, and the equality check ends that second
    // round. The cursor is put back because `setText` moves it to the end.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString lower = text.toLower();
        if (lower == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(cursor);
    });
}

QLineEdit* Field(QWidget* parent, int maxLength, int top) {
    auto* edit = new QLineEdit(parent);
    LimitTyping(edit, maxLength);
    edit->setGeometry(kFieldLeft, top, kFieldWidth, kRowHeight);
    return edit;
}

QLabel* Caption(QWidget* parent, const char* text, int top) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(kLabelLeft, top, kFieldLeft - kLabelLeft - 4, kRowHeight + 6);
    return label;
}

std::string Text(const QLineEdit* edit) {
    return FromQString(edit->text());
}

std::string Item(const QComboBox* box) {
    return FromQString(box->currentText());
}

// The code at the end of a region item, once a region (not the header) is chosen.
std::string ChosenCode(const QComboBox* box, std::size_t length) {
    // Index 0 is the list's header and -1 means an empty box, so both give an empty code.
    // Otherwise the item's last `length` characters are the code: with length 2, an item "Jawa
    // Barat 32" gives "32"; an item no longer than `length` is returned whole.
    if (box->currentIndex() <= 0) return {};
    const std::string item = Item(box);
    return item.size() <= length ? item : item.substr(item.size() - length);
}

void Fill(QComboBox* box, const TextLines& lines) {
    // Signals are blocked so that refilling does not fire `currentIndexChanged` and start the
    // cascade. The box ends silently on its first entry, the header.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const std::string& line : lines)
        box->addItem(ToQString(line));
}

void Empty(QComboBox* box) {
    const QSignalBlocker quiet(box);
    box->clear();
}

// The console until the real one is installed: the operator sees who is logged in and leaves.
void StandInConsole(AppContext& ctx, QWidget* parent) {
    // Runs modally: `exec` returns only once the operator presses K&ELUAR or closes the dialog.
    QDialog console(parent);
    console.setWindowTitle("TAGO CLIENT");
    auto* layout = new QVBoxLayout(&console);
    auto* label =
        new QLabel(ToQString("M E N U   U T A M A\n\nPAYMENT POINT : " + ctx.config.IdPP + " - " +
                             ctx.session.PPName + "\nKODE PETUGAS : " + ctx.session.UserId +
                             "\nTERMINAL : " + ctx.session.TerminalId),
                   &console);
    label->setObjectName("lblStandIn");
    layout->addWidget(label);
    auto* leave = new QPushButton("K&ELUAR", &console);
    leave->setObjectName("buKeluarStandIn");
    layout->addWidget(leave);
    QObject::connect(leave, &QPushButton::clicked, &console, &QDialog::accept);
    console.resize(480, 240);
    console.exec();
}

}  // namespace

// Emits `clicked` only for a left-button release inside the label, so pressing and dragging off
// the label does nothing.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// `securityCheck` is set before any control exists, and `ApplyPartnerLooks` runs only after
// `BuildControls`, because it changes labels and the ID Mitra field built there.
TF_LoginUSER::TF_LoginUSER(AppContext& context, QWidget* parent)
    : QWidget(parent), ctx_(context), conversation_(context, this) {
    setObjectName("TF_LoginUSER");
    setWindowTitle("TAGO-BANK-BTQ");
    setFixedSize(480, 310);
    conversation_.securityCheck = [this](const std::string& user, const std::string& password) {
        return CheckSecurityLogin(ctx_, user, password, false, this);
    };
    termsPage_ = tago::TermsPageAddress(ctx_.site.Value("session", "banner_server"));
    BuildControls();
    ApplyPartnerLooks();
}

TF_LoginUSER::~TF_LoginUSER() = default;

void TF_LoginUSER::BuildControls() {
    lblCaption = new QLabel("L O G I N   P E T U G A S", this);
    lblCaption->setGeometry(kLabelLeft, 40, 380, kRowHeight);

    // The '&' in each caption gives an Alt shortcut that, through `setBuddy`, jumps to the field;
    // user IDs take at most 37 characters, passwords 15.
    lblUserID = Caption(this, "&Kode Petugas", 100);
    txtUserID = Field(this, 37, 100);
    lblUserID->setBuddy(txtUserID);
    ForceLowerCase(txtUserID);
    lblPassword = Caption(this, "&Password", 130);
    txtPasswordID = Field(this, 15, 130);
    txtPasswordID->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(txtPasswordID);

    // "Lupa Password ?" and Daftar share the same spot at y=162; `ApplyPartnerLooks` shows at most
    // one of them.
    lblLupaPasswd = new ClickLabel("Lupa Password ?", this);
    lblLupaPasswd->setGeometry(kFieldLeft, 162, 140, kRowHeight);
    lblLupaPasswd->setCursor(Qt::PointingHandCursor);
    btndaftar = new QPushButton("&Daftar", this);
    btndaftar->setGeometry(kFieldLeft, 162, 100, kButtonHeight);

    buOK = new QPushButton("&OK", this);
    buOK->setGeometry(kFieldLeft, kButtonTop, kButtonWidth, kButtonHeight);
    buKeluar = new QPushButton("K&eluar", this);
    buKeluar->setGeometry(kFieldLeft + kButtonWidth + 8, kButtonTop, kButtonWidth, kButtonHeight);
    buSeting = new QPushButton("&Setting", this);
    buSeting->setGeometry(kFieldLeft + 2 * (kButtonWidth + 8), kButtonTop, kButtonWidth,
                          kButtonHeight);
    Label1 = new ClickLabel("Update", this);
    Label1->setGeometry(kLabelLeft, 276, 80, kRowHeight);
    Label1->setCursor(Qt::PointingHandCursor);
    lblDebug = new QLabel("DEBUG MODE", this);
    lblDebug->setGeometry(330, 276, 120, kRowHeight);
    lblDebug->setVisible(ctx_.startup.DebugMode);

    // Location step 1: the region lists; step 2: the address.
    lblProvinsi = Caption(this, "PROVINSI", 100);
    lblKabupaten = Caption(this, "KABUPATEN", 130);
    lblKecamatan = Caption(this, "KECAMATAN", 160);
    lblDesa = Caption(this, "DESA", 190);
    cbxProvinsi = new QComboBox(this);
    cbxkabupaten = new QComboBox(this);
    cbxKecamatan = new QComboBox(this);
    cbxDesa = new QComboBox(this);
    // The combos stack 30 pixels apart from y=100 (100, 130, 160, 190), matching their captions.
    int top = 100;
    for (QComboBox* box : {cbxProvinsi, cbxkabupaten, cbxKecamatan, cbxDesa}) {
        box->setGeometry(kFieldLeft, top, kFieldWidth + 60, kRowHeight);
        top += 30;
    }
    // The address box covers the province row and is shown only in location step 2.
    txtAlamat = new QPlainTextEdit(this);
    txtAlamat->setGeometry(kFieldLeft, 100, kFieldWidth + 60, 110);
    lblProvinsi->setBuddy(cbxProvinsi);
    lblKabupaten->setBuddy(cbxkabupaten);
    lblKecamatan->setBuddy(cbxKecamatan);
    lblDesa->setBuddy(cbxDesa);
    for (QWidget* w : std::initializer_list<QWidget*>{lblProvinsi, lblKabupaten, lblKecamatan,
                                                      lblDesa, cbxProvinsi, cbxkabupaten,
                                                      cbxKecamatan, cbxDesa, txtAlamat})
        w->hide();

    // Registration and forgotten password.
    Label9 = Caption(this, "Nama", 105);
    Label10 = Caption(this, "No Handphone", 135);
    Label11 = Caption(this, "E-mail*", 165);
    Label12 = Caption(this, "ID Mitra", 195);
    // Name 30, phone 20, e-mail 37 and partner ID 10 characters; all are shown in lower case.
    txtNama = Field(this, 30, 100);
    txtNoHp = Field(this, 20, 130);
    txtEmail = Field(this, 37, 160);
    txtIDMitra = Field(this, 10, 190);
    for (QLineEdit* edit : {txtNama, txtNoHp, txtEmail, txtIDMitra})
        ForceLowerCase(edit);
    Label9->setBuddy(txtNama);
    Label10->setBuddy(txtNoHp);
    Label11->setBuddy(txtEmail);
    Label12->setBuddy(txtIDMitra);
    for (QWidget* w : std::initializer_list<QWidget*>{Label9, Label10, Label11, Label12, txtNama,
                                                      txtNoHp, txtEmail, txtIDMitra})
        w->hide();

    connect(buOK, &QPushButton::clicked, this, [this] { buOKClick(); });
    connect(buKeluar, &QPushButton::clicked, this, [this] { buKeluarClick(); });
    connect(buSeting, &QPushButton::clicked, this, [this] { buSetingClick(); });
    connect(Label1, &ClickLabel::clicked, this, [this] { Label1Click(); });
    connect(lblLupaPasswd, &ClickLabel::clicked, this, [this] { lblLupaPasswdClick(); });
    connect(btndaftar, &QPushButton::clicked, this, [this] { btndaftarClick(); });
    // Only the operator's choices reach these handlers, because `Fill` and `Empty` block the
    // signal.
    connect(cbxProvinsi, &QComboBox::currentIndexChanged, this, [this] { cbxProvinsiChange(); });
    connect(cbxkabupaten, &QComboBox::currentIndexChanged, this, [this] { cbxkabupatenChange(); });
    connect(cbxKecamatan, &QComboBox::currentIndexChanged, this, [this] { cbxKecamatanChange(); });
    // Address of at most 300 characters.
    connect(txtAlamat, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtAlamat->toPlainText();
        // Pasted or typed text past 300 characters is cut. Signals are blocked so the cut does not
        // re-enter this handler, and the cursor goes to the end.
        if (text.size() > 300) {
            const QSignalBlocker quiet(txtAlamat);
            txtAlamat->setPlainText(text.left(300));
            txtAlamat->moveCursor(QTextCursor::End);
        }
    });

    // Enter moves through the fields.
    connect(txtUserID, &QLineEdit::returnPressed, this, [this] {
        // OK is hidden only in the forgotten-password and registration modes, so Enter then goes
        // on to the phone field.
        if (buOK->isHidden())
            txtNoHp->setFocus();
        else
            txtPasswordID->setFocus();
    });
    connect(txtPasswordID, &QLineEdit::returnPressed, this, [this] { buOKClick(); });
    connect(txtNama, &QLineEdit::returnPressed, this, [this] { txtNoHp->setFocus(); });
    // In forgotten-password mode the e-mail field is skipped and Enter goes straight to the GANTI
    // PASSWORD button.
    connect(txtNoHp, &QLineEdit::returnPressed, this, [this] {
        if (mode_ == Mode::ForgotPassword)
            btndaftar->setFocus();
        else
            txtEmail->setFocus();
    });
    connect(txtEmail, &QLineEdit::returnPressed, this, [this] { txtIDMitra->setFocus(); });
    connect(txtIDMitra, &QLineEdit::returnPressed, this, [this] { btndaftar->setFocus(); });
}

// Partner-specific captions come first; they are set only for the partner IDs listed here.
void TF_LoginUSER::ApplyPartnerLooks() {
    const std::string& caId = ctx_.config.CaId;
    if (caId == "QAL" || caId == "QDP")
        lblUserID->setText(ToQString("User ID/\n\rNo Handphone"));
    else if (caId == "QEK" || caId == "QBM" || caId == "QFT" || caId == "QGV")
        lblUserID->setText("No Handphone");

    const bool selfService = IsSelfServicePartner(caId);
    // A payment point is the partner's own when `IdPP` begins with `CaId`: with CaId "QAL" and
    // IdPP "QAL0001" the forgotten-password link and Update show while Daftar hides. With any
    // other IdPP, Daftar shows and Update hides. An empty `CaId` always counts as own.
    const bool ownPoint = ctx_.config.IdPP.compare(0, caId.size(), caId) == 0;
    lblLupaPasswd->setVisible(selfService && ownPoint);
    btndaftar->setVisible(selfService && !ownPoint);
    Label1->setVisible(!(selfService && !ownPoint));

    // For QAL the default referral fills only an empty setting; the four listed partners always
    // get their ID plus "0002", e.g. "QEK0002". Either way it lands in the ID Mitra field.
    if (caId == "QAL") {
        if (ctx_.config.ConfigReferral.empty()) ctx_.config.ConfigReferral = "QAL1870";
    } else if (caId == "QEK" || caId == "QBM" || caId == "QFT" || caId == "QGV") {
        ctx_.config.ConfigReferral = caId + "0002";
    }
    SetWholeText(txtIDMitra, ToQString(ctx_.config.ConfigReferral));
    // The console shows it instead of the standard notice to the second kind of payment point.
    ctx_.console.PartnerLowBalanceNotice = std::string(kPartnerLowBalanceNotice);
}

// Hides the user and password rows and Setting; the other mode switches call this first.
void TF_LoginUSER::HideCredentials() {
    for (QWidget* w : std::initializer_list<QWidget*>{lblUserID, txtUserID, lblPassword,
                                                      txtPasswordID, buSeting})
        w->hide();
}

void TF_LoginUSER::EndApplication() {
    ctx_.platform.ExitProgram(0);
}

// Location step 1 goes on to step 2 without checking the choices. Step 2 passes the whole item
// texts, not the codes `ChosenCode` cuts. OK is hidden in the two remaining modes.
void TF_LoginUSER::buOKClick() {
    switch (mode_) {
        case Mode::Login:
            FollowLogin(conversation_.Login(Text(txtUserID), Text(txtPasswordID)));
            break;
        case Mode::Location1:
            EnterLocationStep2();
            break;
        case Mode::Location2:
            if (conversation_.SubmitLocation(
                    Item(cbxProvinsi), Item(cbxkabupaten), Item(cbxKecamatan), Item(cbxDesa),
                    FromQString(txtAlamat->toPlainText())) == LoginOutcome::OpenConsole)
                OpenConsole();
            break;
        case Mode::ForgotPassword:
        case Mode::Registration:
            break;
    }
}

// Stopped and Ended leave the window unchanged; `LocationNeeded` leads to the region lists before
// the console can open.
void TF_LoginUSER::FollowLogin(LoginOutcome outcome) {
    switch (outcome) {
        case LoginOutcome::FocusUser:
            txtUserID->setFocus();
            break;
        case LoginOutcome::LocationNeeded:
            EnterLocationStep1();
            break;
        case LoginOutcome::OpenConsole:
            OpenConsole();
            break;
        case LoginOutcome::Stopped:
        case LoginOutcome::Ended:
            break;
    }
}

// The console runs modally over the hidden login; leaving it ends the run.
void TF_LoginUSER::OpenConsole() {
    // Unknown payments left open (by an earlier run, or a crash) are named before any sale.
    if (const std::size_t open = ctx_.journal.OpenUnknown().size(); open > 0)
        ShowOperatorMessage(ctx_.ui, "F01:W-TR", 100, OpenUnknownNotice(open));
    // The window is hidden only after the open-payments notice. The console hook runs modally
    // here, so the run ends as soon as it returns.
    hide();
    if (ctx_.hooks.openConsole)
        ctx_.hooks.openConsole(this);
    else
        StandInConsole(ctx_, this);
    EndApplication();
}

void TF_LoginUSER::buKeluarClick() {
    EndApplication();
}

// The configuration-only console: only its settings bar, nobody logged in. Its exit asks about
// unsaved settings and starts the program again.
void TF_LoginUSER::buSetingClick() {
    // Without a console hook the window just reports the missing menu and stays. Otherwise the
    // session is marked not logged in and configuration-only before the console opens, and this
    // method does not end the run.
    if (!ctx_.hooks.openConsole) {
        ShowOperatorMessage(ctx_.ui, "F01:I-TR", 100, "MENU BELUM TERSEDIA");
        return;
    }
    ctx_.session.LoggedIn = false;
    ctx_.session.ConfigOnly = true;
    hide();
    ctx_.hooks.openConsole(this);
}

// Opens the updater through its hook when one is installed.
void TF_LoginUSER::Label1Click() {
    if (ctx_.hooks.openUpdater)
        ctx_.hooks.openUpdater(this);
    else
        ShowOperatorMessage(ctx_.ui, "F01:I-TR", 100, "MENU BELUM TERSEDIA");
}

// Moves the phone and e-mail rows up to the first two rows and empties them. `btndaftar` takes
// OK's place at twice its width (160 at x=150, y=232). Its "GANTI PASSWORD" caption is what
// `btndaftarClick` later checks.
void TF_LoginUSER::lblLupaPasswdClick() {
    mode_ = Mode::ForgotPassword;
    HideCredentials();
    buOK->hide();
    lblLupaPasswd->hide();
    Label10->setText("No Handphone");
    Label10->move(kLabelLeft, 105);
    txtNoHp->move(kFieldLeft, 100);
    Label11->setText("E-mail*");
    Label11->move(kLabelLeft, 135);
    txtEmail->move(kFieldLeft, 130);
    txtNoHp->clear();
    txtEmail->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Label10, txtNoHp, Label11, txtEmail})
        w->show();
    btndaftar->setText("GANTI PASSWORD");
    btndaftar->setGeometry(buOK->x(), buOK->y(), 2 * buOK->width(), buOK->height());
    btndaftar->show();
    txtNoHp->setFocus();
}

// The new caption "Daftar" has no '&', so the next click no longer matches "&Daftar" in
// `btndaftarClick` and submits the registration instead.
void TF_LoginUSER::EnterRegistrationMode() {
    mode_ = Mode::Registration;
    HideCredentials();
    buOK->hide();
    btndaftar->move(203, btndaftar->y());
    btndaftar->setText("Daftar");
    const int labelTops[] = {105, 135, 165, 195};
    const int fieldTops[] = {100, 130, 160, 190};
    QLabel* labels[] = {Label9, Label10, Label11, Label12};
    QLineEdit* fields[] = {txtNama, txtNoHp, txtEmail, txtIDMitra};
    for (int i = 0; i < 4; ++i) {
        labels[i]->move(kLabelLeft, labelTops[i]);
        fields[i]->move(kFieldLeft, fieldTops[i]);
        labels[i]->show();
        fields[i]->show();
    }
    const std::string& caId = ctx_.config.CaId;
    if (caId == "QEK" || caId == "QBM") {
        Label11->setText("E-Mail");
        Label12->setText("Kode Referal\n(Opsional)");
    }
    // Debug mode pre-fills sample name, phone and e-mail.
    if (ctx_.startup.DebugMode) {
        txtNama->setText("agen demo");
        txtNoHp->setText("081234567890");
        txtEmail->setText("agen@demo.test");
    }
    txtNama->setFocus();
}

// The caption is the state: the initial "&Daftar" (text() keeps the '&') enters registration,
// "GANTI PASSWORD" resets the password, and anything else, "Daftar" after `EnterRegistrationMode`,
// submits the registration.
void TF_LoginUSER::btndaftarClick() {
    const QString caption = btndaftar->text();
    if (caption == "&Daftar") {
        EnterRegistrationMode();
        return;
    }
    if (caption == "GANTI PASSWORD") {
        conversation_.ResetPassword(Text(txtNoHp), Text(txtEmail));
        return;
    }
    const RegistrationOutcome outcome = conversation_.Register(
        RegistrationInput{Text(txtNama), Text(txtNoHp), Text(txtEmail), Text(txtIDMitra)},
        [this] { return showBrowser(termsPage_, 800, 500); });
    if (outcome == RegistrationOutcome::FocusName) txtNama->setFocus();
    if (outcome == RegistrationOutcome::FocusPhone) txtNoHp->setFocus();
    // After a Helpdesk outcome the button stays disabled; nothing in this window enables it again.
    if (outcome == RegistrationOutcome::Helpdesk) btndaftar->setEnabled(false);
}

// An empty address gives Unavailable without opening a window.
TermsAnswer TF_LoginUSER::showBrowser(const std::string& address, int width, int height) {
    if (address.empty()) return TermsAnswer::Unavailable;
    Tf_WebBrowser browser(ctx_, this);
    browser.SetButtonTag(2);
    browser.resize(width, height);
    // Centres on the full screen area: on 1920×1080 an 800×500 window goes to (560, 290). With no
    // primary screen the position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        browser.move(static_cast<int>(std::lround((area.width() - width) / 2.0)),
                     static_cast<int>(std::lround((area.height() - height) / 2.0)));
    }
    browser.Navigate(address);
    browser.exec();
    switch (browser.Result()) {
        case Tf_WebBrowser::Outcome::Agreed:
            return TermsAnswer::Agreed;
        case Tf_WebBrowser::Outcome::Declined:
            return TermsAnswer::Declined;
        // Closing the page without agreeing or declining counts as Unavailable.
        case Tf_WebBrowser::Outcome::Open:
            break;
    }
    return TermsAnswer::Unavailable;
}

// The province list is filled and the others emptied. Since `Fill` ends on the header without a
// signal, the regency list stays empty until a province is chosen.
void TF_LoginUSER::EnterLocationStep1() {
    mode_ = Mode::Location1;
    HideCredentials();
    Label1->hide();
    lblLupaPasswd->hide();
    btndaftar->hide();
    lblCaption->setText("INPUT DATA LOKASI PP :");
    Fill(cbxProvinsi, ListProvinces());
    Empty(cbxkabupaten);
    Empty(cbxKecamatan);
    Empty(cbxDesa);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblProvinsi, lblKabupaten, lblKecamatan, lblDesa,
                                         cbxProvinsi, cbxkabupaten, cbxKecamatan, cbxDesa})
        w->show();
    cbxProvinsi->setFocus();
}

// The combos are only hidden, so their choices survive for the submit in `buOKClick`. The province
// caption is reused as the address caption and its shortcut now points at the address box.
void TF_LoginUSER::EnterLocationStep2() {
    mode_ = Mode::Location2;
    for (QWidget* w : std::initializer_list<QWidget*>{cbxProvinsi, cbxkabupaten, cbxKecamatan,
                                                      cbxDesa, lblKabupaten, lblKecamatan, lblDesa})
        w->hide();
    lblProvinsi->setText("ALAMAT LOKET");
    lblProvinsi->setBuddy(txtAlamat);
    txtAlamat->show();
    txtAlamat->setFocus();
}

// Lower levels are emptied first so no stale district or village remains. A province item ending
// "32" gives code "32", which selects the regencies; choosing the header empties the regency list.
void TF_LoginUSER::cbxProvinsiChange() {
    Empty(cbxKecamatan);
    Empty(cbxDesa);
    const std::string code = ChosenCode(cbxProvinsi, 2);
    if (code.empty())
        Empty(cbxkabupaten);
    else
        Fill(cbxkabupaten, ctx_.catalogue.ListRegencies(code));
}

// Regency codes are the item's last 4 characters; changing the regency drops the villages.
void TF_LoginUSER::cbxkabupatenChange() {
    Empty(cbxDesa);
    const std::string code = ChosenCode(cbxkabupaten, 4);
    if (code.empty())
        Empty(cbxKecamatan);
    else
        Fill(cbxKecamatan, ctx_.catalogue.ListDistricts(code));
}

// District codes are the item's last 6 characters; village choices are the cascade's end and have
// no handler.
void TF_LoginUSER::cbxKecamatanChange() {
    const std::string code = ChosenCode(cbxKecamatan, 6);
    if (code.empty())
        Empty(cbxDesa);
    else
        Fill(cbxDesa, ctx_.catalogue.ListVillages(code));
}

// The window system cannot close the main window: the application ends through its buttons
// or the console's exit.
void TF_LoginUSER::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open.
    event->ignore();
}

}  // namespace tago
