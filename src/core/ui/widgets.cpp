#include "core/ui/widgets.h"

#include <QLabel>
#include <QPushButton>

namespace tago {

QString AccessibleCaption(const QString& caption) {
    return QString(caption).remove('&').trimmed();
}

QPushButton* NamedButton(const char* objectName, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(AccessibleCaption(caption));
    button->setAutoDefault(true);
    return button;
}

QLabel* FieldCaption(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(field);
    field->setAccessibleName(AccessibleCaption(caption));
    return label;
}

}  // namespace tago
