// TF_Splash: the start-up window with its progress gauge; it cannot be closed by the user.
#pragma once

#include <QWidget>

#include "core/startup.h"

class QLabel;
class QProgressBar;

namespace tago {

class TF_Splash : public QWidget, public SplashSink {
    Q_OBJECT
public:
    TF_Splash(const std::string& partnerCode, const std::string& appVersion,
              QWidget* parent = nullptr);

    void Step(int percent, const std::string& text) override;
    // Start-up closes it when the steps are done.
    void Finish();

    QProgressBar* gaProses;
    QLabel* laProses;
    QLabel* txtVersiSplash;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool finishing_ = false;
};

}  // namespace tago
