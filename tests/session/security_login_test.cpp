// The password policy at login and on the operator's request, and the security screen, against
// the demo host's policy store.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

#include "session/security_login.h"
#include "tests/session/session_fixture.h"

namespace tago::test {
namespace {

// Holds what OnScreen captured from the security screen. The defaults (not shown, schedule -1)
// remain when the screen never appeared.
struct ScreenSeen {
    bool shown = false;
    std::string info;
    bool infoGood = false;
    int schedule = -1;
    bool datePicker = false;
    QDate date;
    std::string autoLogoff;
    std::string user;
};

// Notes what the screen shows, then does what the operator does there (by default: "&Close").
void OnScreen(ScreenSeen* seen, std::function<void(Tf_ManajemenUser*)> operatorActs = {}) {
    // The pointer is copied into the timer's callback, so the caller's ScreenSeen must outlive the
    // screen's showing. The tests keep it as a local across the login or CheckSecurityLogin call.
    WhenShown<Tf_ManajemenUser>([seen, operatorActs](Tf_ManajemenUser* screen) {
        seen->shown = true;
        seen->info = screen->txtInfo->text().toStdString();
        seen->infoGood = screen->InfoIsGood();
        seen->schedule = screen->ScheduleIndex();
        seen->datePicker = screen->dtUserDefined->isVisible();
        seen->date = screen->dtUserDefined->date();
        seen->autoLogoff = screen->txtAutoLogoff->text().toStdString();
        seen->user = screen->txtUsername->text().toStdString();
        if (operatorActs) operatorActs(screen);
        // Close is clicked after the operator's actions in every case. This ends the modal screen
        // so that the call under test can return.
        QTest::mouseClick(screen->buClose, Qt::LeftButton);
    });
}

// Bit 70 "505" selects the policy requests, and only those whose element 48 starts with "set|" are
// changes. Calling rfind at position 0 tests for that prefix.
std::vector<std::string> SetRequests(const SessionTest& t) {
    std::vector<std::string> out;
    for (const std::string& body : t.demo.Received()) {
        TIsoAJN m;
        m.Unpack(body);
        if (m.GetBit(70) == "505" && m.GetBit(48).rfind("set|", 0) == 0)
            out.push_back(m.GetBit(48));
    }
    return out;
}

TEST_F(SessionTest, ThePolicyAtLogin) {
    // Each row is one account of the demo policy store. It says whether the security screen
    // appears, its info text, whether the console opens, and any error message expected.
    const struct {
        const char* user;
        const char* password;
        bool screen;
        const char* info;
        bool loggedIn;
        const char* message;
    } cases[] = {
        {"kasir1", "rahasia1", false, "", true, ""},
        {"loket", "loket123", false, "", true, ""},  // status 1500
        {"default", "demo1234", true,
         "Sistem mendeteksi Password Anda masih DEFAULT.\nSilahkan Manajemen Password Anda !",
         false, ""},
        {"expired", "demo1234", true,
         "Sistem mendeteksi Password Anda sudah EXPIRED.\nSilahkan Manajemen Password Anda !",
         false, ""},
        {"atur", "demo1234", true, "", false, ""},
        {"ditolak", "demo1234", false, "", false, "Unknown error !"},
    };
    // Each case starts from a clean state: messages, exits, the console counter, the session and
    // the payment point are all reset before a new login window opens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        demo.ui.Clear();
        demo.platform.exits.clear();
        consoleOpens = 0;
        ctx.session = SessionState{};
        ctx.config.IdPP = "QAL0001";
        ScreenSeen seen;
        // The watcher must be armed before the login, because the screen is opened modally from
        // inside LogIn.
        if (c.screen) OnScreen(&seen);
        auto window = OpenLogin();
        // Both payment points' locations are known: the login opens the console or ends.
        demo.session.SetLocation(
            "QAL0002", sim::DemoLocation{"12", "1273", "127302", "73021001", "JL. SUKAJADI 5"});
        LogIn(*window, c.user, c.password);
        EXPECT_EQ(seen.shown, c.screen);
        EXPECT_EQ(seen.info, c.info);
        EXPECT_EQ(consoleOpens, c.loggedIn ? 1 : 0);
        // Refused or left unchanged: the application ends (after the console when logged in).
        EXPECT_EQ(demo.platform.exits, std::vector<int>{0});
        // An empty message means the case checks no error text. A refusal shows as U09:I-RR with
        // number 0.
        if (*c.message) {
            ASSERT_FALSE(demo.ui.Messages().empty());
            EXPECT_EQ(demo.ui.Last().code, "U09:I-RR");
            EXPECT_EQ(demo.ui.Last().number, 0);
            EXPECT_EQ(demo.ui.Last().text, c.message);
        }
    }
}

// Schedule index 2 shows the date picker, set from the policy to 17 June 2024. The 15-minute idle
// lock is both displayed and copied into the session. Closing without a change counts as a
// failure.
TEST_F(SessionTest, TheScreenShowsThePolicy) {
    ctx.session.UserId = "atur";
    ctx.session.Password = "demo1234";
    ScreenSeen seen;
    OnScreen(&seen);
    EXPECT_EQ(CheckSecurityLogin(ctx, "atur", "demo1234", false), kSecurityFailed);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.user, "atur");
    EXPECT_EQ(seen.schedule, 2);
    EXPECT_TRUE(seen.datePicker);
    EXPECT_EQ(seen.date, QDate(2024, 6, 17));
    EXPECT_EQ(seen.autoLogoff, "15");
    EXPECT_EQ(ctx.session.AutoLogoffMinutes, 15);
}

