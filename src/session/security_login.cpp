/*
 * Reads the operator's password policy from the host with a "get" admin request, then lets
 * JudgePolicy choose between refusing, doing nothing, or running the Tf_ManajemenUser dialog,
 * whose exec result becomes CheckSecurityLogin's answer. The dialog's Apply lower-cases the
 * password fields, checks that the new password was typed the same twice, and sends a "set"
 * request through SetSecurityLogin. Close then restarts the program if the last Apply succeeded.
 * Window closing and Escape are blocked, so Close is the only way out of the dialog.
 */
#include "session/security_login.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "core/ui/field_length.h"
#include "platform/platform.h"
#include "session/login_rules.h"

namespace tago {
namespace {

// Builds a masked password field whose typing is capped at 15 characters through LimitTyping.
QLineEdit* PasswordEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    LimitTyping(edit, 15);
    return edit;
}

QLineEdit* ReadOnlyEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// CRLF pairs are replaced before lone CRs. In the other order "\r\n" would become "\n\n" and the
// label would show an empty line after each break.
QString Shown(std::string_view text) {
    return ToQString(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"));
}

}  // namespace

// Takes pipe fields 1 to 5 in order as status, last change, expiry, schedule and auto-logoff.
SecurityPolicy SecurityPolicy::FromText(std::string_view text) {
    return SecurityPolicy{PipeField(text, 1), PipeField(text, 2), PipeField(text, 3),
                          PipeField(text, 4), PipeField(text, 5)};
}

int SecurityPolicy::Status() const {
    // The status text becomes a number here. A status that reads as 0 is below 1000, so
    // JudgePolicy shows the screen for it.
    return ToIntOrZero(status);
}

// 1000 is tested first, so forceShow never overrides a refusal. 1 shows the screen only with
// forceShow. Any other value below 1000, such as 0, 2 or 3, always shows it. Values above 1000,
// such as 1001, behave like 1.
PolicyAction JudgePolicy(int status, bool forceShow) {
    if (status == 1000) return PolicyAction::Refused;
    if ((status < 1000 && status != 1) || forceShow) return PolicyAction::ShowScreen;
    return PolicyAction::NothingToDo;
}

// The request joins its fields with pipes, with the user date as yyyyMMdd. For example, user "ab",
// old "x", new "y", schedule 2 and logoff "5" give "set|ab|x|y|2|<yyyyMMdd>|5|" followed by the
// config type. Returns 1 only when the reply is Ok.
int SetSecurityLogin(AppContext& ctx, std::string_view user, std::string_view oldPassword,
                     std::string_view newPassword, int scheduleIndex, const QDate& userDate,
                     std::string_view autoLogoff) {
    ctx.log.WriteActivityLog("set security login");
    int result = 0;
    const std::string data = "set|" + std::string(user) + "|" + std::string(oldPassword) + "|" +
                             std::string(newPassword) + "|" + std::to_string(scheduleIndex) + "|" +
                             userDate.toString("yyyyMMdd").toStdString() + "|" +
                             std::string(autoLogoff) + "|" + ctx.config.ConfigTypePP;
    const AdminReply reply = ctx.engine.ReadAdminReply(ctx.engine.AdminRequest(data, "505"),
                                                       ReplyCheck::ThisPointAndToken);
    if (reply.Ok()) {
        result = 1;
    } else {
        // An empty host text is replaced by a fixed message, so a failure always shows the
        // operator something.
        const std::string text =
            reply.Text.empty() ? "GAGAL MENDAPAT RESPONSE DARI HOST" : reply.Text;
        ShowOperatorMessage(ctx.ui, "U09:I-TR", 100, text);
        // "TERMINATE" may appear anywhere in the text. The program exits with code 0 only after
        // the message has been shown.
        if (text.find("TERMINATE") != std::string::npos) ctx.platform.ExitProgram(0);
    }
    ctx.log.WriteActivityLog("end-set security login");
    return result;
}

// Returns kSecurityFailed when the host does not answer "00", kSecurityRefused or
// kSecurityNothingToDo from the policy, or the dialog's exec result. That result comes from
// buCloseClick and is kSecurityRestarting or kSecurityFailed.
int CheckSecurityLogin(AppContext& ctx, std::string_view user, std::string_view password,
                       bool forceShow, QWidget* parent) {
    ctx.log.WriteActivityLog("cek Info security login");
    int result = kSecurityFailed;
    const AdminReply reply = ctx.engine.ReadAdminReply(
        ctx.engine.AdminRequest("get|" + std::string(user) + "|" + std::string(password), "505"),
        ReplyCheck::ThisPointAndToken);
    if (reply.ResponseCode != "00") {
        // Text holding only whitespace counts as empty and gets the generic failure message
        // instead.
        if (!Trim(reply.Text).empty())
            ShowOperatorMessage(ctx.ui, "U09:I-TR", 100, reply.Text);
        else
            ShowResponseMessage(ctx.ui, "U09:I-RR", "Ada kegagalan saat Ganti Password", "");
    } else {
        const SecurityPolicy policy = SecurityPolicy::FromText(reply.Text);
        // The auto-logoff minutes are stored before the policy is judged, so they apply even when
        // the login is refused or needs nothing.
        ctx.session.AutoLogoffMinutes = ToIntOrZero(policy.autoLogoff);
        switch (JudgePolicy(policy.Status(), forceShow)) {
            case PolicyAction::Refused:
                // The refusal message is built from the status and last-change fields of the
                // reply.
                ShowResponseMessage(ctx.ui, "U09:I-RR", policy.status, policy.lastChange);
                result = kSecurityRefused;
                break;
            case PolicyAction::ShowScreen: {
                // The dialog lives on the stack, and exec blocks until buCloseClick calls done().
                Tf_ManajemenUser screen(ctx, parent);
                screen.Fill(user, policy);
                result = screen.exec();
                break;
            }
            case PolicyAction::NothingToDo:
                result = kSecurityNothingToDo;
                break;
        }
    }
    ctx.log.WriteActivityLog("end-cek Info security login");
    return result;
}

// The constructor ends with SetScheduleIndex(0), so one schedule button is always checked and the
// date field's visibility matches it.
Tf_ManajemenUser::Tf_ManajemenUser(AppContext& context, QWidget* parent)
    : QDialog(parent), ctx_(context) {
    setObjectName("Tf_ManajemenUser");
    setWindowTitle("Manajemen Security Login");
    // No close button of the window system: "&Close" is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    txtUsername = ReadOnlyEdit(this);
    LimitTyping(txtUsername, 37);
    txtOldPassword = PasswordEdit(this);
    top->addRow("Kode Petugas", txtUsername);
    top->addRow("Password Lama", txtOldPassword);
    layout->addLayout(top);

    auto* change = new QGroupBox("Perubahan Password", this);
    auto* changeForm = new QFormLayout(change);
    txtNewPassword = PasswordEdit(change);
    txtConfirmPassword = PasswordEdit(change);
    txtLastUpdate = ReadOnlyEdit(change);
    txtExpired = ReadOnlyEdit(change);
    changeForm->addRow("Password Baru", txtNewPassword);
    changeForm->addRow("Ketik Ulang Password Baru", txtConfirmPassword);
    changeForm->addRow("Tgl Terakhir perubahan password (Lastupdate)", txtLastUpdate);
    changeForm->addRow("Tgl Password berakhir (Expired)", txtExpired);
    layout->addWidget(change);

    rgNextUpdate = new QGroupBox("Jadwal Perubahan Password berikutnya", this);
    auto* choices = new QVBoxLayout(rgNextUpdate);
    const char* captions[] = {"Bulanan ( 30 hari)", "Harian",
                              "Menentukan sendiri (User Defined, max :  2 bulan)"};
    // The buttons are indexed 0 to 2, and that index is what ScheduleIndex sends to the host.
    // toggled fires on the button that loses the check as well, and ScheduleChanged gives the same
    // result both times.
    for (int i = 0; i < 3; ++i) {
        rbSchedule[i] = new QRadioButton(captions[i], rgNextUpdate);
        choices->addWidget(rbSchedule[i]);
        connect(rbSchedule[i], &QRadioButton::toggled, this, [this] { ScheduleChanged(); });
    }
    dtUserDefined = new QDateEdit(rgNextUpdate);
    dtUserDefined->setDisplayFormat("dd/MM/yyyy");
    dtUserDefined->setCalendarPopup(true);
    choices->addWidget(dtUserDefined);
    layout->addWidget(rgNextUpdate);

    auto* logoff = new QGroupBox("Auto Logoff", this);
    auto* logoffForm = new QFormLayout(logoff);
    txtAutoLogoff = new QLineEdit(logoff);
    logoffForm->addRow("Waktu auto-Logoff (Menit)", txtAutoLogoff);
    logoffForm->addRow(new QLabel("default : 5 menit", logoff));
    layout->addWidget(logoff);

    txtInfo = new QLabel(this);
    txtInfo->setWordWrap(true);
    layout->addWidget(txtInfo);

    auto* buttons = new QHBoxLayout;
    buUbah = new QPushButton("A&pply", this);
    buClose = new QPushButton("&Close", this);
    buttons->addStretch();
    buttons->addWidget(buUbah);
    buttons->addWidget(buClose);
    layout->addLayout(buttons);
    // Enter triggers Apply. Close is not auto-default, so having focus on it does not capture
    // Enter.
    buUbah->setDefault(true);
    buClose->setAutoDefault(false);
    connect(buUbah, &QPushButton::clicked, this, [this] { buUbahClick(); });
    connect(buClose, &QPushButton::clicked, this, [this] { buCloseClick(); });

    SetScheduleIndex(0);
}

// Fields are filled in a fixed order. The info label is cleared before the status-specific
// warning, so statuses other than 2 and 3 leave it empty.
void Tf_ManajemenUser::Fill(std::string_view user, const SecurityPolicy& policy) {
    SetWholeText(txtUsername, ToQString(user));
    txtLastUpdate->setText(ToQString(policy.lastChange));
    txtExpired->setText(ToQString(policy.expiry));
    // A schedule outside 0 to 2, or one that is not numeric, selects the first button.
    SetScheduleIndex(ToIntOrZero(policy.schedule));
    // The proposed user-defined date is one month after the application clock's today.
    dtUserDefined->setDate(ctx_.clock.Now().date().addMonths(1));
    txtAutoLogoff->setText(ToQString(policy.autoLogoff));
    SetInfo("", false);
    if (policy.Status() == 2)
        SetInfo(
            "Sistem mendeteksi Password Anda masih DEFAULT.\r\nSilahkan Manajemen Password Anda !",
            false);
    else if (policy.Status() == 3)
        SetInfo(
            "Sistem mendeteksi Password Anda sudah EXPIRED.\r\nSilahkan Manajemen Password Anda !",
            false);
}

// Returns the first checked button's index, or 0 if none is checked.
int Tf_ManajemenUser::ScheduleIndex() const {
    for (int i = 0; i < 3; ++i)
        if (rbSchedule[i]->isChecked()) return i;
    return 0;
}

void Tf_ManajemenUser::SetScheduleIndex(int index) {
    // Out-of-range indexes fall back to 0: both -1 and 5 check the first button.
    rbSchedule[index >= 0 && index < 3 ? index : 0]->setChecked(true);
    // Called explicitly because checking a button that is already checked emits no toggled signal.
    ScheduleChanged();
}

void Tf_ManajemenUser::ScheduleChanged() {
    // The date field is shown only while the third, user-defined choice is checked.
    dtUserDefined->setVisible(rbSchedule[2]->isChecked());
}

// infoGood_ keeps the colour choice for InfoIsGood. The text goes through Shown so that host line
// breaks display correctly.
void Tf_ManajemenUser::SetInfo(const std::string& text, bool good) {
    infoGood_ = good;
    txtInfo->setText(Shown(text));
    txtInfo->setStyleSheet(good ? "color: blue;" : "color: red;");
}

void Tf_ManajemenUser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the old password first, and the date visibility is applied again now that the
    // dialog is visible.
    txtOldPassword->setFocus();
    ScheduleChanged();
}

