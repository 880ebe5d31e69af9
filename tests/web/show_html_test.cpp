/*
 * Loads host-provided HTML through ShowHtml into a real web view and uses the page title as a
 * signal from the page's scripts. The inline script's synchronous read of a local file must throw,
 * which sets the title to "terhalang". A script navigation to a file URL must be counted as
 * refused, and the page must stay where it is. A navigation to an http page on the demo catalogue
 * server must then load normally.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "sim/web/catalogue_server.h"
#include "support/fixtures.h"
#include "web/ui/show_html.h"

namespace tago {
namespace {

// Spins the event loop for up to 60 seconds, since loading a page and running its script happen
// asynchronously.
bool WaitForTitle(QWebEngineView& view, const QString& title) {
    return QTest::qWaitFor([&] { return view.title() == title; }, 60000);
}

TEST(ShowHtml, HostHtmlStaysAwayFromLocalFilesAndFollowsOnlyWebLinks) {
    sim::CatalogueServer server(test::SourcePath("sim/data/catalogue"));
    ASSERT_TRUE(server.Listen(0));
    QWebEngineView view;
    view.resize(400, 300);
    ShowHtml(&view,
             "<html><head><title>mulai</title></head><body><p>RUTE: GAMBIR - BANDUNG</p><script>"
             "var r = new XMLHttpRequest();"
             "try { r.open('GET', 'file:///etc/hostname', false); r.send();"
             "      document.title = 'terbaca ' + r.responseText.length; }"
             "catch (e) { document.title = 'terhalang'; }"
             "</script></body></html>");
    ASSERT_TRUE(WaitForTitle(view, "terhalang"));
    // The page installed by ShowHtml must be a HostHtmlPage for its refusal counter to be read.
    auto* page = qobject_cast<HostHtmlPage*>(view.page());
    ASSERT_NE(page, nullptr);

    page->runJavaScript("location.href = 'file:///etc/hostname';");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->RefusedNavigations() == 1; }, 60000));
    // An unchanged title shows the refused navigation left the original page in place.
    EXPECT_EQ(view.title(), "terhalang");

    const QString terms =
        QString("http://127.0.0.1:%1/banner/larisnet/syarat_ketentuan_before_login.html")
            .arg(server.Port());
    page->runJavaScript("location.href = '" + terms + "';");
    EXPECT_TRUE(WaitForTitle(view, "Syarat dan Ketentuan"));
    // The count is still 1, so the web link was followed, not refused.
    EXPECT_EQ(page->RefusedNavigations(), 1);
}

}  // namespace
}  // namespace tago
