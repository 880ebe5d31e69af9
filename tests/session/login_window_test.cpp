// The login window driven as the operator does (typing, Enter, clicks) against the in-process
// demo host: what the operator saw, what the host received and what the session holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/config_store.h"
#include "core/digest.h"
#include "core/payment_journal.h"
#include "session/login_rules.h"
#include "session/security_login.h"
#include "sim/web/catalogue_server.h"
#include "support/fixtures.h"
#include "tests/session/session_fixture.h"

namespace tago::test {
namespace {

using CodeList = std::vector<std::string>;

// The same window is reused for all three cases. Each one must raise exactly one F01:I-TR message
// numbered 16 and send nothing to the host.
TEST_F(SessionTest, BlankCredentialsSendNothing) {
    const struct {
        const char* user;
        const char* password;
    } cases[] = {{"", ""}, {"   ", "rahasia1"}, {"kasir1", "   "}};
    auto window = OpenLogin();
    for (const auto& c : cases) {
        demo.ui.Clear();
        LogIn(*window, c.user, c.password);
        ASSERT_EQ(demo.ui.Messages().size(), 1u) << c.user;
        EXPECT_EQ(demo.ui.Last().code, "F01:I-TR");
        EXPECT_EQ(demo.ui.Last().number, 16);
        EXPECT_EQ(demo.ui.Last().text, "Input Kode Petugas / Password harus diisi !");
    }
    EXPECT_TRUE(demo.Received().empty());
    EXPECT_EQ(consoleOpens, 0);
}

TEST_F(SessionTest, ASuccessfulLoginFillsTheSessionAndOpensTheConsole) {
    auto window = OpenLogin();
    // The operator code shows in lower case; the password is sent in lower case.
    LogIn(*window, "KASIR1", "RAHASIA1");
    // The field itself is lower-cased after login, not just the text sent.
    EXPECT_EQ(window->txtUserID->text(), "kasir1");
    EXPECT_TRUE(demo.ui.Messages().empty()) << Texts().front();

    // The order of request codes the login sends, the location request 611 being last.
    EXPECT_EQ(Codes(), (CodeList{"629", "503", "505", "001", "626", "611"}));
    const std::vector<TIsoAJN> sent = Requests();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0].GetBit(48), "D1B2BD8171937165BC0CF06425041D10");  // MD5 of "rahasia1"
    // The second request carries only a dot in field 48.
    EXPECT_EQ(sent[1].GetBit(48), ".");
    // The third request pairs "get" with the lower-cased operator code and password.
    EXPECT_EQ(sent[2].GetBit(48), "get|kasir1|rahasia1");
    EXPECT_EQ(sent[3].GetBit(48),
              "kasir1|rahasia1|2.0.0.1|10.0.0.7|0123456789ABCDEF0123456789ABCDEF|SOCKET|QAL0001|"
              "Unknown (Windows 6.1)|");
    // Only the login request names the operator in field 35, and it carries no field 61.
    EXPECT_EQ(sent[3].GetBit(35), "kasir1");
    EXPECT_FALSE(sent[3].IsPresent(61));
    EXPECT_EQ(sent[4].GetBit(48), "001");
    EXPECT_EQ(sent[5].GetBit(48), "001");

