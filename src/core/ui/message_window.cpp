/*
 * Shows operator messages and questions. MessageWindow is a modal, stay-on-top dialog with an icon
 * chosen by kind, wrapped text, a code label and either Yes/No or OK; WidgetOperatorUi runs it or
 * stock QMessageBox questions and maps the answer to result codes. The dialog ends only through
 * its buttons: Finish stores result_ before calling done, while closeEvent and reject refuse as
 * long as result_ is negative. When the message carries a keepClear rectangle, showEvent moves the
 * window with PlaceBeside so it does not cover that area.
 */
#include "core/ui/message_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "core/text.h"

namespace tago {

// A message answered while the only other windows shown belong to a parent (the console over
// the hidden login window, a travel window over the console) would otherwise count as the last
// window closed: the application would try to end and close those windows, which a travel
// window takes as the cashier leaving it.
void KeepApplicationRunning(QWidget& window) {
    window.setAttribute(Qt::WA_QuitOnClose, false);
}

// CRLF is replaced first so it becomes one break, not two; lone CR follows, so "a\r\nb\rc" becomes
// "a\nb\nc".
QString DisplayText(const std::string& text) {
    std::string t = ReplaceAll(text, "\r\n", "\n");
    t = ReplaceAll(t, "\r", "\n");
    return ToQString(t);
}

// Tries right, left, below and above keepClear in that order with an 8-pixel gap, centring on the
// other axis; QRect right and bottom are inclusive, hence the +1. Example: area 0..1919 wide,
// keepClear x 100..899, window 500 wide: 899 + 8 + 500 = 1407 fits in 1920, so x = 908.
QPoint PlaceBeside(const QSize& window, const QRect& keepClear, const QRect& available) {
    constexpr int kGap = 8;
    // The upper bound never drops below the top, so a window taller than the area is pinned to the
    // top instead of handing std::clamp a reversed range.
    const auto clampY = [&](int y) {
        return std::clamp(y, available.top(),
                          std::max(available.top(), available.bottom() + 1 - window.height()));
    };
    const auto clampX = [&](int x) {
        return std::clamp(x, available.left(),
                          std::max(available.left(), available.right() + 1 - window.width()));
    };
    const int middleY = clampY(keepClear.center().y() - window.height() / 2);
    const int middleX = clampX(keepClear.center().x() - window.width() / 2);
    if (keepClear.right() + kGap + window.width() <= available.right() + 1)
        return {keepClear.right() + 1 + kGap, middleY};
    if (keepClear.left() - kGap - window.width() >= available.left())
        return {keepClear.left() - kGap - window.width(), middleY};
    if (keepClear.bottom() + kGap + window.height() <= available.bottom() + 1)
        return {middleX, keepClear.bottom() + 1 + kGap};
    if (keepClear.top() - kGap - window.height() >= available.top())
        return {middleX, keepClear.top() - kGap - window.height()};
    // No room beside it: the corner farthest from what it asks about.
    const bool right = keepClear.center().x() < available.center().x();
    const bool below = keepClear.center().y() < available.center().y();
    // The window sits flush with the chosen edges; clampX keeps it at the left when it is wider
    // than the area.
    return {right ? clampX(available.right() + 1 - window.width()) : available.left(),
            below ? clampY(available.bottom() + 1 - window.height()) : available.top()};
}

MessageWindow::MessageWindow(const OperatorMessage& message, QWidget* parent)
    : QDialog(parent), keepClear_(message.keepClear) {
    setModal(true);
    KeepApplicationRunning(*this);
    setWindowTitle(ToQString(message.title));
    // Without a close button the title bar offers no way out; closeEvent and reject cover the
    // keyboard paths.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(426, 232);

    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxWarning;
    switch (message.kind) {
        case MessageKind::Information:
            icon = QStyle::SP_MessageBoxInformation;
            break;
        case MessageKind::Error:
            icon = QStyle::SP_MessageBoxCritical;
            break;
        case MessageKind::Confirmation:
            icon = QStyle::SP_MessageBoxQuestion;
            break;
        case MessageKind::Warning:
            break;
    }
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
    iconLabel->setAlignment(Qt::AlignTop);

    // Plain text format shows markup characters in a message literally.
    textLabel_ = new QLabel(DisplayText(message.text), this);
    textLabel_->setObjectName("lblPesan");
    textLabel_->setTextFormat(Qt::PlainText);
    textLabel_->setWordWrap(true);
    codeLabel_ = new QLabel(ToQString(message.codeLabel), this);
    codeLabel_->setObjectName("lblKode");

    yesButton_ = new QPushButton("&Ya", this);
    noButton_ = new QPushButton("&Tidak", this);
    okButton_ = new QPushButton("&OK", this);
    yesButton_->setToolTip("klik jika Yakin (YA) dengan pesan yang ditampilkan");
    noButton_->setToolTip("klik jika Tidak Yakin (Tidak) dengan pesan yang ditampilkan");
    okButton_->setToolTip("klik menutup pesan yang ditampilkan");
    const bool confirm = message.kind == MessageKind::Confirmation;
    yesButton_->setVisible(confirm);
    noButton_->setVisible(confirm);
    okButton_->setVisible(!confirm);
    (confirm ? yesButton_ : okButton_)->setDefault(true);
    connect(yesButton_, &QPushButton::clicked, this, [this] { Finish(kResultYes); });
    connect(noButton_, &QPushButton::clicked, this, [this] { Finish(kResultNo); });
    connect(okButton_, &QPushButton::clicked, this, [this] { Finish(kResultOk); });

    auto* body = new QHBoxLayout;
    body->addWidget(iconLabel);
    body->addWidget(textLabel_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(codeLabel_);
    buttons->addStretch(1);
    buttons->addWidget(yesButton_);
    buttons->addWidget(noButton_);
    buttons->addWidget(okButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

// result_ is set before done so closeEvent and reject let the closing through.
void MessageWindow::Finish(int result) {
    result_ = result;
    done(result);
}

// Closing by the window system, such as Alt+F4, is ignored until a button has answered.
void MessageWindow::closeEvent(QCloseEvent* event) {
    if (result_ < 0)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// frameGeometry includes the title bar, so the whole window is kept off keepClear; the screen
// holding keepClear's centre is used, else the primary one.
void MessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (keepClear_.isEmpty()) return;
    const QScreen* shown = QGuiApplication::screenAt(keepClear_.center());
    if (shown == nullptr) shown = QGuiApplication::primaryScreen();
    if (shown == nullptr) return;
    move(PlaceBeside(frameGeometry().size(), keepClear_, shown->availableGeometry()));
}

// Escape does nothing until a button has answered.
void MessageWindow::reject() {
    if (result_ >= 0) QDialog::reject();
}

int WidgetOperatorUi::Present(const OperatorMessage& message) {
    MessageWindow window(message);
    window.exec();
    // A window ended without any button counts as No.
    return window.Result() < 0 ? kResultNo : window.Result();
}

int WidgetOperatorUi::AskAbortRetryIgnore(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, ToQString("Konfirmasi"), DisplayText(text),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    KeepApplicationRunning(box);
    // The question names the buttons by these words; the cashier reads ours beside them, never
    // the toolkit's own labels.
    box.button(QMessageBox::Abort)->setText(ToQString("Abort (Tutup)"));
    box.button(QMessageBox::Retry)->setText(ToQString("Retry (Ulangi)"));
    box.button(QMessageBox::Ignore)->setText(ToQString("Ignore (Abaikan)"));
    box.setDefaultButton(QMessageBox::Retry);
    switch (box.exec()) {
        case QMessageBox::Retry:
            return kResultRetry;
        case QMessageBox::Ignore:
            return kResultIgnore;
        // Escape or closing the box lands here, so it counts as Abort.
        default:
            return kResultAbort;
    }
}

bool WidgetOperatorUi::AskOkCancel(const std::string& text) {
    QMessageBox box(QMessageBox::Question, ToQString("Konfirmasi"), DisplayText(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    KeepApplicationRunning(box);
    box.button(QMessageBox::Ok)->setText(ToQString("&OK"));
    box.button(QMessageBox::Cancel)->setText(ToQString("&Batal"));
    box.setDefaultButton(QMessageBox::Ok);
    // Cancel, Escape or closing the box all give false.
    return box.exec() == QMessageBox::Ok;
}

}  // namespace tago
