// The console's small modal windows: the product notice picture and the web page window.
#pragma once

#include <string>

#include <QDialog>
#include <QRect>

class QLabel;
class QPushButton;
class QWebEngineView;

namespace tago {

// Borderless: the notice picture above "&TUTUP".
class Tf_PopUpCustom : public QDialog {
    Q_OBJECT
  public:
    explicit Tf_PopUpCustom(QWidget* parent = nullptr);

    // Takes the picture at its own size and places the window for a screen of that size; false
    // (placement kept, no picture) when the file is missing or no picture.
    bool LoadPicture(const std::string& file, const QRect& screen);

    QLabel* imgIklan;
    QPushButton* buTutup;
};

// Where the notice window goes for a picture window of this size on this screen.
QPoint NoticePlacement(const QSize& window, const QRect& screen);

// A web page in the console: only http and https pages, no page opens another window.
class ConsoleWebWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ConsoleWebWindow(QWidget* parent = nullptr);

    // False (nothing loaded) for an address that is not http or https.
    bool Navigate(const std::string& address);

    QWebEngineView* WebBrowser1;
    QPushButton* dxButton1;
};

}  // namespace tago
