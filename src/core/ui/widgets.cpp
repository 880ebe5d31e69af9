/*
 * Helpers that name widgets by their visible caption so that screen readers and tests can find
 * them. There is also a label that elides its text instead of widening its window, and a dynamic
 * property that marks a screen as filling the work area. AccessibleCaption is the shared step that
 * turns a caption with shortcut marks into its accessible name.
 */
#include "core/ui/widgets.h"

#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace tago {
namespace {

// Dynamic property name; a widget that never had it set reads as false.
constexpr const char* kFillsWorkAreaProperty = "tagoFillsWorkArea";

}  // namespace

QString AccessibleCaption(const QString& caption) {
    // Example: "&Close " becomes "Close".
    return QString(caption).remove('&').trimmed();
}

QPushButton* NamedButton(const char* objectName, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(AccessibleCaption(caption));
    // Auto-default lets Enter press the button when it has focus.
    button->setAutoDefault(true);
    return button;
}

QLabel* FieldCaption(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    // With the buddy set, the caption's shortcut moves focus to the field.
    label->setBuddy(field);
    field->setAccessibleName(AccessibleCaption(caption));
    return label;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // An ignored horizontal policy together with zero-width hints means layouts never grow to fit
    // the text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    return {0, QLabel::sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The full text stays in text(); only the painted copy is cut to the width left after the
    // margins.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}

void SetFillsWorkArea(QWidget* screen) {
    screen->setProperty(kFillsWorkAreaProperty, true);
}

bool FillsWorkArea(const QWidget* screen) {
    return screen->property(kFillsWorkAreaProperty).toBool();
}

}  // namespace tago
