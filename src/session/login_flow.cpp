/*
 * Runs the login screen's exchanges with the host through ctx_.engine. Each public method builds
 * request data with the login_rules helpers, sends it through Ask, and turns the reply into an
 * outcome enum while storing results in ctx_.session and ctx_.config. Login keeps a fixed order:
 * field check, service list, payment point lookup, version check, request 001, the price table 626
 * and the location request 611. Later steps read session fields that earlier ones fill.
 * SubmitLocation finishes a login that ended in LocationNeeded. Messages go through Tell and log
 * lines through Log, so the window only acts on the returned outcome.
 */
#include "session/login_flow.h"

#include <QDateTime>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/digest.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/system_helpers.h"
#include "platform/platform.h"
#include "session/login_rules.h"

namespace tago {
bool IsUsablePaymentPointId(std::string_view id) {
    // A valid ID has 1 to 20 ASCII letters, digits, '-', '_' or '.'. For example "QAL123456"
    // passes, while "" and "QAL 12" (it has a space) fail.
    if (id.empty() || id.size() > 20) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// localAddress and systemName default to the real system lookups. They are public std::function
// fields, so a caller may replace them; Login uses an empty string when one is empty.
LoginConversation::LoginConversation(AppContext& context, QWidget* parent)
    : localAddress(LocalIpv4Address),
      systemName(RunningSystemName),
      ctx_(context),
      parent_(parent) {}

void LoginConversation::Tell(int number, std::string_view text, std::string_view code) {
    ShowOperatorMessage(ctx_.ui, code, number, text);
}

void LoginConversation::Log(std::string_view text) {
    ctx_.log.WriteActivityLog(text);
}

AdminReply LoginConversation::Ask(std::string_view data, std::string_view code, ReplyCheck check) {
    // The raw response goes to ReadAdminReply with the given check. Callers then read Answered,
    // Ok(), ResponseCode, Text and the Message bits from the result.
    const std::string response = ctx_.engine.AdminRequest(data, code);
    return ctx_.engine.ReadAdminReply(response, check);
}

bool LoginConversation::SaveConfig() {
    std::string error;
    if (ctx_.store.SaveConfig(ctx_.config, &error)) return true;
    // A failed save is only logged. Callers go on either way, so the values still hold in memory
    // for this run.
    Log("[LOGIN] konfigurasi tidak tersimpan: " + error);
    return false;
}

void LoginConversation::EndApplication() {
    ctx_.platform.ExitProgram(0);
}

// Partners whose operators may log in anywhere: the host names their payment point.
void LoginConversation::LookupPaymentPoint() {
    const std::string& caId = ctx_.config.CaId;
    // Only the QAL and QFT partners ask the host.
    if (caId != "QAL" && caId != "QFT") return;
    const std::string& idPP = ctx_.config.IdPP;
    // An ID already 9 characters long that starts with the CA id, for example "QAL000123" under
    // QAL, is kept without asking.
    if (idPP.size() == 9 && idPP.compare(0, caId.size(), caId) == 0) return;
    // The uppercase MD5 hex of the session password is sent with code 629. Any reply that is not
    // Ok leaves IdPP unchanged.
    const AdminReply reply = Ask(Md5HexUpper(ctx_.session.Password), "629", ReplyCheck::None);
    if (!reply.Ok()) return;
    const std::string id = Trim(reply.Message.GetBit(48));
    // Bit 48 is trimmed first. An unusable ID is logged and dropped, so config only ever stores a
    // valid one from here.
    if (!IsUsablePaymentPointId(id)) {
        Log("[LOGIN] ID PP dari host tidak valid, tidak dipakai");
        return;
    }
    ctx_.config.IdPP = id;
    SaveConfig();
}

// The version check. False when the login stops here (*stop says how).
bool LoginConversation::VersionAccepted(LoginOutcome* stop) {
    *stop = LoginOutcome::Stopped;
    // Every false return below reports Stopped unless it first sets *stop to Ended.
    const AdminReply reply = Ask(".", "503", ReplyCheck::None);
    const std::string& code = reply.ResponseCode;
    const std::string& text = reply.Text;
    // Code 14 shows the host's own text, code 15 shows a fixed text, and any other code except 00
    // shows the host text or a fallback.
    if (code == "14") {
        Tell(99, text);
        return false;
    }
    if (code == "15") {
        Tell(99, "  user tidak terdaftar  ");
        Log("99 user tidak terdaftar");
        return false;
    }
    if (code != "00") {
        Tell(99, text.empty() ? std::string_view("terjadi kegagalan saat login ") : text);
        Log("99 terjadi kegagalan saat login");
        return false;
    }

    const std::string version = Trim(ctx_.startup.AppVersion);
    // Bit 48 lists the accepted versions separated by '|'; the last non-blank entry is taken as
    // the newest.
    const std::string& list = reply.Message.GetBit(48);
    const std::vector<std::string> accepted = AcceptedVersions(list);
    const std::string newest = accepted.empty() ? std::string() : accepted.back();
    // For example, with list "1.0.5|1.0.6" and running "1.0.5", the newest, 1.0.6, is higher, so
    // bit 60 is read for grace days. VersionGrace becomes, for instance, "1|3|1.0.6" even when
    // days is 0 or less, and that case stops the login.
    if (!newest.empty() && CompareVersionTexts(newest, version) > 0) {
        const std::optional<int> days =
            GraceDaysLeft(reply.Message.GetBit(60), ctx_.clock.Now().date());
        if (days) {
            ctx_.session.VersionGrace = "1|" + std::to_string(*days) + "|" + newest;
            if (*days <= 0) {
                Tell(100, kNotRecommendedText);
                return false;
            }
            Tell(100, GraceMessage(*days, newest));
            Log(GraceLogText(*days, newest));
        }
    }
    // The running version must match one entry. In the example "1.0.5" is listed, so the login
    // goes on after the grace message. If it is not listed, the updater hook opens over parent_,
    // the program is asked to end and Ended is returned.
    if (!tago::VersionAccepted(accepted, version)) {
        Log("versi sekarang : " + version + " - versi rekomendasi : " + list);
        Tell(100, kNotRecommendedText);
        if (ctx_.hooks.openUpdater) ctx_.hooks.openUpdater(parent_);
        EndApplication();
        *stop = LoginOutcome::Ended;
        return false;
    }

    // The fifth field says whether the host wants the password policy read now.
    if (ToIntOrZero(PipeField(text, 5)) == 0) {
        ctx_.session.SecurityLoginChecked = true;
        const int answer =
            securityCheck ? securityCheck(ctx_.session.UserId, ctx_.session.Password) : 1;
        // When no securityCheck is set, the answer counts as 1. Answers 2 and 3 end the program.
        if (answer == 2 || answer == 3) {
            EndApplication();
            *stop = LoginOutcome::Ended;
            return false;
        }
        // Anything else but "nothing to do" is a restart under way.
        if (answer != 1) {
            *stop = LoginOutcome::Ended;
            return false;
        }
    } else {
        ctx_.session.SecurityLoginChecked = false;
    }
    return true;
}

// Element 7 "MMDDhhmmss" in this year, keeping the current milliseconds; only where the site
// lets the client set the machine's clock.
void LoginConversation::SetClockFromHost(std::string_view e7) {
    // For example "0315143005" sets 15 March, 14:30:05, in the current year with the current
    // milliseconds. A value of the wrong length or with non-digits leaves the clock untouched.
    if (e7.size() != 10 || !IsAllDigits(e7)) {
        Log("[LOGIN] waktu host tidak terbaca: jam komputer tidak diubah");
        return;
    }
    const QDateTime now = ctx_.clock.Now();
    auto part = [&e7](std::size_t at) { return ToIntOrZero(e7.substr(at, 2)); };
    SetLocalClock(ctx_.platform, ctx_.site, ctx_.log, now.date().year(), part(0), part(2), part(4),
                  part(6), part(8), now.time().msec());
}

// Every later request, log line and message names the payment point and operator of this login.
void LoginConversation::TakeIdentity() {
    // Called after SaveConfig, so the log and the UI pick up any IdPP that ApplyLoginFields has
    // just replaced.
    ctx_.engine.SyncSigner();
    ctx_.log.SetIdentity(ctx_.config.IdPP, ctx_.session.TerminalId);
    ctx_.ui.SetSubjects(ctx_.config.IdPP, ctx_.session.UserId);
}

LoginOutcome LoginConversation::Login(std::string_view userText, std::string_view passwordText) {
    SessionState& s = ctx_.session;
    // LoggedIn is set before any check, so a failed attempt also leaves it true.
    s.LoggedIn = true;
    s.UserId = std::string(userText);
    // The password is stored lowercased, so every later digest and the lock screen's comparison
    // use the lowercase form.
    s.Password = LowerCase(passwordText);
    // A field that is blank after trimming gives message 16 and sends the focus back to the
    // operator code.
    if (Trim(s.UserId).empty() || Trim(s.Password).empty()) {
        Tell(16, "Kode Petugas / Password");
        Log("16 Kode Petugas / Password");
        return LoginOutcome::FocusUser;
    }

    // Start-up may have found the host down: without the service list nothing can be asked.
    if (!ctx_.EnsureServiceList()) {
        Tell(100, HostUnreachableText("SAAT ANDA LOGIN BERIKUTNYA"), "F01:W-TR");
        Log("[LOGIN] server tidak dapat dihubungi: daftar layanan tidak ada");
        return LoginOutcome::FocusUser;
    }
    LookupPaymentPoint();
    LoginOutcome stop = LoginOutcome::Stopped;
    // stop comes back as Stopped or Ended, as VersionAccepted set it.
    if (!VersionAccepted(&stop)) return stop;

    const std::string data =
        LoginData(s.UserId, s.Password, ctx_.startup.AppVersion, localAddress ? localAddress() : "",
                  ctx_.startup.DeviceKey, ctx_.config.IdPP, systemName ? systemName() : "");
    // The login data is eight '|'-terminated pieces sent with code 001. Its reply must pass
    // ThisPointAndToken.
    const AdminReply reply = Ask(data, "001", ReplyCheck::ThisPointAndToken);
    // With no answer, FocusUser lets the operator try again at once.
    if (!reply.Answered) {
        Tell(99, "Proses Login gagal, silahkan ulangi Lagi");
        Log("99 Proses Login gagal, silahkan ulangi Lagi");
        return LoginOutcome::FocusUser;
    }
    const std::string& text = reply.Text;
    // Code "2A" is handled before the reply check. If the operator answers yes, DeviceData plus
    // the lowercase password digest is sent with code 622. The host text is shown, or a fallback
    // when the code is not 00 and the text is empty. Either way this attempt stops, and the
    // operator logs in again afterwards.
    if (reply.ResponseCode == "2A") {
        if (ShowOperatorMessage(ctx_.ui, "F01:C-TR", 100, text) == kResultYes) {
            Log("permintaan loket baru");
            const AdminReply device =
                Ask(DeviceData(ctx_.startup.DeviceKey) + PasswordDigestLower(s.Password), "622",
                    ReplyCheck::None);
            if (device.Answered)
                Tell(100, device.ResponseCode != "00" && device.Text.empty()
                              ? std::string_view(
                                    "PROSES REGISTRASI PERANGKAT BARU GAGAL, SILAHKAN COBA KEMBALI")
                              : std::string_view(device.Text));
        }
        return LoginOutcome::Stopped;
    }
    if (reply.CheckFailed) {
        Tell(100, kResponseCheckFailedText);
        Log(kResponseCheckFailedText);
        return LoginOutcome::Stopped;
    }
    if (reply.ResponseCode != "00") {
        const std::string shown = text.empty() ? "TIDAK MENDAPATKAN RESPONSE DARI HOST" : text;
        Tell(100, shown);
        Log(shown);
        return LoginOutcome::Stopped;
    }

    // Bit 7 carries the host time in MMDDhhmmss form.
    SetClockFromHost(reply.Message.GetBit(7));

    // StripLoginText drops the first 2 and last 3 characters before the rest is split on '|'.
    const std::string stripped = StripLoginText(text);
    // Bits 63, 119 and 61 are stored before the fields are checked, so they stay set even when the
    // switch below stops the login.
    ApplyInfoElement(reply.Message.GetBit(63), s);
    s.DownloadToken = reply.Message.GetBit(119);
    s.SessionToken = reply.Message.GetBit(61);
    switch (ApplyLoginFields(Explode("|", stripped), s, ctx_.config)) {
        case LoginFieldsResult::TooFewFields:
            Tell(100, "Cek Informasi PP Belum benar !");
            Log("Cek-Detil Informasi PP Belum benar !" + stripped);
            return LoginOutcome::Stopped;
        case LoginFieldsResult::EmptyFirstField:
            Tell(100, "Cek-Detil Informasi PP Belum benar !");
            Log("Cek-Detil Informasi PP Belum benar !" + stripped);
            return LoginOutcome::Stopped;
        case LoginFieldsResult::BadInsurance:
            // BadInsurance arrives after every field has been applied, so config is saved and the
            // identity taken before stopping. The two short-field cases return before
            // ApplyLoginFields changes anything.
            SaveConfig();
            TakeIdentity();
            Tell(100, "Gagal mengambil nilai asuransi");
            Log("Gagal mengambil nilai asuransi !" + stripped);
            return LoginOutcome::Stopped;
        case LoginFieldsResult::Applied:
            break;
    }
    SaveConfig();
    TakeIdentity();

    // The price table; without an answer the login goes on with the table it has.
    if (const AdminReply prices = Ask("001", "626", ReplyCheck::ThisPointAndToken);
        prices.Answered) {
        // With no answer, the price table already held is kept. An answer that is not Ok ends the
        // program.
        if (!prices.Ok()) {
            Tell(100, prices.Text);
            EndApplication();
            return LoginOutcome::Ended;
        }
        // The parsed table replaces the whole previous list.
        s.ProductPrices = ParsePriceTable(prices.Text);
    }

    const AdminReply location = Ask("001", "611", ReplyCheck::ThisPointAndToken);
    // With no answer the login stops without a message.
    if (!location.Answered) return LoginOutcome::Stopped;
    if (!location.Ok()) {
        Tell(100, location.Text.empty() ? std::string_view("TIDAK MENDAPAT RESPONSE DARI HOST")
                                        : std::string_view(location.Text));
        return LoginOutcome::Stopped;
    }
    s.LocationInfo = location.Message.GetBit(63);
    // The text "register" asks for location step 1. The window then collects the region and
    // address and calls SubmitLocation.
    if (location.Text == "register") {
        Tell(100, "MOHON UNTUK MELENGKAPI DATA LOKASI PAYMENT POINT ANDA.");
        return LoginOutcome::LocationNeeded;
    }
    return LoginOutcome::OpenConsole;
}

LoginOutcome LoginConversation::SubmitLocation(std::string_view province, std::string_view regency,
                                               std::string_view district, std::string_view village,
                                               std::string_view address) {
    // An address of 10 characters or fewer is refused; "Jl. Mawar" (9 characters) fails, and 11 or
    // more are needed.
    if (address.size() <= 10) {
        Tell(100, " LOKASI PAYMENT POINT HARUS DIISI DENGAN LENGKAP.");
        return LoginOutcome::Stopped;
    }
    // This is the same request code as in Login, but with prefix "002" and the location fields. A
    // reply that is not Ok stops without a message.
    const AdminReply reply =
        Ask("002" + LocationData(province, regency, district, village, address), "611",
            ReplyCheck::ThisPointAndToken);
    if (!reply.Ok()) return LoginOutcome::Stopped;
    ctx_.session.LocationInfo = reply.Message.GetBit(63);
    return LoginOutcome::OpenConsole;
}

bool LoginConversation::ResetPassword(std::string_view phone, std::string_view email) {
    const AdminReply reply =
        Ask(ForgotPasswordData(phone, email, ctx_.config.ConfigTypePP), "618", ReplyCheck::None);
    // With no answer it returns false without telling the operator.
    if (!reply.Answered) return false;
    if (reply.ResponseCode == "00") {
        Tell(100, reply.Text);
        ctx_.platform.RestartProgram();
        return true;
    }
    Tell(100, reply.Text.empty()
                  ? std::string_view("PROSES RESET PASSWORD GAGAL,SILAHKAN COBA KEMBALI")
                  : std::string_view(reply.Text));
    return false;
}

RegistrationOutcome LoginConversation::Register(const RegistrationInput& input,
                                                const std::function<TermsAnswer()>& showTerms) {
    // registeredUnusable_ lives as long as this object, so after one Helpdesk outcome every later
    // call stops before anything is sent.
    if (registeredUnusable_) {
        Tell(100, kRegistrationHelpdeskText);
        return RegistrationOutcome::Helpdesk;
    }
    // Lengths are counted after trimming: " 0812345678 " becomes 10 characters and passes the
    // phone check of at least 9.
    if (Trim(input.name).size() < 3) {
        Tell(100, "NAMA MINIMAL 3 KARAKTER");
        return RegistrationOutcome::FocusName;
    }
    if (Trim(input.phone).size() < 9) {
        Tell(100, "NO HP MINIMAL 9 KARAKTER");
        return RegistrationOutcome::FocusPhone;
    }
    // The terms page is shown only after both field checks pass.
    switch (showTerms()) {
        case TermsAnswer::Agreed:
            break;
        case TermsAnswer::Unavailable:
            Tell(100,
                 "HALAMAN SYARAT DAN KETENTUAN TIDAK DAPAT DITAMPILKAN.\rSILAHKAN COBA "
                 "KEMBALI.");
            return RegistrationOutcome::Stopped;
        case TermsAnswer::Declined:
            return RegistrationOutcome::Stopped;
    }

    const std::string response =
        ctx_.engine.AdminRequest(RegistrationData(input.name, input.phone, input.email,
                                                  input.partnerId, ctx_.config.ConfigReferral),
                                 "618");
    // A blank raw response is caught before ReadAdminReply, and no reply check is asked for.
    if (Trim(response).empty()) {
        Tell(100, "PROSES REGISTRASI GAGAL,SILAHKAN COBA KEMBALI");
        return RegistrationOutcome::Stopped;
    }
    const AdminReply reply = ctx_.engine.ReadAdminReply(response, ReplyCheck::None);
    if (reply.ResponseCode != "00") {
        Tell(100, !reply.Text.empty()
                      ? std::string_view(reply.Text)
                      : std::string_view("PROSES REGISTRASI GAGAL,SILAHKAN COBA KEMBALI."));
        return RegistrationOutcome::Stopped;
    }
    // Bit 42 is trimmed and uppercased before the check and before storing.
    const std::string newId = UpperCase(Trim(reply.Message.GetBit(42)));
    if (!IsUsablePaymentPointId(newId)) {
        // The point exists at the host now: a second registration would make another one.
        registeredUnusable_ = true;
        std::string shown;
        // The log gets at most the first 40 characters of the raw bit. Any byte outside printable
        // ASCII becomes '?'.
        for (const char c : reply.Message.GetBit(42).substr(0, 40))
            shown += c >= 0x20 && c < 0x7F ? c : '?';
        Log("[REGISTRASI] ID PP dari host tidak dapat disimpan: \"" + shown + "\"");
        if (!reply.Text.empty()) Tell(100, reply.Text);
        Tell(100, kRegistrationHelpdeskText);
        return RegistrationOutcome::Helpdesk;
    }

    // The new ID is kept before the device registration, so it survives a failure of that.
    ctx_.config.IdPP = newId;
    SaveConfig();
    // The device key is rebuilt from the CaId, the new IdPP, the volume serial and the site
    // suffix, so it names the new payment point.
    ctx_.startup.DeviceKey =
        DeviceKeyFor(ctx_.config.CaId, ctx_.config.IdPP, ctx_.platform.VolumeSerialHex(),
                     ctx_.site.DeviceKeySuffix());
    const std::string device = DeviceData(ctx_.startup.DeviceKey);
    // If the first 613 request is not Ok, the same data is sent once more and that answer is
    // ignored.
    if (!Ask(device, "613", ReplyCheck::None).Ok()) ctx_.engine.AdminRequest(device, "613");

    Tell(100, reply.Text);
    // The host text is shown before the restart.
    ctx_.platform.RestartProgram();
    return RegistrationOutcome::Restarting;
}

}  // namespace tago
