// What assistive tools (screen readers, desktop test tools) see of our controls where Qt's own
// view falls short.
#pragma once

class QAbstractButton;
class QLabel;
class QString;

namespace tago {

// Installs the accessible interfaces of our own. Called once, right after the application
// object exists and before any window is built, by the client and by the tests alike.
//
// A choice box is then named by its caption (the name set on it, else the label attached to
// it; the label relation stays), its value is the shown text, and its entries are children
// that a tool selects with the "press" action, exactly as a pick from the open list does.
void InstallAccessibleControls();

// A label that shows a value (an amount, a balance, a total) is read as its caption with the
// shown text as its value, instead of being named by the number it happens to show.
void NameByCaption(QLabel* label, const QString& caption);

// The button acts on Enter as on Space and a click (tool buttons ignore Enter by themselves).
void PressOnEnter(QAbstractButton* button);

}  // namespace tago
