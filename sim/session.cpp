/*
 * Plays the login side of the demo host. Load reads operator accounts, accepted versions, prices,
 * locations and payment point names from text tables. Register puts ten administrative routes on
 * the host's dispatcher, and each request is counted by its element 70 before its handler runs.
 * Handlers find the operator from elements 42 and 35 and share state: password changes and
 * successful logins are passed to the DemoHost, devices registered through 613 or 622 unlock a
 * NewDevice login, and a 618 registration adds a point name that login shows. Each account's
 * scenario picks which refusal or unusual reply it gets.
 */
#include "sim/session.h"

#include "sim/data_table.h"

#include <fstream>

#include "core/digest.h"
#include "core/text.h"
#include "host/signature.h"
#include "sim/demo_host.h"

namespace tago::sim {
namespace {

// Days of grace the demo grants when a newer version is out.
constexpr int kGraceDays = 3;
// Element 63 of login and location replies: the second advertisement picture's address (the
// console downloads it, so it must be an address the demo's web server answers), the page
// "INFO LAIN" opens, and that button's caption.
constexpr const char* kDemoInfoElement =
    "http://127.0.0.1:22680/banner/iklan-demo.jpg|http://127.0.0.1:22680/banner/iklan-demo.jpg|"
    "INFO LAIN";
// The version the demo announces as newer than every accepted one.
constexpr const char* kNewerVersion = "2.0.0.15";

// Joins two fields with "|". The same shape keys accounts_ by point and user and devices_ by point
// and device key.
std::string KeyOf(const std::string& idPP, const std::string& userId) {
    return idPP + "|" + userId;
}

// An empty name and "-" both mean Normal; any other text must match a table name exactly, and an
// unknown one makes Load reject the line.
bool ScenarioByName(const std::string& name, LoginScenario* out) {
    static const std::pair<const char*, LoginScenario> kNames[] = {
        {"", LoginScenario::Normal},
        {"-", LoginScenario::Normal},
        {"2A", LoginScenario::NewDevice},
        {"14", LoginScenario::VersionBusy},
        {"15", LoginScenario::Unregistered},
        {"old-version", LoginScenario::OldVersion},
        {"grace", LoginScenario::Grace},
        {"grace-over", LoginScenario::GraceOver},
        {"malformed", LoginScenario::Malformed},
        {"bad-token", LoginScenario::BadToken},
        {"terminate", LoginScenario::Terminate},
        {"deposit-popup", LoginScenario::DepositPopup},
    };
    for (const auto& [text, scenario] : kNames)
        if (name == text) {
            *out = scenario;
            return true;
        }
    return false;
}

void Refuse(DemoReply& reply, std::string_view code, std::string_view text) {
    reply.message.SetBit(39, code);
    reply.message.SetBit(62, text);
}

// The admin request data, with the echo removed from the reply when it carries a secret.
std::string TakeData(DemoReply& reply, const DemoRequest& request, bool secret) {
    // Returns the request's element 48 either way. With secret set, the reply's copy is blanked so
    // a password or digest is not echoed back.
    if (secret) reply.message.SetBit(48, "");
    return request.message.GetBit(48);
}

}  // namespace

DemoSession::DemoSession(const HostProfile& profile, const Clock& clock)
    : profile_(profile), clock_(clock) {}

// Each table stops Load at its first bad line, with the reason in *error; tables read before it
// stay applied.
bool DemoSession::Load(const std::string& folder, std::string* error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::map<std::string, std::string> passwords;
    // operators.txt comes first because every policy line must name an operator it holds. A
    // repeated point and user keeps the last password.
    if (!ReadTableAtLeast(base + "operators.txt", 3, error,
                          [&](const TExplodeArray& f, std::string*) {
                              passwords[KeyOf(f[0], f[1])] = f[2];
                              return true;
                          }))
        return false;
    if (!ReadTableAtLeast(base + "operator_policies.txt", 10, error,
                          [&](const TExplodeArray& f, std::string* why) {
                              DemoOperatorAccount a;
                              a.idPP = f[0];
                              a.userId = f[1];
                              const auto pw = passwords.find(KeyOf(a.idPP, a.userId));
                              if (pw == passwords.end())
                                  return *why = "operator not in operators.txt", false;
                              a.password = pw->second;
                              a.terminalId = f[2];
                              if (f[3] != "0" && f[3] != "1")
                                  return *why = "policy check 0 or 1", false;
                              // A "0" in the policy column means the policy is to be asked, and
                              // OnVersion sends that back as "0" in element 62.
                              a.askPolicy = f[3] == "0";
                              if (!IsAllDigits(f[4]) || f[4].empty() || f[4].size() > 6)
                                  return *why = "status of digits", false;
                              a.policyStatus = ToIntOrZero(f[4]);
                              a.lastChange = f[5];
                              a.expiry = f[6];
                              a.schedule = ToIntOrZero(f[7]);
                              a.autoLogoff = f[8];
                              if (!ScenarioByName(f[9], &a.scenario))
                                  return *why = "unknown scenario \"" + f[9] + "\"", false;
                              AddAccount(std::move(a));
                              return true;
                          }))
        return false;
    // Operators without a policy line: nothing to do, no scenario.
    for (const auto& [key, password] : passwords) {
        if (accounts_.count(key) != 0) continue;
        const TExplodeArray parts = Explode("|", key);
        DemoOperatorAccount a;
        a.idPP = parts[0];
        a.userId = parts[1];
        a.password = password;
        // The terminal id counts the accounts held so far: with two accounts already present the
        // next gets "T0000003".
        a.terminalId = "T" + ZeroLeftPad(std::to_string(accounts_.size() + 1), 7);
        AddAccount(std::move(a));
    }
    // Versions are cleared first, so a second Load replaces the list instead of adding to it.
    versions_.clear();
    if (!ReadTableAtLeast(base + "versions.txt", 1, error,
                          [&](const TExplodeArray& f, std::string*) {
                              versions_.push_back(f[0]);
                              return true;
                          }))
        return false;
    if (!ReadTableAtLeast(base + "prices.txt", 2, error,
                          [&](const TExplodeArray& f, std::string* why) {
                              // A price line needs a product name and an all-digit amount. Lines
                              // are kept in file order, which is the order OnPrices answers in.
                              if (f[0].empty() || !IsAllDigits(f[1]) || f[1].empty())
                                  return *why = "PRODUCT|AMOUNT", false;
                              prices_.emplace_back(f[0], f[1]);
                              return true;
                          }))
        return false;
    if (!ReadTableAtLeast(base + "locations.txt", 6, error,
                          [&](const TExplodeArray& f, std::string*) {
                              locations_[f[0]] = DemoLocation{f[1], f[2], f[3], f[4], f[5]};
                              return true;
                          }))
        return false;
    return ReadTableAtLeast(base + "payment_points.txt", 3, error,
                            [&](const TExplodeArray& f, std::string*) {
                                // Name and city are kept as one "name|city" string, which OnLogin
                                // splits again.
                                pointNames_[f[0]] = f[1] + "|" + f[2];
                                return true;
                            });
}

// Adding an account for a point and user already held replaces it.
void DemoSession::AddAccount(DemoOperatorAccount account) {
    const std::string key = KeyOf(account.idPP, account.userId);
    accounts_[key] = std::move(account);
}

// Returns a pointer into accounts_, which std::map keeps valid while other accounts are added;
// handlers change the account through it.
DemoOperatorAccount* DemoSession::Account(const std::string& idPP, const std::string& userId) {
    const auto it = accounts_.find(KeyOf(idPP, userId));
    return it == accounts_.end() ? nullptr : &it->second;
}

bool DemoSession::DeviceKnown(const std::string& idPP, const std::string& deviceKey) const {
    return devices_.count(KeyOf(idPP, deviceKey)) != 0;
}

int DemoSession::Requests(const std::string& code) const {
    const auto it = requests_.find(code);
    return it == requests_.end() ? 0 : it->second;
}

// host_ is set here, so the password and session updates in OnPolicy and OnLogin reach the host
// only after Register.
void DemoSession::Register(DemoHost& host) {
    host_ = &host;
    Dispatcher& d = host.Handlers();
    // Every route is an administrative 0800 request. The handler is wrapped so Count runs first,
    // which means refused requests are counted too.
    auto route = [&d, this](const char* code, bool ownCheck,
                            void (DemoSession::*handler)(const DemoRequest&, DemoReply&)) {
        Route r{"0800", "", code, Scope::Administrative};
        r.ownSignatureCheck = ownCheck;
        d.Add(r, [this, handler](const DemoRequest& request, DemoReply& reply) {
            Count(request);
            (this->*handler)(request, reply);
        });
    };
    // 629 and 503 carry ownSignatureCheck: OnLookup checks the signature itself through SignedBy,
    // and OnVersion reads request.signatureValid.
    route("629", true, &DemoSession::OnLookup);
    route("503", true, &DemoSession::OnVersion);
    route("505", false, &DemoSession::OnPolicy);
    route("001", false, &DemoSession::OnLogin);
    route("626", false, &DemoSession::OnPrices);
    route("611", false, &DemoSession::OnLocation);
    route("612", false, &DemoSession::OnLogout);
    route("613", false, &DemoSession::OnDevice);
    route("622", false, &DemoSession::OnNewDevice);
    route("618", false, &DemoSession::OnRegistration);
}

// Counted under the trimmed element 70, the key Requests reads back.
void DemoSession::Count(const DemoRequest& request) {
    ++requests_[Trim(request.message.GetBit(70))];
}

// The point comes from element 42 trimmed, the user from element 35 as it stands.
DemoOperatorAccount* DemoSession::AccountOf(const DemoRequest& request) {
    return Account(Trim(request.message.GetBit(42)), request.message.GetBit(35));
}

// Every account with the element 35 user id is tried. Its password goes into the signature over
// elements 7 and 48, and the first account whose result equals element 55 is returned. Accounts
// are visited in key order, so when two points share a user id and password the lower "idPP|user"
// key wins.
const DemoOperatorAccount* DemoSession::SignedBy(const DemoRequest& request) const {
    const TIsoAJN& m = request.message;
    SignerIdentity who;
    who.IdPP = Trim(m.GetBit(42));
    who.CaId = m.GetBit(32);
    who.UserId = m.GetBit(35);
    who.SessionToken = m.GetBit(61);
    for (const auto& [key, account] : accounts_) {
        if (account.userId != who.UserId) continue;
        who.Password = account.password;
        if (m.GetBit(55) == MessageSignature(profile_.Signature, who, m.GetBit(7), m.GetBit(48)))
            return &account;
    }
    return nullptr;
}

// 629: the payment point of the operator whose password signed the request.
void DemoSession::OnLookup(const DemoRequest& request, DemoReply& reply) {
    // Both the signature and a digest must fit: element 48 has to be the upper-case MD5 hex of the
    // signing account's password. The reply's element 48 then carries that account's point.
    const std::string digest = TakeData(reply, request, true);
    const DemoOperatorAccount* account = SignedBy(request);
    if (account == nullptr || digest != Md5HexUpper(account->password)) {
        Refuse(reply, "14", "KODE PETUGAS TIDAK DITEMUKAN");
        return;
    }
    reply.message.SetBit(39, "00");
    reply.message.SetBit(48, account->idPP);
    reply.message.SetBit(62, "ID PP DITEMUKAN");
}

// 503: the accepted versions, the grace information in 60 and whether to check the policy.
void DemoSession::OnVersion(const DemoRequest& request, DemoReply& reply) {
    // Checks run in a fixed order: unknown account "15", bad signature "55", then the VersionBusy
    // and Unregistered scenarios.
    DemoOperatorAccount* account = AccountOf(request);
    if (account == nullptr) {
        Refuse(reply, "15", "USER TIDAK TERDAFTAR");
        return;
    }
    if (!request.signatureValid) {
        Refuse(reply, "55", "KODE PETUGAS ATAU PASSWORD SALAH");
        return;
    }
    if (account->scenario == LoginScenario::VersionBusy) {
        Refuse(reply, "14",
               "LAYANAN LOGIN SEDANG DALAM PEMELIHARAAN.\r\nSILAHKAN COBA BEBERAPA "
               "SAAT LAGI.");
        return;
    }
    if (account->scenario == LoginScenario::Unregistered) {
        Refuse(reply, "15", "USER TIDAK TERDAFTAR");
        return;
    }
    const std::string running = Trim(request.message.GetBit(62));
    std::vector<std::string> accepted = versions_;
    QDate until = clock_.Now().date();
    std::string flag = "0";
    switch (account->scenario) {
        case LoginScenario::OldVersion:
            std::erase(accepted, running);
            accepted.push_back(kNewerVersion);
            break;
        case LoginScenario::Grace:
        case LoginScenario::GraceOver:
            accepted.push_back(kNewerVersion);
            flag = "1";
            if (account->scenario == LoginScenario::Grace) until = until.addDays(kGraceDays);
            break;
        default:
            break;
    }
    std::string list;
    for (const std::string& v : accepted)
        list += (list.empty() ? "" : "|") + v;
    reply.message.SetBit(39, "00");
    reply.message.SetBit(48, list);
    reply.message.SetBit(60, until.toString("yyyy-MM-dd").toStdString() + "|" + flag);
    // After the fixed text come the last accepted version, the running one, and "0" when the
    // policy is to be asked.
    reply.message.SetBit(62, "00|VERSI DITERIMA|" + (accepted.empty() ? "" : accepted.back()) +
                                 "|" + running + "|" + (account->askPolicy ? "0" : "1"));
}

// 505: "get|user|password" answers the policy; "set|user|old|new|schedule|date|minutes|type"
// changes the password.
void DemoSession::OnPolicy(const DemoRequest& request, DemoReply& reply) {
    // Data fields are split on "|". The user named in the second field must be the account's own,
    // and at least three fields are needed.
    const TExplodeArray f = Explode("|", TakeData(reply, request, true));
    DemoOperatorAccount* account = AccountOf(request);
    if (account == nullptr || f.size() < 3 || f[1] != account->userId) {
        Refuse(reply, "14", "USER TIDAK TERDAFTAR");
        return;
    }
    if (f[0] == "get") {
        if (f[2] != account->password) {
            Refuse(reply, "55", "PASSWORD SALAH");
            return;
        }
        reply.message.SetBit(39, "00");
        // Answers status, last change, expiry, schedule and auto-logoff, separated by "|".
        reply.message.SetBit(62, std::to_string(account->policyStatus) + "|" + account->lastChange +
                                     "|" + account->expiry + "|" +
                                     std::to_string(account->schedule) + "|" + account->autoLogoff);
        return;
    }
    if (f[0] != "set" || f.size() < 8) {
        Refuse(reply, "30", "FORMAT PERMINTAAN SALAH");
        return;
    }
    // The Terminate scenario refuses every change before the old password is looked at.
    if (account->scenario == LoginScenario::Terminate) {
        Refuse(reply, "05", "PASSWORD TIDAK MEMENUHI KETENTUAN KEAMANAN.\r\nSESSION TERMINATE");
        return;
    }
    if (f[2] != account->password) {
        Refuse(reply, "55", "PASSWORD LAMA SALAH");
        return;
    }
    if (f[3].size() < 6) {
        Refuse(reply, "05", "PASSWORD BARU MINIMAL 6 KARAKTER");
        return;
    }
    if (f[3] == f[2]) {
        Refuse(reply, "05", "PASSWORD BARU TIDAK BOLEH SAMA DENGAN PASSWORD LAMA");
        return;
    }
    // Of the new fields only the schedule (fifth) and auto-logoff (seventh) are kept, and the date
    // (sixth) and type (eighth) are read nowhere. The last change becomes today.
    account->password = f[3];
    account->policyStatus = 1;
    account->schedule = ToIntOrZero(f[4]);
    account->autoLogoff = f[6];
    account->lastChange = clock_.Now().toString("yyyy-MM-dd").toStdString();
    // Passes the new password on to the host; before Register there is no host and this step is
    // skipped.
    if (host_ != nullptr) host_->AddOperator(account->idPP, account->userId, account->password);
    reply.message.SetBit(39, "00");
    reply.message.SetBit(62, "PASSWORD BERHASIL DIUBAH");
}

// 001: user|password|version|address|devicekey|SOCKET|idpp|system|
void DemoSession::OnLogin(const DemoRequest& request, DemoReply& reply) {
    // Element 48 needs at least eight fields, with user and password matching the account and
    // "SOCKET" in the sixth. The fifth is the device key a NewDevice account must have registered
    // through 613 or 622.
    const TExplodeArray f = Explode("|", TakeData(reply, request, true));
    DemoOperatorAccount* account = AccountOf(request);
    if (account == nullptr || f.size() < 8 || f[0] != account->userId ||
        f[1] != account->password || f[5] != "SOCKET") {
        Refuse(reply, "55", "KODE PETUGAS ATAU PASSWORD SALAH");
        return;
    }
    if (account->scenario == LoginScenario::NewDevice && !DeviceKnown(account->idPP, f[4])) {
        Refuse(reply, "2A",
               "KOMPUTER INI BELUM TERDAFTAR SEBAGAI LOKET " + account->idPP +
                   ".\r\nDAFTARKAN SEBAGAI LOKET BARU ?");
        return;
    }
    // A point without a payment_points line shows as "LOKET DEMO" in "DEMO".
    const auto point = pointNames_.find(account->idPP);
    const TExplodeArray nameCity =
        Explode("|", point == pointNames_.end() ? std::string("LOKET DEMO|DEMO") : point->second);
    // 33 positions are joined by "|", and the ones not set stay empty. The Malformed scenario
    // sends only the first 10.
    std::vector<std::string> fields(33);
    fields[0] = "2500";
    fields[1] = "3";
    fields[2] = "false";
    fields[3] = "true";
    // The advertisement picture, by its address on the demo web server.
    fields[4] = "http://127.0.0.1:22680/banner/iklan-demo.jpg";
    fields[5] = nameCity[1];
    fields[6] = account->idPP;
    fields[7] = nameCity[0];
    fields[9] = "BANK DEMO";
    fields[10] = "1234567890";
    fields[11] = "PT TAGO DEMO";
    fields[14] = "qal";
    fields[15] = account->terminalId;
    fields[16] = account->scenario == LoginScenario::DepositPopup ? "true" : "false";
    fields[17] = "0";
    // No deposit check; the information text is fetched again every 5 minutes.
    fields[18] = "0#5";
    fields[19] = "1";
    fields[22] = " http://127.0.0.1:22680/banner/larisnet/info_pp.html#pp=ID-PP&mitra=MITRA-ID ";
    fields[23] = "1";
    fields[26] = "TRUE";
    fields[27] = "TRUE";
    fields[28] = "TRUE";  // insurance with multi-finance instalments
    fields[29] = "true";
    fields[30] = "FALSE";
    fields[31] = "TRUE";
    fields[32] = "FALSE";
    if (account->scenario == LoginScenario::Malformed) fields.resize(10);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
        joined += (i == 0 ? "" : "|") + fields[i];

    // sessions_ grows only on success and numbers the token. The third login gets "TKN000003"
    // followed by the first 16 hex characters of the MD5 of point, user and the current time to
    // the second.
    ++sessions_;
    const QDateTime now = clock_.Now();
    reply.message.SetBit(39, "00");
    reply.message.SetBit(7, now.toString("MMddHHmmss").toStdString());
    const std::string token = "TKN" + ZeroLeftPad(std::to_string(sessions_), 6) +
                              Copy(Md5HexUpper(account->idPP + account->userId +
                                               now.toString("yyyyMMddHHmmss").toStdString()),
                                   1, 16);
    reply.message.SetBit(61, token);
    // Requests without the token (the service list after login) are signed with it all the same.
    if (host_ != nullptr) host_->AddSession(account->idPP, account->userId, token);
    // The joined fields are wrapped as "||" + fields + "|||", so they begin at the third
    // "|"-separated position.
    reply.message.SetBit(62, "||" + joined + "|||");
    reply.message.SetBit(63, kDemoInfoElement);
    // "DL" followed by the first 20 hex characters of the MD5 of the user and the session number.
    reply.message.SetBit(
        119, "DL" + Copy(Md5HexUpper(account->userId + std::to_string(sessions_)), 1, 20));
    // BadToken adds elements 42 and 45 with keepMarks set, the same flag OnRegistration sets when
    // it places element 42.
    if (account->scenario == LoginScenario::BadToken) {
        reply.keepMarks = true;
        reply.message.SetBit(42, account->idPP);
        reply.message.SetBit(45, "BUKAN-TOKEN-HARI-INI");
    }
}

// 626 "001": code:amount pairs, each followed by "|".
void DemoSession::OnPrices(const DemoRequest&, DemoReply& reply) {
    // Each pair ends in "|", so two prices give "A:5000|B:10000|" and an empty table gives an
    // empty element 62.
    std::string table;
    for (const auto& [code, amount] : prices_)
        table += code + ":" + amount + "|";
    reply.message.SetBit(39, "00");
    reply.message.SetBit(62, table);
}

// 611 "001": the location status ("register" when unknown); "002" + four codes of 10 and the
// address: the location.
void DemoSession::OnLocation(const DemoRequest& request, DemoReply& reply) {
    // The echo of element 48 is cleared just below for both sub-functions.
    const std::string data = TakeData(reply, request, false);
    const std::string idPP = Trim(request.message.GetBit(42));
    reply.message.SetBit(48, "");
    // "001" only reports whether the point has a location, either from locations.txt or stored by
    // an earlier "002".
    if (data.substr(0, 3) == "001") {
        reply.message.SetBit(39, "00");
        if (locations_.count(idPP) == 0) {
            reply.message.SetBit(62, "register");
        } else {
            reply.message.SetBit(62, "LOKASI LENGKAP");
            reply.message.SetBit(63, kDemoInfoElement);
        }
        return;
    }
    // "002" needs 3 + 40 + at least 11 characters. That is four codes of 10 characters each,
    // trimmed, then the address from character 44 on. A second "002" replaces the stored location.
    if (data.substr(0, 3) != "002" || data.size() < 3 + 40 + 11) {
        Refuse(reply, "30", "DATA LOKASI TIDAK LENGKAP");
        return;
    }
    const std::string codes = data.substr(3, 40);
    locations_[idPP] =
        DemoLocation{Trim(codes.substr(0, 10)), Trim(codes.substr(10, 10)),
                     Trim(codes.substr(20, 10)), Trim(codes.substr(30, 10)), Trim(data.substr(43))};
    reply.message.SetBit(39, "00");
    reply.message.SetBit(62, "LOKASI PAYMENT POINT TERSIMPAN");
    reply.message.SetBit(63, kDemoInfoElement);
}

void DemoSession::OnLogout(const DemoRequest& request, DemoReply& reply) {
    // The data is read and discarded, and element 48 keeps its echo.
    TakeData(reply, request, false);
    reply.message.SetBit(39, "00");
    reply.message.SetBit(62, "SAMPAI JUMPA");
}

// 613 "001" + device key: this computer as a device of the payment point.
void DemoSession::OnDevice(const DemoRequest& request, DemoReply& reply) {
    const std::string data = TakeData(reply, request, false);
    // Each pending refusal in refuseDeviceRegistrations_ is spent on one request, before the data
    // is even checked.
    if (refuseDeviceRegistrations_ > 0) {
        --refuseDeviceRegistrations_;
        Refuse(reply, "05", "PENDAFTARAN PERANGKAT GAGAL");
        return;
    }
    // Exactly "001" plus a 32-character key. The key is stored under the request's point, with no
    // account looked up.
    if (data.size() != 35 || data.substr(0, 3) != "001") {
        Refuse(reply, "30", "DATA PERANGKAT SALAH");
        return;
    }
    devices_.insert(KeyOf(Trim(request.message.GetBit(42)), data.substr(3)));
    reply.message.SetBit(39, "00");
    reply.message.SetBit(62, "PERANGKAT TERDAFTAR");
}

// 622 "001" + device key + the password's digest in lower case: a new device of the operator's
// payment point. The demo approves it at once.
void DemoSession::OnNewDevice(const DemoRequest& request, DemoReply& reply) {
    const std::string data = TakeData(reply, request, true);
    const DemoOperatorAccount* account = AccountOf(request);
    // 67 characters: "001", a 32-character device key and a 32-character lower-case hex digest. A
    // wrong size or an unknown account is refused with "30" and an empty text.
    if (account == nullptr || data.size() != 67 || data.substr(0, 3) != "001") {
        Refuse(reply, "30", "");
        return;
    }
    std::string digest = Md5HexUpper(account->password);
    for (char& c : digest)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The console's digest is compared with the upper-case MD5 hex turned to lower case.
    if (data.substr(35) != digest) {
        Refuse(reply, "55", "PASSWORD TIDAK SESUAI");
        return;
    }
    // The device counts at once, so the next login of a NewDevice account from it passes.
    devices_.insert(KeyOf(account->idPP, data.substr(3, 32)));
    reply.message.SetBit(39, "00");
    reply.message.SetBit(62, "PERMINTAAN LOKET BARU DISETUJUI.\r\nSILAHKAN LOGIN KEMBALI.");
}

// 618: "001" agent registration (113 characters), "003" password reset.
void DemoSession::OnRegistration(const DemoRequest& request, DemoReply& reply) {
    const std::string data = TakeData(reply, request, false);
    reply.message.SetBit(48, "");
    const std::string sub = data.substr(0, 3);
    // "003" only checks that characters 4 to 23, trimmed, hold at least nine digits; nothing is
    // changed.
    if (sub == "003") {
        const std::string phone = Trim(Copy(data, 4, 20));
        if (phone.size() < 9 || !IsAllDigits(phone)) {
            Refuse(reply, "14", "NO HANDPHONE TIDAK TERDAFTAR");
            return;
        }
        reply.message.SetBit(39, "00");
        reply.message.SetBit(62, "PASSWORD BARU TELAH DIKIRIM KE NO HANDPHONE " + phone);
        return;
    }
    // 113 = "001" + name 30 + phone 20 + e-mail 40 + partner id 10 + referral 10, read at 1-based
    // positions 4, 34, 54, 94 and 104.
    if (sub != "001" || data.size() != 113) {
        Refuse(reply, "30", "");
        return;
    }
    DemoRegistration r;
    r.name = Trim(Copy(data, 4, 30));
    r.phone = Trim(Copy(data, 34, 20));
    r.email = Trim(Copy(data, 54, 40));
    r.partnerId = Trim(Copy(data, 94, 10));
    r.referral = Trim(Copy(data, 104, 10));
    if (r.name.size() < 3 || r.phone.size() < 9) {
        Refuse(reply, "05", "DATA PENDAFTARAN TIDAK LENGKAP");
        return;
    }
    // A preset nextRegistrationId_ is used once and then cleared. Otherwise the id is the trimmed
    // element 32 plus a running number, so "QAL" gives "QAL1" and then "QAL2".
    std::string id = nextRegistrationId_;
    nextRegistrationId_.clear();
    if (id.empty()) id = Trim(request.message.GetBit(32)) + std::to_string(++registrationNumber_);
    r.idPP = UpperCase(Trim(id));
    registrations_.push_back(r);
    // The point's name for later logins is the upper-case name with city "DEMO"; no operator
    // account is added.
    pointNames_[r.idPP] = UpperCase(r.name) + "|DEMO";
    reply.keepMarks = true;
    reply.message.SetBit(42, id);
    reply.message.SetBit(39, "00");
    reply.message.SetBit(62, "REGISTRASI BERHASIL.\r\nID PAYMENT POINT ANDA : " + r.idPP);
}

}  // namespace tago::sim
