// The "processing" window shown while an exchange waits: borderless, on top, application-modal
// (no click or key reaches another window meanwhile), with a bar that keeps moving and, over
// it, the seconds left until the exchange's time-out.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "host/busy_indicator.h"

class QFrame;
class QLabel;

namespace tago {

// The moving bar: edges c (left) and b (right) within a width w, stepping by w div 50.
struct BarAnimation {
    explicit BarAnimation(int width) : w(width), s(width / 50) {}
    void Step();

    int w;
    int s;
    int c = 0;
    int b = 0;
    int phase = 0;
};

class TF_ProsesThread : public QWidget, public BusyIndicator {
    Q_OBJECT
  public:
    explicit TF_ProsesThread(QWidget* parent = nullptr);

    void ShowBusy() override;
    void HideBusy() override;
    void SetTimeLimit(int ms) override;

    // Whole seconds left of the current wait's time limit (rounded up); 0 without a limit.
    int SecondsLeft() const;

    const BarAnimation& Bar() const { return bar_; }
    QWidget* AnimationArea() const;

    static constexpr int kFrameMs = 25;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Frame();

    QFrame* Panel2_;
    QLabel* Panel3_;
    QWidget* Panel1_;
    QTimer timer_;
    BarAnimation bar_{0};
    int depth_ = 0;
    int limitMs_ = 0;
    QElapsedTimer since_;
    int shownSeconds_ = -1;
};

}  // namespace tago
