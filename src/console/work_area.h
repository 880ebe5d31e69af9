// What a screen in the console's work area may do to the console's own strips there: hide them
// while it is open and give them back when it closes.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tago {

// The console's strips beside a screen in the work area ("pBawah" the bottom strip,
// "pnlMenuAtas" the shortcut row).
inline QWidget* ConsoleStrip(const QWidget* screen, const char* name) {
    QWidget* area = screen->parentWidget();
    return area == nullptr ? nullptr
                           : area->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

// Hides one strip and remembers whether it was shown, so that Restore gives back what was there.
class HiddenStrip {
  public:
    void Hide(const QWidget* screen, const char* name) {
        strip_ = ConsoleStrip(screen, name);
        if (strip_ == nullptr) return;
        wasVisible_ = !strip_->isHidden();
        strip_->hide();
    }
    void Restore() {
        if (strip_ != nullptr && wasVisible_) strip_->show();
        strip_ = nullptr;
    }

  private:
    QPointer<QWidget> strip_;
    bool wasVisible_ = false;
};

}  // namespace tago
