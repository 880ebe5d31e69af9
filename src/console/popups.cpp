/*
 * Builds the console's two small modal windows. Tf_PopUpCustom starts as a fixed 300 by 120
 * borderless box; LoadPicture then sizes it around the picture and places it through
 * NoticePlacement. ConsoleWebWindow stacks a web view, whose page is a HostHtmlPage, above a
 * right-aligned close button, and Navigate loads an address only once IsWebAddress accepts it.
 * Both windows close through accept.
 */
#include "console/popups.h"

#include "core/system_helpers.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "core/text.h"
#include "web/ui/show_html.h"

namespace tago {

Tf_PopUpCustom::Tf_PopUpCustom(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName("Tf_PopUpCustom");
    // Borderless, so the title is never painted: assistive tools still read it.
    setWindowTitle("PEMBERITAHUAN");
    imgIklan = new QLabel(this);
    imgIklan->setObjectName("imgIklan");
    imgIklan->setAccessibleName("GAMBAR PEMBERITAHUAN");
    buTutup = new QPushButton("&TUTUP", this);
    buTutup->setObjectName("buTutup");
    connect(buTutup, &QPushButton::clicked, this, &QDialog::accept);
    resize(300, 120);
    imgIklan->setGeometry(4, 4, 292, 72);
    buTutup->setGeometry(110, 84, 80, 28);
}

// For a 400 by 300 window on a 1280 by 1024 screen at the origin: top = (1024 - 300) / 2 + 15 =
// 377, and since 1280 > 1024, left = (1280 - 400 - 215) / 2 + 220 = 552. On a screen 1024 wide or
// less, the window sits flush against the right edge.
QPoint NoticePlacement(const QSize& window, const QRect& screen) {
    int top = (screen.height() - window.height()) / 2 + 15;
    // Reached only when the window is at least two pixels taller than the screen.
    if (top < 15) top = 25;
    const int left = screen.width() > 1024 ? (screen.width() - window.width() - 215) / 2 + 220
                                           : screen.width() - window.width();
    return {screen.x() + left, screen.y() + top};
}

bool Tf_PopUpCustom::LoadPicture(const std::string& file, const QRect& screen) {
    // A missing file and a file that does not decode both return before anything is changed.
    if (!QFileInfo::exists(QString::fromStdString(file))) return false;
    const QPixmap picture(QString::fromStdString(file));
    if (picture.isNull()) return false;
    imgIklan->setPixmap(picture);
    imgIklan->setGeometry(4, 4, picture.width(), picture.height());
    // A 4-pixel margin on each side. The extra 40 in height holds the 28-pixel button, which
    // starts 4 pixels below the picture and leaves 4 pixels beneath it.
    resize(picture.width() + 8, picture.height() + 40);
    buTutup->move((width() - buTutup->width()) / 2, picture.height() + 8);
    move(NoticePlacement(size(), screen));
    return true;
}

ConsoleWebWindow::ConsoleWebWindow(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName("Tf_WebBrowser");
    auto* layout = new QVBoxLayout(this);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setPage(new HostHtmlPage(WebBrowser1));
    dxButton1 = new QPushButton("&TUTUP", this);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(dxButton1, 0, Qt::AlignRight);
    connect(dxButton1, &QPushButton::clicked, this, &QDialog::accept);
}

bool ConsoleWebWindow::Navigate(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    // The address is trimmed before it is parsed, and it is parsed in strict mode.
    WebBrowser1->load(QUrl(ToQString(Trim(address)), QUrl::StrictMode));
    return true;
}

}  // namespace tago