    const SessionState& s = ctx.session;
    EXPECT_TRUE(s.LoggedIn);
    EXPECT_FALSE(s.ConfigOnly);
    EXPECT_EQ(s.UserId, "kasir1");
    EXPECT_EQ(s.Password, "rahasia1");
    EXPECT_EQ(s.TerminalId, "T0000001");
    // Only the prefixes are checked because the demo host makes the rest of each token.
    EXPECT_EQ(s.SessionToken.substr(0, 3), "TKN");
    EXPECT_EQ(s.DownloadToken.substr(0, 2), "DL");
    EXPECT_EQ(s.MerchantType, "5111");
    EXPECT_EQ(s.PPName, "TOKO MAJU JAYA");
    EXPECT_EQ(s.PPCity, "BANDUNG");
    EXPECT_EQ(s.InsuranceValue, 2500);
    EXPECT_EQ(s.MaxInquiriesWithoutPayment, 3);
    EXPECT_FALSE(s.SyncWhenIdle);
    EXPECT_TRUE(s.InsuranceDefault);
    EXPECT_EQ(s.DepositBank, "BANK DEMO");
    EXPECT_EQ(s.MessagePartners, "QAL");
    EXPECT_EQ(s.BlockInfo, "0|5");
    EXPECT_EQ(s.AdImages, "http://127.0.0.1:22680/banner/iklan-demo.jpg");
    EXPECT_EQ(s.InfoPageUrl,
              "http://127.0.0.1:22680/banner/larisnet/info_pp.html#pp=ID-PP&mitra=MITRA-ID");
    EXPECT_EQ(s.ProductFlags, (std::array<bool, 7>{true, true, true, true, false, true, false}));
    EXPECT_EQ(s.InfoCaption, "INFO LAIN");
    // The second advertisement picture is downloaded from this: an address of the demo's web
    // server, not a bare file name.
    EXPECT_EQ(s.InfoKey, "http://127.0.0.1:22680/banner/iklan-demo.jpg");
    // Both prices come from the login answer's price table, which ParsePriceTable reads in the
    // rules test.
    EXPECT_EQ(ProductPrice(s.ProductPrices, "906011"), 5000);
    EXPECT_EQ(ProductPrice(s.ProductPrices, "900041"), 2500);
    EXPECT_TRUE(s.SecurityLoginChecked);
    EXPECT_EQ(s.AutoLogoffMinutes, 5);
    EXPECT_GT(s.LocationInfo.size(), 10u);
    // An empty grace text means the version check found the client's version accepted.
    EXPECT_TRUE(s.VersionGrace.empty());

    // Later requests, log lines and messages name this login.
    EXPECT_EQ(ctx.signer.Identity().SessionToken, s.SessionToken);
    EXPECT_EQ(ctx.signer.Identity().UserId, "kasir1");
    EXPECT_EQ(ctx.ui.UserId(), "kasir1");
    EXPECT_EQ(ctx.ui.PaymentPointId(), "QAL0001");
    ClientConfig stored;
    ASSERT_TRUE(ctx.store.LoadConfig(stored));
    EXPECT_EQ(stored.IdPP, "QAL0001");
    // The configuration type from the login answer is written to the store, not just held in
    // memory.
    EXPECT_EQ(stored.ConfigTypePP, "1");
    // The demo profile does not let the client set the machine's clock.
    EXPECT_TRUE(demo.platform.clockSets.empty());

    // The console ran over the hidden login; leaving it ended the run.
    EXPECT_EQ(consoleOpens, 1);
    EXPECT_FALSE(loginVisibleAtConsole);
    // Leaving the console ends the run with exit code 0, and this is the only exit.
    EXPECT_EQ(demo.platform.exits, std::vector<int>{0});
}

// Unknown payments left open by an earlier run are named at login, with where to settle them,
// before the console opens.
TEST_F(SessionTest, OpenUnknownPaymentsAreNamedAtLogin) {
    // Three journal entries are written, one of them a send followed by an outcome line that marks
    // it paid. The notice below expects a count of 2.
    WriteFile(ctx.programFolder + std::string(kPaymentJournalFile),
              "2024-05-16 08:00:00|kasir2|100302|532200000003|22500|160800|000000000777|"
              "tanpa jawaban\n"
              "send|a1|2024-05-17 09:00:00|kasir1|QAL0001|100301|100301/531100000001|"
              "531100000001|50000|170900|000000000001|Tf_pln_postpaidfm|#\n"
              "send|a2|2024-05-17 09:01:00|kasir1|QAL0001|100301|100301/531100000002|"
              "531100000002|60000|170901|000000000002|Tf_pln_postpaidfm|#\n"
              "outcome|a2|2024-05-17 09:01:02|paid|kode 00|#\n");
    ASSERT_TRUE(ctx.journal.Load(ctx.clock.Now()));  // as the start of the run does
    auto window = OpenLogin();
    LogIn(*window, "kasir1", "rahasia1");
    // The notice is the only message, and the console still opens after it.
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "F01:W-TR");
    EXPECT_EQ(demo.ui.Last().text, OpenUnknownNotice(2));
    EXPECT_EQ(demo.ui.Last().text.substr(0, 60),
              "ADA 2 PEMBAYARAN DENGAN STATUS TIDAK DIKETAHUI YANG BELUM DI");
    EXPECT_NE(demo.ui.Last().text.find("\"STATUS PEMBAYARAN TIDAK DIKETAHUI\""), std::string::npos);
    EXPECT_EQ(consoleOpens, 1);
}