TEST_F(SessionTest, NothingToDoUnlessAsked) {
    // kasir2: status 1 with an idle lock of 10 minutes.
    ctx.session.UserId = "kasir2";
    ctx.session.Password = "rahasia2";
    // When the operator has not asked (last argument false), an account in good standing gets no
    // screen, yet its idle lock is still applied.
    EXPECT_EQ(CheckSecurityLogin(ctx, "kasir2", "rahasia2", false), kSecurityNothingToDo);
    EXPECT_EQ(ctx.session.AutoLogoffMinutes, 10);

    ScreenSeen seen;
    OnScreen(&seen);
    // When asked for, the screen shows even for this account, without the date picker for its
    // schedule. Closing it gives a failure and no restart.
    EXPECT_EQ(CheckSecurityLogin(ctx, "kasir2", "rahasia2", true), kSecurityFailed);
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.datePicker);
    EXPECT_TRUE(demo.platform.restarts == 0);
}

TEST_F(SessionTest, NoAnswerIsAFailure) {
    ctx.session.UserId = "kasir1";
    ctx.session.Password = "rahasia1";
    // The host closes the connection without replying. This is reported like a refusal, as
    // "Unknown error !".
    demo.host->SetFault(sim::Fault::CloseWithoutReply);
    EXPECT_EQ(CheckSecurityLogin(ctx, "kasir1", "rahasia1", true), kSecurityFailed);
    EXPECT_EQ(demo.ui.Last().code, "U09:I-RR");
    EXPECT_EQ(demo.ui.Last().text, "Unknown error !");
}

TEST_F(SessionTest, ARepetitionThatDiffersSendsNothing) {
    ctx.session.UserId = "default";
    ctx.session.Password = "demo1234";
    ScreenSeen seen;
    std::string info;
    // A confirmation that differs by one character is caught on the screen itself. The info text
    // starts with "0::" and no set request reaches the host.
    OnScreen(&seen, [&info](Tf_ManajemenUser* screen) {
        Type(screen->txtOldPassword, "demo1234");
        Type(screen->txtNewPassword, "baru12345");
        Type(screen->txtConfirmPassword, "baru12346");
        QTest::mouseClick(screen->buUbah, Qt::LeftButton);
        info = screen->txtInfo->text().toStdString();
    });
    EXPECT_EQ(CheckSecurityLogin(ctx, "default", "demo1234", false), kSecurityFailed);
    EXPECT_EQ(info, "0::Input Password Baru tidak sesuai !");
    EXPECT_TRUE(SetRequests(*this).empty());
    EXPECT_EQ(demo.platform.restarts, 0);
}

