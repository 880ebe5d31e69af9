// Small widget pieces every screen builds with: buttons and field captions that a screen reader
// (and a test) finds by their caption.
#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tago {

// The caption without its shortcut marks ("&") and outer blanks.
QString AccessibleCaption(const QString& caption);

// A push button that Enter presses as well as a click, named by its caption.
QPushButton* NamedButton(const char* objectName, const QString& caption, QWidget* parent);

// A caption label attached to its field; the field is named by the caption.
QLabel* FieldCaption(const QString& caption, QWidget* field, QWidget* parent);

}  // namespace tago