// Every line the run wrote to its logs, in clear.
std::string AllLogLines(const AppContext& ctx) {
    // The logs are read from every file under the logging folder, subfolders included.
    std::string all;
    QDirIterator it(QString::fromStdString(ctx.programFolder + "logging"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        for (std::string line : Explode("\n", ReadFile(it.next().toStdString()))) {
            // Lines written with CR LF endings lose the CR so that the unscrambled text compares
            // cleanly.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The first 24 characters of a line stay unscrambled, so only the rest is unscrambled.
            // A line of 24 or fewer is passed whole.
            const std::string body = line.size() > 24 ? line.substr(24) : line;
            const std::optional<std::string> clear = UnscrambleText(body, DemoSite().LogKey());
            // A line that does not unscramble is kept as written, so plain lines still reach the
            // search.
            all += (clear ? *clear : line) + "\n";
        }
    }
    return all;
}

TEST_F(SessionTest, SecretsReachNoLogLine) {
    auto window = OpenLogin();
    LogIn(*window, "kasir1", "rahasia1");
    ASSERT_EQ(consoleOpens, 1);
    const std::string logs = AllLogLines(ctx);
    // Finding a known line first proves the logs were actually read, so the absence checks below
    // cannot pass on an empty text.
    EXPECT_NE(logs.find("cek Info security login"), std::string::npos) << logs;
    for (const std::string& secret :
         {std::string("rahasia1"), std::string("D1B2BD8171937165BC0CF06425041D10"),
          ctx.session.SessionToken, ctx.session.DownloadToken})
        EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
}

// After login the service list is signed with the session: the host knows it.
TEST_F(SessionTest, TheServiceListAfterLoginIsSignedWithTheSession) {
    auto window = OpenLogin();
    LogIn(*window, "kasir1", "rahasia1");
    ASSERT_TRUE(ctx.session.LoggedIn);
    // The channel is pointed at the demo host's configuration port and told which servers to try
    // in which order.
    ctx.channelSettings.HostPort = std::to_string(demo.host->ConfigPort());
    ctx.channelSettings.ServerOrder = "01234";
    ASSERT_TRUE(ctx.FetchServiceList(false));
    EXPECT_TRUE(demo.host->LastServiceListSigned());
}

// The host registered the point, but with an ID this counter cannot store: its text, then the
// way to the helpdesk; nothing stored, no device request, and no second registration.
// Start-up found the host down, so the run has no service list. A login while the host stays
// down says so once, in our words; once the host is back the next login fetches the list
// itself and reaches the console, without a restart.
TEST_F(SessionTest, ALoginAfterTheHostWasDownAtStartFetchesTheServiceListItself) {
    // Clearing every endpoint leaves the run as if start-up had found the host down and fetched no
    // service list.
    ctx.channelState.AlternativeEndpoint.clear();
    for (std::string& endpoint : ctx.channelState.ServiceEndpoint)
        endpoint.clear();
    ctx.channelSettings.HostPort = std::to_string(demo.host->ConfigPort());
    ctx.channelSettings.ServerOrder = "01234";
    // A short probe keeps the failing attempt quick while the host is stopped.
    ctx.channel.Timeouts().ProbeMs = 300;
    demo.host->Stop();

    auto window = OpenLogin();
    LogIn(*window, "kasir1", "rahasia1");
    ASSERT_EQ(demo.ui.Messages().size(), 1u) << Texts().back();
    EXPECT_EQ(demo.ui.Last().code, "F01:W-TR");
    EXPECT_EQ(demo.ui.Last().text,
              "SERVER BELUM DAPAT DIHUBUNGI.\rPERIKSA JARINGAN / KONEKSI INTERNET KOMPUTER INI."
              "\r\rPROGRAM AKAN MENCOBA MENGHUBUNGI SERVER LAGI SAAT ANDA LOGIN BERIKUTNYA, "
              "TANPA PERLU DITUTUP.");
    EXPECT_EQ(consoleOpens, 0);
    // With the host down nothing at all reaches it, not even the first login request.
    EXPECT_TRUE(demo.Received().empty());

    std::string error;
    ASSERT_TRUE(demo.host->Resume(&error)) << error;
    demo.ui.Clear();
    LogIn(*window, "kasir1", "rahasia1");
    EXPECT_TRUE(demo.ui.Messages().empty()) << Texts().front();
    EXPECT_EQ(consoleOpens, 1);
    // The second login fetched the list exactly once by itself, and its alternative endpoint now
    // names the host's first endpoint.
    EXPECT_EQ(demo.host->ServiceListRequests(), 1);
    EXPECT_EQ(ctx.channelState.AlternativeEndpoint, demo.host->EndpointOf(0));
}

TEST_F(SessionTest, ARegistrationWithAnUnusableIdSendsTheOperatorToTheHelpdesk) {
    // With no payment point ID stored, the window takes the registration path.
    ctx.config.IdPP = "";
    // The host answers with an ID holding a slash, which IsUsablePaymentPointId rejects.
    demo.session.SetNextRegistrationId("QAL100/777");
    auto window = OpenLogin();
    const RegistrationInput input{"ani", "081234567890", "", ""};
    const auto agree = [] { return TermsAnswer::Agreed; };
    EXPECT_EQ(window->Conversation().Register(input, agree), RegistrationOutcome::Helpdesk);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "REGISTRASI BERHASIL.\r\nID PAYMENT POINT ANDA : QAL100/777",
                           std::string(kRegistrationHelpdeskText)}));
    // The refused ID is still written to the logs so that the helpdesk can trace it.
    EXPECT_NE(AllLogLines(ctx).find("QAL100/777"), std::string::npos);

    // A second attempt goes straight to the helpdesk text. Only one 618 request and one
    // registration reach the host, and no ID is stored or restart made.
    EXPECT_EQ(window->Conversation().Register(input, agree), RegistrationOutcome::Helpdesk);
    EXPECT_EQ(demo.ui.Last().text, kRegistrationHelpdeskText);
    EXPECT_EQ(Codes(), CodeList{"618"});
    EXPECT_EQ(demo.session.Registrations().size(), 1u);
    EXPECT_EQ(ctx.config.IdPP, "");
    EXPECT_EQ(demo.platform.restarts, 0);
}

