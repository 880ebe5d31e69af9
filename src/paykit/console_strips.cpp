/*
 * Hides the named sibling widgets of a screen and remembers which were shown, then Restore shows
 * only those again. A Hide while a set is still held does nothing. A strip deleted meanwhile is
 * skipped through its QPointer.
 */
#include "paykit/console_strips.h"

namespace tago {

void ConsoleStrips::Hide(QWidget& screen, std::initializer_list<const char*> names) {
    if (!hidden_.empty() || screen.parentWidget() == nullptr) return;
    for (const char* name : names) {
        QWidget* strip =
            screen.parentWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (strip == nullptr) continue;
        hidden_.emplace_back(strip, !strip->isHidden());
        strip->hide();
    }
}

void ConsoleStrips::Restore() {
    for (auto& [strip, wasShown] : hidden_)
        if (strip != nullptr && wasShown) strip->show();
    hidden_.clear();
}

}  // namespace tago
