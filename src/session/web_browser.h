// The web page window Tf_WebBrowser: the terms page before a registration, and the console's
// information page. On the terms page a click on one of its two buttons is recognised by the
// clicked element's HTML: agreeing closes the window, declining ends the application.
#pragma once

#include <string>
#include <string_view>

#include <QDialog>

class QPushButton;
class QWebEngineView;

namespace tago {

class AppContext;
class HostHtmlPage;

inline constexpr std::string_view kAgreeButtonHtml =
    "<BUTTON id=setuju class=myButton>Ya, Saya Setuju</BUTTON>";
inline constexpr std::string_view kDeclineButtonHtml =
    "<BUTTON id=tdk_setuju class=myButton>Tidak, Tutup Aplikasi</BUTTON>";

// An element's HTML in the form the terms page was written in: tag names in upper case and
// attribute values without quotes ("<button id=\"setuju\">" reads "<BUTTON id=setuju>").
std::string NormaliseElementHtml(std::string_view html);

// The terms page of the banner server named by the site profile ([session] banner_server,
// "host" or "host:port", port 8080 when not given); empty when the profile names none.
std::string TermsPageAddress(std::string_view bannerServer);

class Tf_WebBrowser : public QDialog {
    Q_OBJECT
  public:
    // The page address is the session's information page with its identifiers filled in.
    explicit Tf_WebBrowser(AppContext& context, QWidget* parent = nullptr);
    ~Tf_WebBrowser() override;

    enum class Outcome { Open, Agreed, Declined };

    void Navigate(const std::string& address);
    // Tag 2 marks the terms use: "&TUTUP" then only asks the operator to scroll to the buttons.
    void SetButtonTag(int tag) { tag_ = tag; }
    void dxButton1Click();
    // Recognises a press at a point of the page (in the view's pixels) by the element's HTML.
    void ClickedAt(const QPoint& point);
    // The element's HTML as the page gave it; exposed for the click recogniser.
    void JudgeClickedElement(const std::string& outerHtml);

    const std::string& PageAddress() const { return pageAddress_; }
    Outcome Result() const { return outcome_; }
    bool PageLoaded() const { return loaded_; }
    bool PageFailed() const { return failed_; }

    QWebEngineView* WebBrowser1 = nullptr;
    QPushButton* dxButton1 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    bool InsideBrowser(QObject* object) const;

    AppContext& ctx_;
    HostHtmlPage* page_ = nullptr;
    std::string pageAddress_;
    Outcome outcome_ = Outcome::Open;
    int tag_ = 0;
    bool loaded_ = false;
    bool failed_ = false;
    bool closing_ = false;
};

}  // namespace tago
