/*
 * Shows a web page in a modal dialog built on QWebEngineView. An application-wide event filter
 * catches left presses inside the view and asks the page by JavaScript for the element at that
 * point. The element's normalised HTML is compared with the agree and decline buttons. loadStarted
 * and loadFinished keep loaded_ and failed_, which decide whether "&TUTUP" may leave a terms page.
 * closing_ gates closeEvent and reject, so only the button or a page choice closes the window.
 */
#include "session/web_browser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineView>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "platform/platform.h"
#include "web/ui/show_html.h"

namespace tago {
namespace {

// Only ASCII letters and digits count; a '-' or '_' ends a tag name.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// Text outside tags is copied unchanged. Inside a tag, name characters are upper-cased until the
// first other character, quotes are dropped, and '>' ends the tag. For example, <button
// id="setuju"> gives "<BUTTON", the space ends the name, "id=" is copied, the quotes vanish and
// "setuju" keeps its case: <BUTTON id=setuju>.
std::string NormaliseElementHtml(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    bool inTag = false;
    bool inName = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (!inTag) {
            out += c;
            if (c == '<') {
                inTag = true;
                inName = true;
                // The slash of a closing tag is copied straight away, so "</button>" still gets
                // its name upper-cased: "</BUTTON>".
                if (i + 1 < html.size() && html[i + 1] == '/') out += html[++i];
            }
            continue;
        }
        if (c == '>') {
            inTag = false;
            out += c;
        } else if (c == '"' || c == '\'') {
            inName = false;
        } else if (inName && IsNameChar(c)) {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        } else {
            inName = false;
            out += c;
        }
    }
    return out;
}

std::string TermsPageAddress(std::string_view bannerServer) {
    const std::string server = Trim(bannerServer);
    if (server.empty()) return {};
    const std::string hostPort = server.find(':') == std::string::npos ? server + ":8080" : server;
    return "http://" + hostPort + "/banner/larisnet/syarat_ketentuan_before_login.html";
}

Tf_WebBrowser::Tf_WebBrowser(AppContext& context, QWidget* parent)
    : QDialog(parent), ctx_(context) {
    setObjectName("Tf_WebBrowser");
    // No border icons: the window is left through its button or the page's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    WebBrowser1 = new QWebEngineView(this);
    page_ = new HostHtmlPage(WebBrowser1);
    WebBrowser1->setPage(page_);
    WebBrowser1->setContextMenuPolicy(Qt::NoContextMenu);
    dxButton1 = new QPushButton("&TUTUP", this);
    dxButton1->setAutoDefault(false);
    connect(dxButton1, &QPushButton::clicked, this, [this] { dxButton1Click(); });
    // Both flags are reset at every load start, so they always describe the latest load.
    connect(WebBrowser1, &QWebEngineView::loadStarted, this, [this] {
        loaded_ = false;
        failed_ = false;
    });
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this](bool ok) {
        loaded_ = ok;
        failed_ = !ok;
    });

    // The ID-PP and MITRA-ID placeholders take the config's values. The application-wide event
    // filter installed next lasts until the destructor removes it.
    pageAddress_ = ReplaceAll(ReplaceAll(ctx_.session.InfoPageUrl, "ID-PP", ctx_.config.IdPP),
                              "MITRA-ID", ctx_.config.CaId);
    // Clicks anywhere in the application pass this window first while it exists.
    qApp->installEventFilter(this);
}

// Removing the filter stops the application from sending events to a dialog that no longer exists.
Tf_WebBrowser::~Tf_WebBrowser() {
    qApp->removeEventFilter(this);
}

void Tf_WebBrowser::Navigate(const std::string& address) {
    if (address.empty()) return;
    WebBrowser1->setUrl(QUrl(ToQString(address)));
}

