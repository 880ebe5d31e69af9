// The widget pieces product screens share: the customer-number edit, buttons that answer Enter,
// and the thin base every product screen derives from.
#pragma once

#include <string>
#include <string_view>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace tago {

class AppContext;

// A customer-number field: digits, backspace, Enter, paste and cut only (keys that move the
// caret or delete still work). A paste brings in the clipboard's digits only; nothing is dropped
// in. For the
// regional partner pasting is blocked: Ctrl+V is swallowed (the clipboard emptied when it holds
// text) and there is no context menu.
class DigitsEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit DigitsEdit(QWidget* parent = nullptr);
    void SetPasteBlocked(bool blocked) { pasteBlocked_ = blocked; }
    bool PasteBlocked() const { return pasteBlocked_; }

  signals:
    void enterPressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void PasteDigits(QClipboard::Mode mode);
    bool pasteBlocked_ = false;
};

// A push button that Enter presses as well as a click.
QPushButton* MakeButton(const char* objectName, const QString& caption, QWidget* parent);

// A product choice box whose entries end, after a long run of blanks, in their code: the box
// and its list are as wide as about visibleCharacters of the names, so the code stays out of
// sight and the screen keeps its width however long the runs are.
void FitProductBox(QComboBox* box, int visibleCharacters = 36);

// Holds a screen for one exchange (or one run of them): its inputs are disabled meanwhile, and
// a second press that still reaches a handler (a shortcut, an accessibility action on a button
// under the busy window) finds the screen taken and does nothing.
//     const ScreenBusy busy(*this, busy_);
//     if (!busy) return;
class ScreenBusy {
  public:
    ScreenBusy(QWidget& screen, bool& taken);
    ~ScreenBusy();
    ScreenBusy(const ScreenBusy&) = delete;
    ScreenBusy& operator=(const ScreenBusy&) = delete;
    explicit operator bool() const { return acquired_; }

  private:
    QWidget& screen_;
    bool& taken_;
    const bool acquired_;
    bool wasEnabled_ = true;
};

// The base of a product screen: the context, the screen's product code, and the code's
// clean-up when the screen is hidden or closed.
class ProductScreen : public QWidget {
    Q_OBJECT
  public:
    // productCode: the code the console set for this screen; empty when the screen leaves the
    // console's product code alone.
    ProductScreen(AppContext& ctx, std::string productCode, QWidget* parent);

    // True while one of the screen's exchanges is in flight.
    bool Busy() const { return busy_; }

  protected:
    // "001": the network check most screens send when they open.
    void SendNetworkInfo();
    void Log(const std::string& line) const;
    // Empties the console's product code, unless another screen has set its own meanwhile.
    void hideEvent(QHideEvent* event) override;

    AppContext& ctx_;
    const std::string productCode_;
    bool busy_ = false;  // see ScreenBusy
};

}  // namespace tago
