// Agent registration from the login window: the terms page in the embedded browser, clicked on
// its real buttons, then the registration and device requests against the demo host.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "core/config_store.h"
#include "session/web_browser.h"
#include "sim/web/catalogue_server.h"
#include "support/fixtures.h"
#include "tests/session/session_fixture.h"

namespace tago::test {
namespace {

// Runs the login tests with a local web server serving the terms page, and with the counter's
// partner ID and referral cleared so that the login window offers registration.
class RegistrationTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Port 0 lets the system pick a free port, which OpenRegistration reads back through
        // Port(). A failed Listen stops the test here.
        ASSERT_TRUE(web.Listen(0));
        // A counter not yet registered at this partner.
        ctx.config.IdPP = "";
        ctx.config.ConfigReferral = "";
    }

    // Opens the login window and points its terms page at the local server. The address is built
    // from the port the server chose.
    std::unique_ptr<TF_LoginUSER> OpenRegistration() {
        auto window = OpenLogin();
        window->SetTermsPageAddress("http://127.0.0.1:" + std::to_string(web.Port()) +
                                    "/banner/larisnet/syarat_ketentuan_before_login.html");
        return window;
    }

    // Serves the pages under sim/data/catalogue of the source tree. As a fixture member it keeps
    // listening for the whole test.
    sim::CatalogueServer web{SourcePath("sim/data/catalogue")};
};

// Clicks the page's element with this id where it shows, as the operator's mouse would.
void ClickElement(Tf_WebBrowser* browser, const QString& id, bool rightButton = false) {
    // The element's centre comes from JavaScript run in the page, and the result arrives later
    // through the callback. If the result is not two numbers, the centre stays at (0,0).
    QWebEngineView* view = browser->WebBrowser1;
    QPoint centre;
    bool done = false;
    view->page()->runJavaScript(
        "(function(){var r=document.getElementById('" + id +
            "').getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()",
        [&](const QVariant& result) {
            const QVariantList xy = result.toList();
            if (xy.size() == 2) centre = QPoint(xy[0].toInt(), xy[1].toInt());
            done = true;
        });
    // Spins the event loop until the callback has run, for at most 60 seconds. A failed ASSERT
    // here returns only from this helper, not from the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    // Input goes to the view's focus proxy when it has one, so the view coordinates are mapped
    // into that widget before the click.
    QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view;
    QTest::mouseClick(target, rightButton ? Qt::RightButton : Qt::LeftButton, {},
                      target->mapFrom(view, centre));
}

// Passed to WhenShown as its readiness check, so clicks on the page wait until the page has
// loaded.
bool PageReady(Tf_WebBrowser* browser) {
    return browser->PageLoaded();
}

TEST_F(RegistrationTest, AgreeingRegistersTheCounterAndItsDevice) {
    // The host hands out a padded lower-case ID, which the counter ends up holding trimmed and
    // upper-case as QAL100777. The first device registration is refused, so the device request is
    // sent twice.
    demo.session.SetNextRegistrationId(" qal100777 ");
    demo.session.RefuseDeviceRegistrations(1);
    auto window = OpenRegistration();
    // Before the first click the window is in login mode, with the partner ID already filled in.
    EXPECT_TRUE(window->btndaftar->isVisible());
    EXPECT_EQ(window->btndaftar->text(), "&Daftar");
    EXPECT_FALSE(window->Label1->isVisible());
    EXPECT_FALSE(window->lblLupaPasswd->isVisible());
    EXPECT_EQ(window->txtIDMitra->text(), "qal1870");

    // The first click only switches to registration mode and rearranges the fields; nothing is
    // sent yet.
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    EXPECT_EQ(window->CurrentMode(), TF_LoginUSER::Mode::Registration);
    EXPECT_EQ(window->btndaftar->text(), "Daftar");
    EXPECT_EQ(window->btndaftar->x(), 203);
    EXPECT_EQ(window->Label12->pos(), QPoint(38, 195));
    EXPECT_EQ(window->txtIDMitra->pos(), QPoint(150, 190));
    EXPECT_EQ(window->Label12->text(), "ID Mitra");
    EXPECT_FALSE(window->txtUserID->isVisible());
    EXPECT_FALSE(window->buOK->isVisible());

    // Too short a name or number: nothing is sent.
    Type(window->txtNama, " ab ");
    Type(window->txtNoHp, "081234567890");
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "NAMA MINIMAL 3 KARAKTER");
    Type(window->txtNama, "ANI");
    Type(window->txtNoHp, "08123456");
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "NO HP MINIMAL 9 KARAKTER");
    EXPECT_TRUE(demo.Received().empty());

    Type(window->txtNoHp, "081234567890");
    bool stayedAfterTutup = false;
    bool stayedAfterRightClick = false;
    // While the terms browser shows modally, Tutup and a right click on setuju must both leave it
    // open. Only the left click on setuju counts as agreeing.
    WhenShown<Tf_WebBrowser>(
        [&](Tf_WebBrowser* browser) {
            QTest::mouseClick(browser->dxButton1, Qt::LeftButton);
            stayedAfterTutup = browser->isVisible();
            ClickElement(browser, "setuju", true);
            // Gives the right click time to be handled before the browser's visibility is read.
            QTest::qWait(50);
            stayedAfterRightClick = browser->isVisible();
            ClickElement(browser, "setuju");
        },
        PageReady);
    Enter(window->txtIDMitra);
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);

    EXPECT_TRUE(stayedAfterTutup);
    EXPECT_TRUE(stayedAfterRightClick);
    const std::vector<OperatorMessage>& m = demo.ui.Messages();
    // The third message, after the two length rejections, asks the operator to scroll down and
    // agree to the terms first.
    ASSERT_GE(m.size(), 4u);
    EXPECT_EQ(m[2].code, "U03:I-TR");
    EXPECT_EQ(m[2].text,
              "SILAHKAN SCROLL KEBAWAH UNTUK MELAKUKAN\rPERSETUJUAN SYARAT DAN KETENTUAN "
              "TERLEBIH DAHULU");

    // One registration request (618) is sent, then the device request (613) twice, because the
    // host refused the first one.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"618", "613", "613"}));
    const std::vector<TIsoAJN> sent = Requests();
    // Element 48 has fixed widths: a 3-character prefix, the name padded to 30, the number to 20,
    // the e-mail to 40 (empty here), then two 10-character IDs, 113 characters in all.
    EXPECT_EQ(sent[0].GetBit(48), "001ANI" + std::string(27, ' ') + "081234567890" +
                                      std::string(8 + 40, ' ') + "QAL1870   QAL1870   ");
    // The device key of the new ID: MD5 of "QAL" "QAL100777" "1A2B3C4D" and the site's suffix.
    EXPECT_EQ(sent[1].GetBit(48), "001CE9F14CA23BB81FE7A6765A591C45266");
    // The retried device request carries the same key.
    EXPECT_EQ(sent[2].GetBit(48), sent[1].GetBit(48));
    // Element 42 carries the new ID padded, so it is trimmed before the comparison.
    EXPECT_EQ(Trim(sent[1].GetBit(42)), "QAL100777");
    EXPECT_EQ(ctx.startup.DeviceKey, "CE9F14CA23BB81FE7A6765A591C45266");
    EXPECT_EQ(ctx.config.IdPP, "QAL100777");
    ClientConfig stored;
    // The new ID is also written to the config store, not only kept in memory.
    ASSERT_TRUE(ctx.store.LoadConfig(stored));
    EXPECT_EQ(stored.IdPP, "QAL100777");
    EXPECT_EQ(m.back().text, "REGISTRASI BERHASIL.\r\nID PAYMENT POINT ANDA : QAL100777");
    // A successful registration restarts the application once.
    EXPECT_EQ(demo.platform.restarts, 1);
    EXPECT_TRUE(demo.session.DeviceKnown("QAL100777", "CE9F14CA23BB81FE7A6765A591C45266"));
}

