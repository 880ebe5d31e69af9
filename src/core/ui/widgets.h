// Small widget pieces every screen builds with: buttons and field captions that a screen reader
// (and a test) finds by their caption.
#pragma once

#include <QLabel>
#include <QString>

class QPushButton;
class QWidget;

namespace tago {

// The caption without its shortcut marks ("&") and outer blanks.
QString AccessibleCaption(const QString& caption);

// A push button that Enter presses as well as a click, named by its caption.
QPushButton* NamedButton(const char* objectName, const QString& caption, QWidget* parent);

// A caption label attached to its field; the field is named by the caption.
QLabel* FieldCaption(const QString& caption, QWidget* field, QWidget* parent);

// A one-line label whose text, however long, never widens its window: what does not fit is
// cut with "…" (text() keeps the whole text, and so does the accessible name).
class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A screen that takes the console's whole work area above its bottom strip, instead of its
// own size centred there.
void SetFillsWorkArea(QWidget* screen);
bool FillsWorkArea(const QWidget* screen);

}  // namespace tago