TEST_F(SessionTest, WithoutTheConsoleAStandInOpens) {
    ctx.hooks.openConsole = nullptr;
    QString shown;
    WhenShown<QDialog>(
        [&shown](QDialog* console) {
            shown = console->findChild<QLabel*>("lblStandIn")->text();
            console->findChild<QPushButton*>("buKeluarStandIn")->click();
        },
        [](QDialog* d) { return d->findChild<QPushButton*>("buKeluarStandIn") != nullptr; });
    auto window = OpenLogin();
    LogIn(*window, "kasir1", "rahasia1");
    EXPECT_TRUE(shown.contains("TOKO MAJU JAYA")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("kasir1"));
    EXPECT_EQ(demo.platform.exits, std::vector<int>{0});
}

TEST_F(SessionTest, VersionCheckAnswers) {
    // Each case gives the first message's number and text, whether the login request went out, how
    // often the updater opened, the exit codes and the grace text left in the session.
    const std::string rejected = std::string(kNotRecommendedText);
    const struct {
        const char* user;
        const char* password;
        int number;
        std::string text;
        bool loggedIn;
        int updater;
        std::vector<int> exits;
        const char* grace;
    } cases[] = {
        {"sibuk14",
         "demo1234",
         99,
         "Ada kegagalan proses sistem\rPenyebab --> LAYANAN LOGIN SEDANG DALAM PEMELIHARAAN.\r\n"
         "SILAHKAN COBA BEBERAPA SAAT LAGI.",
         false,
         0,
         {},
         ""},
        {"hilang15",
         "demo1234",
         99,
         "Ada kegagalan proses sistem\rPenyebab -->   user tidak terdaftar  ",
         false,
         0,
         {},
         ""},
        {"kasir1",
         "salah",
         99,
         "Ada kegagalan proses sistem\rPenyebab --> KODE PETUGAS ATAU PASSWORD SALAH",
         false,
         0,
         {},
         ""},
        {"versilama", "demo1234", 100, rejected, false, 1, {0}, ""},
        {"habis", "demo1234", 100, rejected, false, 0, {}, "1|0|2.0.0.15"},
        {"tenggang", "demo1234", 100, GraceMessage(3, "2.0.0.15"), true, 0, {0}, "1|3|2.0.0.15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        demo.ui.Clear();
        demo.platform.exits.clear();
        updaterOpens = consoleOpens = 0;
        // The session, counters and exits are reset so that no case sees the state of the one
        // before.
        ctx.session = SessionState{};
        // Only messages the host received from this case onward are scanned.
        const std::size_t before = demo.Received().size();
        auto window = OpenLogin();
        LogIn(*window, c.user, c.password);
        ASSERT_FALSE(demo.ui.Messages().empty());
        EXPECT_EQ(demo.ui.Messages().front().number, c.number);
        EXPECT_EQ(demo.ui.Messages().front().text, c.text);
        bool loginSent = false;
        for (std::size_t i = before; i < demo.Received().size(); ++i) {
            TIsoAJN m;
            m.Unpack(demo.Received()[i]);
            // A message with "001" in field 70 is the login request proper. The rejected versions
            // and failed checks stop before it.
            loginSent = loginSent || m.GetBit(70) == "001";
        }
        EXPECT_EQ(loginSent, c.loggedIn);
        EXPECT_EQ(consoleOpens, c.loggedIn ? 1 : 0);
        EXPECT_EQ(updaterOpens, c.updater);
        EXPECT_EQ(demo.platform.exits, c.exits);
        EXPECT_EQ(ctx.session.VersionGrace, c.grace);
    }
}

TEST_F(SessionTest, AnUnknownComputerAsksForTheNewDeviceRequest) {
    auto window = OpenLogin();
    // The first answer is No, so no new device request is sent.
    demo.ui.QueueAnswer(kResultNo);
    LogIn(*window, "baru2a", "demo1234");
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "F01:C-TR");
    EXPECT_EQ(demo.ui.Last().text,
              "KOMPUTER INI BELUM TERDAFTAR SEBAGAI LOKET QAL0001.\r\nDAFTARKAN SEBAGAI LOKET "
              "BARU ?");
    EXPECT_TRUE(RequestsOf("622").empty());

    // Yes is queued before clicking OK, so the repeated login takes the device request path.
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(window->buOK, Qt::LeftButton);
    const std::vector<TIsoAJN> requests = RequestsOf("622");
    ASSERT_EQ(requests.size(), 1u);
    // The request is "001", then the device key, then the lower-case digest of the password
    // "demo1234".
    EXPECT_EQ(requests[0].GetBit(48),
              std::string("001") + kDeviceKey + "6e9bece1914809fb8493146417e722f6");
    EXPECT_EQ(demo.ui.Last().code, "F01:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "PERMINTAAN LOKET BARU DISETUJUI.\r\nSILAHKAN LOGIN KEMBALI.");
    // Approval alone does not open the console; the operator must log in again.
    EXPECT_EQ(consoleOpens, 0);

    // The operator logs in again on the registered computer.
    QTest::mouseClick(window->buOK, Qt::LeftButton);
    EXPECT_EQ(consoleOpens, 1);
}

TEST_F(SessionTest, RepliesThatCannotBeTrustedOrReadStopTheLogin) {
    const struct {
        const char* user;
        const char* text;
    } cases[] = {
        {"tokensalah", "  GAGAL MEMPROSES RESPONSE  "},
        {"rusak", "Cek-Detil Informasi PP Belum benar !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        demo.ui.Clear();
        ctx.session = SessionState{};
        auto window = OpenLogin();
        LogIn(*window, c.user, "demo1234");
        // A reply that cannot be trusted or read shows exactly one message numbered 100, with the
        // text exactly as given, surrounding blanks included.
        ASSERT_EQ(demo.ui.Messages().size(), 1u);
        EXPECT_EQ(demo.ui.Last().number, 100);
        EXPECT_EQ(demo.ui.Last().text, c.text);
        // The login request was the last one sent, so the flow stopped on its reply. No login
        // field reached the session, because the terminal ID is still empty.
        EXPECT_EQ(Codes().back(), "001");
        EXPECT_TRUE(ctx.session.TerminalId.empty());
        EXPECT_EQ(consoleOpens, 0);
        EXPECT_TRUE(demo.platform.exits.empty());
    }
}

TEST_F(SessionTest, ForgottenPassword) {
    ctx.config.ConfigTypePP = "1";
    auto window = OpenLogin();
    ASSERT_TRUE(window->lblLupaPasswd->isVisible());
    QTest::mouseClick(window->lblLupaPasswd, Qt::LeftButton);
    // Forgot-password mode hides the login fields and buttons, shows the phone and e-mail fields
    // and relabels the register button.
    EXPECT_EQ(window->CurrentMode(), TF_LoginUSER::Mode::ForgotPassword);
    EXPECT_FALSE(window->txtUserID->isVisible());
    EXPECT_FALSE(window->buOK->isVisible());
    EXPECT_FALSE(window->buSeting->isVisible());
    EXPECT_TRUE(window->txtNoHp->isVisible());
    EXPECT_EQ(window->Label11->text(), "E-mail*");
    EXPECT_EQ(window->btndaftar->text(), "GANTI PASSWORD");
    // The relabelled button starts where OK does and is twice its width.
    EXPECT_EQ(window->btndaftar->x(), window->buOK->x());
    EXPECT_EQ(window->btndaftar->width(), 2 * window->buOK->width());

    Type(window->txtNoHp, "081234567890");
    Type(window->txtEmail, "Agen@Demo.Test");
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    const std::vector<TIsoAJN> sent = RequestsOf("618");
    ASSERT_EQ(sent.size(), 1u);
    // The e-mail is sent lower-cased: 14 characters padded with 36 blanks to the field's 50.
    EXPECT_EQ(sent[0].GetBit(48),
              "003081234567890        agen@demo.test" + std::string(36, ' ') + "1");
    EXPECT_EQ(demo.ui.Last().text, "PASSWORD BARU TELAH DIKIRIM KE NO HANDPHONE 081234567890");
    // A password sent out restarts the program once.
    EXPECT_EQ(demo.platform.restarts, 1);

    // A number the host does not know: its text, no restart.
    Type(window->txtNoHp, "0812");
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "NO HANDPHONE TIDAK TERDAFTAR");
    EXPECT_EQ(demo.platform.restarts, 1);
}

// The index of the item that ends with the code.
int IndexOf(QComboBox* box, const QString& code) {
    // The search starts at item 1, so item 0 is never chosen. No match gives -1, which clears the
    // combo's selection.
    for (int i = 1; i < box->count(); ++i)
        if (box->itemText(i).endsWith(code)) return i;
    return -1;
}

TEST_F(SessionTest, LocationStepsBeforeTheConsole) {
    // Port 0 lets the catalogue server take any free port, which is then written into the
    // catalogue entry's endpoint.
    sim::CatalogueServer web(SourcePath("sim/data/catalogue"));
    ASSERT_TRUE(web.Listen(0));
    ctx.channelState.ServiceEndpoint[kCatalogueEntry] =
        "127.0.0.1:" + std::to_string(web.Port()) + ":5";

    // The operator of another payment point: the lookup moves the counter there first.
    auto window = OpenLogin();
    LogIn(*window, "loket", "loket123");
    EXPECT_EQ(Codes(), (CodeList{"629", "503", "505", "001", "626", "611"}));
    // The lookup moved the counter's stored ID to the operator's payment point before asking for
    // its location.
    EXPECT_EQ(ctx.config.IdPP, "QAL0002");
    EXPECT_EQ(demo.ui.Last().text, "MOHON UNTUK MELENGKAPI DATA LOKASI PAYMENT POINT ANDA.");
    EXPECT_EQ(window->CurrentMode(), TF_LoginUSER::Mode::Location1);
    EXPECT_EQ(window->lblCaption->text(), "INPUT DATA LOKASI PP :");
    EXPECT_FALSE(window->txtUserID->isVisible());
    EXPECT_FALSE(window->Label1->isVisible());
    EXPECT_FALSE(window->lblLupaPasswd->isVisible());
    EXPECT_TRUE(window->cbxDesa->isVisible());
    EXPECT_EQ(consoleOpens, 0);

    window->cbxProvinsi->setCurrentIndex(IndexOf(window->cbxProvinsi, "-12"));
    window->cbxkabupaten->setCurrentIndex(IndexOf(window->cbxkabupaten, "1273"));
    window->cbxKecamatan->setCurrentIndex(IndexOf(window->cbxKecamatan, "127302"));
    window->cbxDesa->setCurrentIndex(IndexOf(window->cbxDesa, "1273021001"));
    // A code missing from the catalogue would leave the village unselected, so the test stops here
    // instead of sending an empty location.
    ASSERT_GT(window->cbxDesa->currentIndex(), 0);
    QTest::mouseClick(window->buOK, Qt::LeftButton);
    EXPECT_EQ(window->CurrentMode(), TF_LoginUSER::Mode::Location2);
    EXPECT_EQ(window->lblProvinsi->text(), "ALAMAT LOKET");
    EXPECT_TRUE(window->txtAlamat->isVisible());
    EXPECT_FALSE(window->cbxProvinsi->isVisible());

    QTest::keyClicks(window->txtAlamat, "JL. ASIA A");
    QTest::mouseClick(window->buOK, Qt::LeftButton);
    // "JL. ASIA A" is refused with this text, and no new location request goes out beyond the
    // login's own 611.
    EXPECT_EQ(demo.ui.Last().text, " LOKASI PAYMENT POINT HARUS DIISI DENGAN LENGKAP.");
    EXPECT_EQ(RequestsOf("611").size(), 1u);

    // Typing continues the same address to "JL. ASIA AFRIKA 8". Enter adds a line feed before
    // "BANDUNG", and that line feed is sent as a blank.
    QTest::keyClicks(window->txtAlamat, "FRIKA 8");
    QTest::keyClick(window->txtAlamat, Qt::Key_Return);
    QTest::keyClicks(window->txtAlamat, "BANDUNG");
    QTest::mouseClick(window->buOK, Qt::LeftButton);
    const std::vector<TIsoAJN> sent = RequestsOf("611");
    ASSERT_EQ(sent.size(), 2u);
    // The province code 12 and the regency 1273 are padded to 10, and the district 127302
    // likewise. The village gives its last 8 characters, 73021001, then comes the address.
    EXPECT_EQ(sent[1].GetBit(48),
              "00212        1273      127302    73021001  JL. ASIA AFRIKA 8 BANDUNG");
    EXPECT_EQ(demo.session.Locations().at("QAL0002").address, "JL. ASIA AFRIKA 8 BANDUNG");
    EXPECT_EQ(consoleOpens, 1);
}

TEST_F(SessionTest, KeluarEndsAndTheWindowSystemCannotClose) {
    auto window = OpenLogin();
    // Closing from the window system is refused and the window stays shown. Only Keluar ends the
    // run, with code 0.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(window->buKeluar, Qt::LeftButton);
    EXPECT_EQ(demo.platform.exits, std::vector<int>{0});
}

TEST_F(SessionTest, SettingAndUpdate) {
    auto window = OpenLogin();
    // Clicking the update label opens the updater once.
    QTest::mouseClick(window->Label1, Qt::LeftButton);
    EXPECT_EQ(updaterOpens, 1);

    ctx.hooks.openConsole = nullptr;
    // Without a console, the settings button only shows that the menu is not available yet, and
    // the login stays open.
    QTest::mouseClick(window->buSeting, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "MENU BELUM TERSEDIA");
    EXPECT_TRUE(window->isVisible());

    // The console in its configuration-only form over the hidden login; its exit restarts.
    bool configOnly = false;
    // The hook records whether the console opened in configuration-only form and whether the login
    // was hidden beneath it.
    ctx.hooks.openConsole = [&](QWidget* parent) {
        ++consoleOpens;
        configOnly = ctx.session.ConfigOnly && !ctx.session.LoggedIn;
        loginVisibleAtConsole = parent != nullptr && parent->isVisible();
    };
    QTest::mouseClick(window->buSeting, Qt::LeftButton);
    EXPECT_EQ(consoleOpens, 1);
    EXPECT_TRUE(configOnly);
    EXPECT_FALSE(loginVisibleAtConsole);
    // Opening the configuration-only console sends nothing to the host.
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace tago::test

namespace tago::test {
namespace {

// Each case sets the partner, the stored payment point ID and the stored referral, then checks the
// window's labels, links and shown referral. The registration labels are checked only where the
// register button shows. An empty referral shows the partner's own code, and a stored one is shown
// lower-cased.
TEST(LoginLooks, PartnersLabelsLinksAndReferral) {
    const struct {
        const char* caId;
        const char* idPP;
        const char* referral;
        const char* userLabel;
        bool forgotLink;
        bool register_;
        bool update;
        const char* shownReferral;
        const char* emailLabel;
        const char* codeLabel;
    } cases[] = {
        {"QAL", "QAL0001", "", "User ID/\n\rNo Handphone", true, false, true, "qal1870", "E-mail*",
         "ID Mitra"},
        {"QAL", "", "QAL5555", "User ID/\n\rNo Handphone", false, true, false, "qal5555", "E-mail*",
         "ID Mitra"},
        {"QEK", "XYZ0001", "QAL5555", "No Handphone", false, true, false, "qek0002", "E-Mail",
         "Kode Referal\n(Opsional)"},
        {"QBM", "QBM0001", "", "No Handphone", true, false, true, "qbm0002", "E-Mail",
         "Kode Referal\n(Opsional)"},
        {"QDP", "QDP0001", "", "User ID/\n\rNo Handphone", false, false, true, "", "E-mail*",
         "ID Mitra"},
        {"QRN", "QRN0001", "X1", "&Kode Petugas", false, false, true, "x1", "E-mail*", "ID Mitra"},
        // A stored code longer than the field's ten typed characters is shown whole.
        {"QAL", "QAL0001", "QAL0000012345", "User ID/\n\rNo Handphone", true, false, true,
         "qal0000012345", "E-mail*", "ID Mitra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caId) + " " + c.idPP);
        // A fresh context and window for each case, so no setting carries over.
        TestContext t;
        t.ctx().config.CaId = c.caId;
        t.ctx().config.IdPP = c.idPP;
        t.ctx().config.ConfigReferral = c.referral;
        TF_LoginUSER window(t.ctx());
        EXPECT_EQ(window.lblUserID->text().toStdString(), c.userLabel);
        EXPECT_EQ(window.lblLupaPasswd->isVisibleTo(&window), c.forgotLink);
        EXPECT_EQ(window.btndaftar->isVisibleTo(&window), c.register_);
        EXPECT_EQ(window.Label1->isVisibleTo(&window), c.update);
        EXPECT_EQ(window.txtIDMitra->text().toStdString(), c.shownReferral);
        EXPECT_FALSE(window.lblDebug->isVisibleTo(&window));
        // The notice the console shows the partner's second kind of payment point.
        EXPECT_EQ(t.ctx().console.PartnerLowBalanceNotice, kPartnerLowBalanceNotice);
        // The e-mail and code labels are set only once the registration form is opened.
        if (c.register_) {
            window.btndaftarClick();
            EXPECT_EQ(window.Label11->text().toStdString(), c.emailLabel);
            EXPECT_EQ(window.Label12->text().toStdString(), c.codeLabel);
        }
    }
}

TEST(LoginLooks, DebugModeShowsItselfAndFillsTheRegistration) {
    // The second argument turns debug mode on. The debug label shows, and the registration form
    // opens already filled with a name and a phone of at least 9 characters.
    TestContext t(DemoSite(), true);
    t.ctx().config.CaId = "QAL";
    TF_LoginUSER window(t.ctx());
    EXPECT_TRUE(window.lblDebug->isVisibleTo(&window));
    window.btndaftarClick();
    EXPECT_FALSE(window.txtNama->text().isEmpty());
    EXPECT_GE(window.txtNoHp->text().size(), 9);
}

TEST(LoginLooks, EnterMovesThroughTheFields) {
    TestContext t;
    t.ctx().config.CaId = "QAL";
    t.ctx().config.IdPP = "QAL0001";
    TF_LoginUSER window(t.ctx());
    window.show();
    // The window must be active before focus checks mean anything.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.txtUserID->setFocus();
    // Enter in the operator code field moves to the password.
    Enter(window.txtUserID);
    EXPECT_TRUE(window.txtPasswordID->hasFocus());

    // Forgot-password mode puts focus on the phone field, and Enter there moves to the button.
    window.lblLupaPasswdClick();
    EXPECT_TRUE(window.txtNoHp->hasFocus());
    Enter(window.txtNoHp);
    EXPECT_TRUE(window.btndaftar->hasFocus());
}

}  // namespace
}  // namespace tago::test