TEST_F(RegistrationTest, LongEntriesStillMake113Characters) {
    auto window = OpenRegistration();
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    // Each entry is longer than its field: the name has 35 characters for 30, the number 21 for
    // 20, the e-mail 42, and the partner ID 11 for 10.
    Type(window->txtNama, "abcdefghijklmnopqrstuvwxyzabcdEXTRA");
    Type(window->txtNoHp, "123456789012345678901");
    Type(window->txtEmail, "nama.panjang.sekali@contoh-domain.co.id.xx");
    Type(window->txtIDMitra, "mitra12345x");
    WhenShown<Tf_WebBrowser>([](Tf_WebBrowser* browser) { ClickElement(browser, "setuju"); },
                             PageReady);
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    const std::vector<TIsoAJN> sent = RequestsOf("618");
    ASSERT_EQ(sent.size(), 1u);
    // Each entry stops at its field's length; the e-mail field takes 37, the data 40.
    EXPECT_EQ(sent[0].GetBit(48),
              "001ABCDEFGHIJKLMNOPQRSTUVWXYZABCD12345678901234567890nama.panjang.sekali@contoh-"
              "domain.co.   MITRA12345QAL1870   ");
    // The sum is 3 + 30 + 20 + 40 + 10 + 10 = 113. The name and partner ID are upper-cased while
    // the e-mail keeps its case. The last ID stays QAL1870 even though the partner-ID field was
    // retyped.
    EXPECT_EQ(sent[0].GetBit(48).size(), 113u);
    // No refusal is set up in this test, so a single device request is enough.
    EXPECT_EQ(RequestsOf("613").size(), 1u);
}

// Declining the terms ends the application with exit code 0 before any request is sent, and the
// counter stays unregistered.
TEST_F(RegistrationTest, DecliningEndsWithoutSending) {
    auto window = OpenRegistration();
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    Type(window->txtNama, "ani");
    Type(window->txtNoHp, "081234567890");
    WhenShown<Tf_WebBrowser>([](Tf_WebBrowser* browser) { ClickElement(browser, "tdk_setuju"); },
                             PageReady);
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    EXPECT_EQ(demo.platform.exits, std::vector<int>{0});
    EXPECT_TRUE(demo.Received().empty());
    EXPECT_EQ(ctx.config.IdPP, "");
}

// With an empty terms address the page cannot be shown. The operator is told to try again, nothing
// is sent, and the window stays in registration mode.
TEST_F(RegistrationTest, ARefusalKeepsTheRegistrationMode) {
    auto window = OpenRegistration();
    window->SetTermsPageAddress("");
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    Type(window->txtNama, "ani");
    Type(window->txtNoHp, "081234567890");
    QTest::mouseClick(window->btndaftar, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text,
              "HALAMAN SYARAT DAN KETENTUAN TIDAK DAPAT DITAMPILKAN.\rSILAHKAN COBA KEMBALI.");
    EXPECT_TRUE(demo.Received().empty());
    EXPECT_EQ(window->CurrentMode(), TF_LoginUSER::Mode::Registration);
}

}  // namespace
}  // namespace tago::test
