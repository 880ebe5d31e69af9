/*
 * Runs the processing window as a nestable busy indicator: a depth count makes only the outermost
 * ShowBusy and HideBusy show and hide it, and the countdown belongs to that outer wait. While the
 * window is shown, a 25 ms timer calls Frame, which advances the bar. The event filter paints the
 * animation area itself: a white ground, the bar between c and b, and the seconds left when a
 * limit is set.
 */
#include "host/ui/busy_window.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace tago {
namespace {

const QColor kBarColour(126, 167, 228);

}  // namespace

// Four phases: the right edge b runs out to w, the left edge c follows it, c runs back to 0, then
// b does. The bar therefore grows, vanishes, grows back and vanishes again. With w at 100, s is 2
// and each phase takes about 50 frames.
void BarAnimation::Step() {
    switch (phase) {
        case 0:
            b += s;
            if (b > w) {
                b = w;
                phase = 1;
            }
            break;
        case 1:
            c += s;
            if (c >= b) {
                c = b;
                phase = 2;
            }
            break;
        case 2:
            c -= s;
            if (c < 1) {
                c = 0;
                phase = 3;
            }
            break;
        default:
            b -= s;
            if (b < 1) {
                b = 0;
                phase = 0;
            }
            break;
    }
}

TF_ProsesThread::TF_ProsesThread(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(158, 64);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel2_ = new QFrame(this);
    Panel2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2_->setLineWidth(2);
    outer->addWidget(Panel2_);

    auto* inner = new QVBoxLayout(Panel2_);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(0);
    Panel3_ = new QLabel("Sedang Proses ...", Panel2_);
    QFont font("Tahoma");
    font.setPixelSize(11);
    font.setBold(true);
    Panel3_->setFont(font);
    Panel3_->setFixedHeight(21);
    Panel3_->setAlignment(Qt::AlignCenter);
    inner->addWidget(Panel3_);
    Panel1_ = new QWidget(Panel2_);
    Panel1_->setAutoFillBackground(true);
    QPalette palette = Panel1_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    Panel1_->setPalette(palette);
    // Paint events of the area come to eventFilter, which draws it.
    Panel1_->installEventFilter(this);
    inner->addWidget(Panel1_, 1);

    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &TF_ProsesThread::Frame);
}

QWidget* TF_ProsesThread::AnimationArea() const {
    return Panel1_;
}

void TF_ProsesThread::SetTimeLimit(int ms) {
    // A nested wait keeps the outer one's count.
    if (depth_ > 0) return;
    // Any value of 0 or less means no limit and no countdown.
    limitMs_ = ms > 0 ? ms : 0;
}

int TF_ProsesThread::SecondsLeft() const {
    if (limitMs_ <= 0 || !since_.isValid()) return 0;
    const qint64 left = limitMs_ - since_.elapsed();
    // Rounded up, so 1500 ms left shows 2 and 1 ms shows 1; it shows 0 only once the time is up.
    return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
}

void TF_ProsesThread::ShowBusy() {
    // A nested call only raises the depth; the window, timer and countdown of the outer wait carry
    // on.
    if (depth_++ > 0) return;
    since_.start();
    shownSeconds_ = -1;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    bar_ = BarAnimation(Panel1_->width());
    timer_.start();
}

void TF_ProsesThread::HideBusy() {
    // An unmatched HideBusy is ignored, so the depth never falls below 0.
    if (depth_ == 0 || --depth_ > 0) return;
    timer_.stop();
    hide();
}

void TF_ProsesThread::Frame() {
    // The step size comes from the width, so a resized area restarts the animation.
    if (bar_.w != Panel1_->width()) bar_ = BarAnimation(Panel1_->width());
    bar_.Step();
    const int seconds = SecondsLeft();
    // The accessible text changes only when the shown second does, not at each 25 ms frame.
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        Panel1_->setAccessibleDescription(limitMs_ > 0 ? QString("sisa waktu %1 detik").arg(seconds)
                                                       : QString());
    }
    Panel1_->update();
}

bool TF_ProsesThread::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1_ && event->type() == QEvent::Paint) {
        QPainter painter(Panel1_);
        painter.fillRect(Panel1_->rect(), Qt::white);
        if (bar_.b > bar_.c)
            painter.fillRect(QRect(bar_.c, 0, bar_.b - bar_.c, Panel1_->height()), kBarColour);
        // A slow host: how long the wait may still last before the time-out's message.
        if (limitMs_ > 0) {
            QFont font("Tahoma");
            font.setPixelSize(11);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(Panel1_->rect(), Qt::AlignCenter,
                             QString("sisa waktu %1 detik").arg(SecondsLeft()));
        }
        // The paint event ends here, so the widget's own painting does not cover this drawing.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tago
