/*
 * Gives the embedded browser a page for HTML the host supplies. The constructor turns off file and
 * remote access for local content, script windows, clipboard, plugins and insecure content.
 * ShowHtml installs that page when the view lacks one, then flags the next load as its own before
 * calling setHtml. acceptNavigationRequest lets exactly that one load through and passes http,
 * https and about:blank to the base class; every other request is refused and counted.
 */
#include "web/ui/show_html.h"

#include <QWebEngineSettings>
#include <QWebEngineView>

#include "core/text.h"

namespace tago {

HostHtmlPage::HostHtmlPage(QObject* parent) : QWebEnginePage(parent) {
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
}

bool HostHtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    const QString scheme = url.scheme().toLower();
    // setHtml loads its content as a main-frame data: URL. The flag is cleared on that first use,
    // so any later data: navigation the page starts itself is refused and counted.
    if (ownContentPending_ && scheme == "data" && isMainFrame) {
        ownContentPending_ = false;
        return true;
    }
    if (scheme == "http" || scheme == "https" || url == QUrl("about:blank"))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    ++refused_;
    return false;
}

void ShowHtml(QWebEngineView* browser, const std::string& html) {
    if (browser == nullptr) return;
    auto* page = qobject_cast<HostHtmlPage*>(browser->page());
    if (page == nullptr) {
        page = new HostHtmlPage(browser);
        browser->setPage(page);
    }
    // Set before setHtml so the flag is already up when the navigation check for the new content
    // runs.
    page->ExpectOwnContent();
    page->setHtml(ToQString(html));
}

}  // namespace tago
