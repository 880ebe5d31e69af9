/*
 * Start-up window with a partner picture, a version line, a status text and a percent gauge, fed
 * through the SplashSink interface. Start-up calls Step for each stage and Finish at the end.
 * closeEvent refuses every close until Finish has set finishing_, so the window cannot be
 * dismissed by the user or the window system in between.
 */
#include "core/ui/splash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/text.h"

namespace tago {

TF_Splash::TF_Splash(const std::string& partnerCode, const std::string& appVersion, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TF_Splash");
    auto* picture = new QLabel(this);
    // One picture per partner; the default for every other code.
    const bool ownPicture = partnerCode == "QBM" || partnerCode == "QRN" || partnerCode == "QDP";
    picture->setObjectName(ownPicture ? QString::fromStdString("imgSpl" + partnerCode)
                                      : QString("imgSplDefault"));
    picture->setText("TAGO CLIENT");
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet("font-size: 28px; font-weight: bold; color: #1d4f91;");
    picture->setMinimumHeight(160);

    txtVersiSplash = new QLabel(ToQString("[ version " + appVersion + " ]"), this);
    txtVersiSplash->setAlignment(Qt::AlignCenter);
    laProses = new QLabel(this);
    gaProses = new QProgressBar(this);
    // Step passes percents straight through, so callers are expected to stay within 0 to 100.
    gaProses->setRange(0, 100);
    gaProses->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(txtVersiSplash);
    layout->addWidget(laProses);
    layout->addWidget(gaProses);
    setStyleSheet("TF_Splash { background: #eaf3fc; }");
    resize(460, 280);
}

void TF_Splash::Step(int percent, const std::string& text) {
    laProses->setText(ToQString(text));
    gaProses->setValue(percent);
    // Start-up runs in the GUI thread, so without processing events here the new text and gauge
    // value would not repaint until it returned.
    QApplication::processEvents();
}

void TF_Splash::Finish() {
    finishing_ = true;
    close();
}

void TF_Splash::closeEvent(QCloseEvent* event) {
    // A close reaching this window before Finish is ignored and the window stays open.
    if (finishing_)
        event->accept();
    else
        event->ignore();
}

}  // namespace tago