void Tf_WebBrowser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The view takes all but the bottom 75 pixels. With a height of 600, the view is 525 high,
    // bottom() is 524, and the button's top is at 535, 20 pixels from the view's right edge.
    WebBrowser1->setGeometry(0, 0, width(), std::max(height() - 75, 0));
    dxButton1->move(WebBrowser1->width() - dxButton1->width() - 20,
                    WebBrowser1->geometry().bottom() + 1 + 10);
    // pageAddress_ is loaded at every show. Navigate ignores an empty address and leaves the
    // current page in place.
    Navigate(pageAddress_);
}

// The view draws its page in child widgets, so presses arrive at descendants. The walk climbs
// parent widgets until it reaches the view.
bool Tf_WebBrowser::InsideBrowser(QObject* object) const {
    for (auto* widget = qobject_cast<QWidget*>(object); widget != nullptr;
         widget = widget->parentWidget())
        if (widget == WebBrowser1) return true;
    return false;
}

// Only right-button events are consumed. Everything else passes on, so the page still receives its
// clicks.
bool Tf_WebBrowser::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    if (!InsideBrowser(watched)) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The page shows no context menu.
    if (mouse->button() == Qt::RightButton) return true;
    // Recognition runs only on a left press; releases and double clicks pass untouched.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        auto* widget = static_cast<QWidget*>(watched);
        ClickedAt(widget->mapTo(WebBrowser1, mouse->position().toPoint()));
    }
    return false;
}

void Tf_WebBrowser::ClickedAt(const QPoint& point) {
    // elementFromPoint takes page coordinates, so view pixels are divided by the zoom. At zoom
    // 1.5, the point (300,150) becomes (200,100). A zoom of zero or less counts as 1.
    const double zoom = WebBrowser1->zoomFactor() > 0 ? WebBrowser1->zoomFactor() : 1.0;
    const QString script = QString(
                               "(function(){var e=document.elementFromPoint(%1,%2);"
                               "return e?e.outerHTML:'';})()")
                               .arg(point.x() / zoom)
                               .arg(point.y() / zoom);
    // The script answers later, and the QPointer lets the callback see that the dialog has been
    // destroyed in the meantime.
    QPointer<Tf_WebBrowser> self(this);
    page_->runJavaScript(script, [self](const QVariant& result) {
        if (!self) return;
        // Answers that are not strings are logged and ignored.
        if (!result.isValid() || result.typeId() != QMetaType::QString) {
            self->ctx_.log.WriteDebugLog("1234548 elemen halaman tidak terbaca");
            return;
        }
        self->JudgeClickedElement(FromQString(result.toString()));
    });
}

// Only an exact match after normalisation counts; clicks anywhere else on the page are ignored.
// Declining exits the program. Agreeing records Agreed and accepts, with closing_ set for
// closeEvent.
void Tf_WebBrowser::JudgeClickedElement(const std::string& outerHtml) {
    const std::string html = NormaliseElementHtml(outerHtml);
    if (html == kDeclineButtonHtml) {
        outcome_ = Outcome::Declined;
        ctx_.platform.ExitProgram(0);
    } else if (html == kAgreeButtonHtml) {
        outcome_ = Outcome::Agreed;
    } else {
        return;
    }
    closing_ = true;
    accept();
}

// With tag 2, the button only shows a message while the page is loading or loaded. Otherwise it
// sets closing_ first so that the overridden reject passes.
void Tf_WebBrowser::dxButton1Click() {
    // A terms page that never came cannot be agreed to: the window may then be left.
    if (tag_ == 2 && !failed_) {
        ShowOperatorMessage(ctx_.ui, "U03:I-TR", 100,
                            "SILAHKAN SCROLL KEBAWAH UNTUK MELAKUKAN\rPERSETUJUAN SYARAT DAN "
                            "KETENTUAN TERLEBIH DAHULU");
        return;
    }
    closing_ = true;
    reject();
}

void Tf_WebBrowser::closeEvent(QCloseEvent* event) {
    // Closing through the window system is ignored unless one of the closing paths has set
    // closing_.
    if (!closing_) event->ignore();
}

void Tf_WebBrowser::reject() {
    // Escape does not leave the window; only its button and the page's buttons do.
    if (closing_) QDialog::reject();
}

}  // namespace tago