TEST_F(SessionTest, AChangeIsSentInLowerCaseAndRestarts) {
    ctx.session.UserId = "default";
    ctx.session.Password = "demo1234";
    ScreenSeen seen;
    std::string info;
    bool good = false;
    bool applyEnabled = true;
    // Passwords typed in upper case are lowered before they are compared and sent. So "BARU12345"
    // and "Baru12345" match, and the field shows baru12345 afterwards.
    OnScreen(&seen, [&](Tf_ManajemenUser* screen) {
        Type(screen->txtOldPassword, "DEMO1234");
        Type(screen->txtNewPassword, "BARU12345");
        Type(screen->txtConfirmPassword, "Baru12345");
        QTest::mouseClick(screen->buUbah, Qt::LeftButton);
        info = screen->txtInfo->text().toStdString();
        good = screen->InfoIsGood();
        applyEnabled = screen->buUbah->isEnabled();
        EXPECT_EQ(screen->txtNewPassword->text(), "baru12345");
    });
    EXPECT_EQ(CheckSecurityLogin(ctx, "default", "demo1234", false), kSecurityRestarting);
    // The set request lists the user, the old password and the new password, then the policy
    // values (here 0, 20240617 and 5), each followed by a bar.
    EXPECT_EQ(SetRequests(*this),
              std::vector<std::string>{"set|default|demo1234|baru12345|0|20240617|5|"});
    // A "1::" prefix goes with InfoIsGood, and the apply button is disabled after the success.
    EXPECT_EQ(info, "1::Update Manajemen Security Login Berhasil !");
    EXPECT_TRUE(good);
    EXPECT_FALSE(applyEnabled);
    // After the success notice the application restarts once, and the host's account holds the new
    // password.
    EXPECT_EQ(demo.ui.Last().code, "F26:W-TR");
    EXPECT_EQ(demo.ui.Last().text,
              "Proses Update Manajemen Security Login Berhasil\r\nAplikasi Akan di Restart Ulang.");
    EXPECT_EQ(demo.platform.restarts, 1);
    EXPECT_EQ(demo.session.Account("QAL0001", "default")->password, "baru12345");
}

TEST_F(SessionTest, TerminateEndsTheApplication) {
    ctx.session.UserId = "terminate";
    ctx.session.Password = "demo1234";
    std::string info;
    ScreenSeen seen;
    OnScreen(&seen, [&](Tf_ManajemenUser* screen) {
        Type(screen->txtOldPassword, "demo1234");
        Type(screen->txtNewPassword, "baru12345");
        Type(screen->txtConfirmPassword, "baru12345");
        QTest::mouseClick(screen->buUbah, Qt::LeftButton);
        info = screen->txtInfo->text().toStdString();
    });
    // For this account the host rejects the change. The screen shows the "0::" failure, the
    // application exits with code 0, and a session-terminate notice appears.
    EXPECT_EQ(CheckSecurityLogin(ctx, "terminate", "demo1234", false), kSecurityFailed);
    EXPECT_EQ(info, "0::Gagal Update Manajemen Security Login !");
    ASSERT_FALSE(demo.platform.exits.empty());
    EXPECT_EQ(demo.platform.exits.front(), 0);
    bool shown = false;
    // The notice is searched for among all messages, because it need not be the last one.
    for (const OperatorMessage& m : demo.ui.Messages())
        shown =
            shown || (m.code == "U09:I-TR" &&
                      m.text == "PASSWORD TIDAK MEMENUHI KETENTUAN KEAMANAN.\r\nSESSION TERMINATE");
    EXPECT_TRUE(shown);
    EXPECT_EQ(demo.platform.restarts, 0);
}

}  // namespace
}  // namespace tago::test
