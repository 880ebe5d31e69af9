/*
 * Builds a three-row grid of captioned rupiah fields (total, cash, change) and keeps the two-press
 * payment flag armed_ in step with them. SetTotal, SetCash, Clear, Disarm and the cash field's
 * textEdited signal clear the flag when the amounts it was based on change. Only FirstPress sets
 * it, after working out change = cash − total. An event filter on the cash and change fields does
 * four things: it turns Enter into payRequested, swallows pastes while SetPasteRefused is on,
 * empties a lone 0 before the first printable key, and sends clicks or focus on the change field
 * back to the cash field.
 */
#include "paykit/cash_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

// The caption becomes the field's buddy, so its & mnemonic jumps to the field. The accessible name
// is the caption with & removed and trimmed, e.g. "&BAYAR Rp. " becomes "BAYAR Rp.".
TmmRupiahEdit* AmountField(const char* name, QLabel* caption, QWidget* parent) {
    auto* field = new TmmRupiahEdit(parent);
    field->setObjectName(name);
    caption->setBuddy(field);
    field->setAccessibleName(caption->text().remove('&').trimmed());
    return field;
}

// Right-aligned and vertically centred so each caption in column 0 sits flush against its field in
// column 1.
QLabel* Caption(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

CashPanel::CashPanel(QWidget* parent, const Captions& captions) : QWidget(parent) {
    setObjectName("pnlCash");
    lblTotal = Caption("lblTotal", captions.total, this);
    lblBayar = Caption("lblBayar", captions.cash, this);
    lblKembali = Caption("lblKembali", captions.change, this);
    txtTotal = AmountField("txtTotal", lblTotal, this);
    txtBayar = AmountField("txtBayar", lblBayar, this);
    txtKembali = AmountField("txtKembali", lblKembali, this);
    // Only the cash field takes typing, so only it gets a length cap.
    txtBayar->setMaxLength(18);
    // Total and change are display-only: read-only and NoFocus keep Tab from stopping on them, so
    // the cash field is the one input.
    for (TmmRupiahEdit* shown : {txtTotal, txtKembali}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lblTotal, 0, 0);
    grid->addWidget(txtTotal, 0, 1);
    grid->addWidget(lblBayar, 1, 0);
    grid->addWidget(txtBayar, 1, 1);
    grid->addWidget(lblKembali, 2, 0);
    grid->addWidget(txtKembali, 2, 1);
    // The cash field is filtered for keys and pastes, the change field so that it can hand focus
    // back to the cash field.
    txtBayar->installEventFilter(this);
    txtKembali->installEventFilter(this);
    // Typing in the cash field disarms, so a change worked out for the old cash cannot be paid
    // with the second press.
    connect(txtBayar, &QLineEdit::textEdited, this, [this] { armed_ = false; });
    // Starts with all three amounts at 0 and the panel disarmed.
    Clear();
}

Money CashPanel::Total() const {
    return txtTotal->Numerik();
}

// Only a different total disarms; setting the same value, e.g. AddToTotal(0), leaves an armed
// change standing.
void CashPanel::SetTotal(Money total) {
    // The change shown belongs to the total it was worked out for.
    if (total != Total()) armed_ = false;
    txtTotal->SetNumerik(total);
}

Money CashPanel::Cash() const {
    return txtBayar->Numerik();
}

// Unlike SetTotal, this disarms even when the amount is unchanged.
void CashPanel::SetCash(Money cash) {
    txtBayar->SetNumerik(cash);
    armed_ = false;
}

// Writes the shown change only; it neither arms nor disarms.
void CashPanel::SetChange(Money change) {
    txtKembali->SetNumerik(change);
}

void CashPanel::Clear() {
    txtTotal->SetNumerik(0);
    txtBayar->SetNumerik(0);
    txtKembali->SetNumerik(0);
    armed_ = false;
}

void CashPanel::FocusCash() {
    txtBayar->setFocus();
    // end(false) puts the caret after the last character without selecting, so typing appends.
    txtBayar->end(false);
}

std::string CashPanel::TotalText() const {
    return FromQString(txtTotal->text());
}

// Hands the current cash, total and the total as displayed to the free function of the same name.
// Only on failure does the focus return to the cash field.
bool CashPanel::CashCovers(OperatorUi& ui, std::string_view area) {
    if (tago::CashCovers(ui, Cash(), Total(), TotalText(), area)) return true;
    FocusCash();
    return false;
}

bool CashPanel::FirstPress(OperatorUi& ui, std::string_view area) {
    // Disarmed first, so every failing path below leaves the panel disarmed.
    armed_ = false;
    // A zero or negative total is refused with message 100 before the cash is looked at.
    if (Total() <= 0) {
        ShowOperatorMessage(ui, MessageCode(area, 'I'), 100,
                            "Jumlah tagihan NOL, tidak dapat dicetak!");
        FocusCash();
        return false;
    }
    // Example: total 150000 and cash 200000 give 50000, which is written and arms. Cash 100000
    // gives −50000: message 13 with the total's text, and the change field keeps its previous
    // value.
    const Money change = Cash() - Total();
    if (change < 0) {
        ShowOperatorMessage(ui, MessageCode(area, 'I'), 13, TotalText());
        FocusCash();
        return false;
    }
    SetChange(change);
    armed_ = true;
    return true;
}

void CashPanel::SetPasteRefused(bool refused) {
    // The drop and context-menu settings take effect here; the paste keys and the middle button
    // are handled in eventFilter, which reads this flag.
    pasteRefused_ = refused;
    txtBayar->setAcceptDrops(!refused);
    txtBayar->setContextMenuPolicy(refused ? Qt::NoContextMenu : Qt::DefaultContextMenu);
}

bool CashPanel::eventFilter(QObject* watched, QEvent* event) {
    // A middle-button release is consumed, since that is where a line edit takes the selection
    // paste.
    if (watched == txtBayar && pasteRefused_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return true;
    if (watched == txtBayar && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (pasteRefused_ && key->matches(QKeySequence::Paste)) {
            QClipboard* clipboard = QApplication::clipboard();
            // The clipboard is emptied only when it holds text; the key is swallowed either way.
            if (clipboard->mimeData() != nullptr && clipboard->mimeData()->hasText())
                clipboard->clear();
            return true;
        }
        // Enter is consumed and becomes payRequested, so the field's own returnPressed handling
        // never sees it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit payRequested();
            return true;
        }
        // The first digit typed replaces the 0 that stands there.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && txtBayar->Numerik() == 0)
            txtBayar->clear();
    }
    // A mouse press is consumed so the change field never takes it. FocusIn passes on, after the
    // focus has already moved to the cash field.
    if (watched == txtKembali &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)) {
        FocusCash();
        return event->type() == QEvent::MouseButtonPress;
    }
    // Every other event takes the default path and is not consumed.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tago