void Tf_ManajemenUser::buUbahClick() {
    // All three fields are lower-cased in place, and the operator sees the change. "Abc" and "abc"
    // therefore match, and the host receives lower case.
    for (QLineEdit* edit : {txtOldPassword, txtNewPassword, txtConfirmPassword})
        edit->setText(ToQString(LowerCase(FromQString(edit->text()))));
    SetInfo("", false);
    const std::string newPassword = FromQString(txtNewPassword->text());
    const std::string repeated = FromQString(txtConfirmPassword->text());
    // On a mismatch nothing is sent, and applied_ stays false so Close will not restart.
    if (newPassword != repeated) {
        SetInfo("0::Input Password Baru tidak sesuai !", false);
        applied_ = false;
        return;
    }
    // repeated equals newPassword at this point, so either could be sent.
    const int result = SetSecurityLogin(
        ctx_, FromQString(txtUsername->text()), FromQString(txtOldPassword->text()), repeated,
        ScheduleIndex(), dtUserDefined->date(), FromQString(txtAutoLogoff->text()));
    applied_ = result == 1;
    if (applied_) {
        SetInfo("1::Update Manajemen Security Login Berhasil !", true);
        // Apply is disabled after a success, so the operator can only Close, which leads to the
        // restart.
        buUbah->setEnabled(false);
    } else {
        SetInfo("0::Gagal Update Manajemen Security Login !", false);
    }
}

void Tf_ManajemenUser::buCloseClick() {
    // closing_ marks a deliberate exit so that closeEvent stops ignoring close requests.
    closing_ = true;
    if (applied_) {
        ShowOperatorMessage(ctx_.ui, "F26:W-TR", 100,
                            "Proses Update Manajemen Security Login Berhasil\r\nAplikasi Akan di "
                            "Restart Ulang.");
        // The restart is requested before done() returns kSecurityRestarting (0) from exec.
        ctx_.platform.RestartProgram();
        done(kSecurityRestarting);
        return;
    }
    done(kSecurityFailed);
}

void Tf_ManajemenUser::closeEvent(QCloseEvent* event) {
    // Closing through the window system is ignored until Close has set closing_.
    if (!closing_) event->ignore();
}

void Tf_ManajemenUser::reject() {
    // Escape does not leave the screen: only "&Close" does.
}

}  // namespace tago
