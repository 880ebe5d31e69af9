// Host-supplied HTML in the embedded browser.
#pragma once

#include <string>

#include <QWebEnginePage>

class QWebEngineView;

namespace tago {

// A page for HTML that comes from the host: it may follow links to http and https pages only,
// and its scripts reach no local file, no clipboard and open no windows.
class HostHtmlPage : public QWebEnginePage {
    Q_OBJECT
  public:
    explicit HostHtmlPage(QObject* parent = nullptr);

    // The next load is our own HTML, not a navigation by the page.
    void ExpectOwnContent() { ownContentPending_ = true; }
    int RefusedNavigations() const { return refused_; }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    bool ownContentPending_ = false;
    int refused_ = 0;
};

// Shows html (Windows-1252 text) in browser, giving it a HostHtmlPage first when it has none.
void ShowHtml(QWebEngineView* browser, const std::string& html);

}  // namespace tago
