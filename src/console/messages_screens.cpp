/*
 * Qt windows for the helpdesk conversations: a list window, a modal dialog for a new conversation,
 * and a modal detail dialog for reading, replying to and rating one conversation. The list window
 * requests the list one second after it is built, through a single-shot timer. Each row's button,
 * or the new-message button, opens a dialog through execDialog. Every host call goes through
 * AskHost, which logs it, and Judge, which shows the failure text. Typed text goes through
 * LimitedMemo, which keeps it within the memo limit as counted with CR LF breaks.
 */
#include "console/messages_screens.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "console/messages_records.h"
#include "context/app_context.h"
#include "core/operator_messages.h"
#include "print/ink_printer.h"

namespace tago {
namespace {

constexpr const char* kMessageCode = "U02:I-TR";
const QColor kHistoryColour(204, 218, 225);  // 14801612
const QColor kPointColour(164, 189, 202);    // 13286820
const QColor kHelpdeskColour(172, 235, 141);  // 9300908
constexpr const char* kRowButtonPrefix = "BTN_PESAN_";
constexpr int kBoxWidth = 400;

constexpr const char* kListFailed = "GAGAL MENGAMBIL DAFTAR PESAN\rSILAHKAN COBA BEBERAPA SAAT LAGI.";
constexpr const char* kSendFailed = "GAGAL MENGIRIM PESAN\rSILAHKAN COBA BEBERAPA SAAT LAGI.";
constexpr const char* kDetailFailed =
    "GAGAL MENAMPILKAN DETIL PESAN\rSILAHKAN COBA BEBERAPA SAAT LAGI.";
constexpr const char* kReplyFailed = "PESAN GAGAL DIKIRIM\rSILAHKAN COBA BEBERAPA SAAT LAGI.";
constexpr const char* kRatingFailed =
    "GAGAL MEMBERI PENILAIAN PESAN\rSILAHKAN COBA BEBERAPA SAAT LAGI.";
constexpr const char* kSent = "PESAN BERHASIL DIKIRIM";
constexpr const char* kRated = "PENILAIAN BERHASIL DIKIRIM";

// One messages request; every outcome is written to the activity log.
AdminReply AskHost(AppContext& ctx, const std::string& data) {
    const AdminReply reply =
        ctx.engine.ReadAdminReply(ctx.engine.AdminRequest(data, kMessagesCode), ReplyCheck::None);
    // The log line holds the request code, the piece of the data Copy takes from its start, and
    // the host's response code, or "-" when no answer came.
    ctx.log.WriteActivityLog("[PESAN] 70." + std::string(kMessagesCode) + " 48." + Copy(data, 1, 3) +
                             " 39." + (reply.Answered ? reply.ResponseCode : "-"));
    return reply;
}

// The failure message of a step: its own text when the host did not answer, the host's text
// when it refused. True when the reply is a "00".
bool Judge(AppContext& ctx, const AdminReply& reply, const char* noAnswer) {
    if (!reply.Answered) {
        ShowOperatorMessage(ctx.ui, kMessageCode, 100, noAnswer);
        return false;
    }
    if (!reply.Ok()) {
        ShowOperatorMessage(ctx.ui, kMessageCode, 100, reply.Text);
        return false;
    }
    return true;
}

// The painted title strip of the three windows.
QLabel* TitleStrip(const char* text, QWidget* parent) {
    auto* strip = new QLabel(text, parent);
    strip->setObjectName("cntHeader");
    strip->setAlignment(Qt::AlignCenter);
    strip->setFont(QFont("Tahoma", 8, QFont::Bold));
    strip->setFixedHeight(24);
    strip->setStyleSheet("border-top: 1px solid #b0b0b0; border-bottom: 1px solid #b0b0b0;");
    return strip;
}

// A window of the title strip, its body taking the height left, and a row of buttons.
QVBoxLayout* StackUnderTitle(QWidget* window, QLabel* title, QWidget* body, QLayout* buttons) {
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(title);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);
    // The layout is returned so a caller can add to it; the detail dialog inserts its reply group
    // at index 2, between the body and the buttons.
    return layout;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

void Fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A plain widget paints its Window palette colour only when it fills its background, so
    // without this the colour would not show.
    widget->setAutoFillBackground(true);
}

// Host texts are shown as they are, never as markup.
QLabel* PlainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString ShownText(std::string_view text) {
    // CR LF is replaced first; replacing lone CR first would turn each "\r\n" into two line breaks
    // instead of one.
    return ToQString(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

LimitedMemo::LimitedMemo(int limit, QWidget* parent) : QPlainTextEdit(parent), limit_(limit) {
    // Clip runs on every change and catches text that arrives other than by typing or pasting; the
    // two overrides below limit those inputs themselves.
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedMemo::Clip);
}

std::string LimitedMemo::Text() const {
    // The editor stores breaks as LF. Converting them to CR LF makes each break count two toward
    // the limit, e.g. "ab", a break and "cd" count as 6.
    return ReplaceAll(FromQString(toPlainText()), "\n", "\r\n");
}

int LimitedMemo::Room() const {
    const QTextCursor cursor = textCursor();
    const std::string selected =
        ReplaceAll(FromQString(cursor.selection().toPlainText()), "\n", "\r\n");
    // Selected text is left out because typing or pasting replaces it: with limit 512, 512
    // characters and 3 selected, the room is 3.
    return limit_ - static_cast<int>(Text().size() - selected.size());
}

void LimitedMemo::keyPressEvent(QKeyEvent* event) {
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool typing = newLine || (!event->text().isEmpty() && event->text().at(0).isPrint());
    // A break needs room for two characters and a printable character for one. Keys without
    // printable text, such as arrows or Backspace, pass through. Accepting the event drops the
    // key.
    if (typing && Room() < (newLine ? 2 : 1)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedMemo::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return;
    QString text = source->text();
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    int room = Room();
    int keep = 0;
    // Keeps the longest start of the pasted text that fits, with a break costing 2. With room 3,
    // "ab", a break and "c" keeps only "ab", because the break needs 2 and only 1 is left.
    for (; keep < text.size(); ++keep) {
        const int size = text.at(keep) == '\n' ? 2 : 1;
        if (size > room) break;
        room -= size;
    }
    textCursor().insertText(text.left(keep));
}

// Anything that still got past the limit (a programmatic change) loses its end.
void LimitedMemo::Clip() {
    std::string text = Text();
    if (static_cast<int>(text.size()) <= limit_) return;
    text.resize(static_cast<std::size_t>(limit_));
    // Cutting may leave the CR of a CR LF pair at the end; dropping it keeps the text from ending
    // in a lone CR.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Blocks textChanged so that setPlainText does not call Clip again.
    const QSignalBlocker block(this);
    setPlainText(ToQString(ReplaceAll(text, "\r\n", "\n")));
    moveCursor(QTextCursor::End);
}

// ---------------------------------------------------------------------------------------------

Tf_Pesan::Tf_Pesan(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("Tf_Pesan");
    // The list window is deleted once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // By default dialogs run modally with exec; execDialog is a member so the way the row and
    // new-message dialogs are run can be replaced.
    execDialog = [](QDialog& dialog) { return dialog.exec(); };

    cntHeader = TitleStrip("PESAN", this);
    gridPesan = new QTableWidget(0, 6, this);
    gridPesan->setObjectName("gridPesan");
    gridPesan->setAccessibleName("DAFTAR PESAN");
    gridPesan->setHorizontalHeaderLabels({"NO", "DETAIL", "NO TIKET", "TANGGAL", "STATUS", "PESAN"});
    gridPesan->horizontalHeader()->setFixedHeight(22);
    gridPesan->verticalHeader()->hide();
    gridPesan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPesan->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPesan->setSelectionMode(QAbstractItemView::SingleSelection);
    gridPesan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridPesan->setWordWrap(true);
    Image1 = new QToolButton(this);
    Image1->setObjectName("Image1");
    Image1->setText("TULIS PESAN BARU");
    Image1->setAccessibleName("TULIS PESAN BARU");
    Image1->setCursor(Qt::PointingHandCursor);
    BitBtn2 = Button("BitBtn2", "&TUTUP", this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    // Single-shot one-second delay, so the list is requested after the constructor has returned
    // rather than inside it.
    Timer1->setInterval(1000);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BitBtn2);
    bottom->addStretch(1);
    bottom->addWidget(Image1);
    StackUnderTitle(this, cntHeader, gridPesan, bottom);
    resize(900, 520);

    connect(Timer1, &QTimer::timeout, this, &Tf_Pesan::Timer1Timer);
    connect(Image1, &QToolButton::clicked, this, &Tf_Pesan::Image1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);

    // Paired with Restore in closeEvent.
    bottomStrip_.Hide(this, "pBawah");
    Timer1->start();
}

void Tf_Pesan::Timer1Timer() {
    Timer1->stop();
    LoadConversationList();
}

void Tf_Pesan::LoadConversationList() {
    const AdminReply reply = AskHost(ctx_, ConversationListRequest());
    // A failed or empty answer leaves the grid as it was.
    if (!Judge(ctx_, reply, kListFailed) || reply.Text.empty()) return;

    const std::vector<ConversationListItem> items = ParseConversationList(reply.Text);
    gridPesan->clearContents();
    gridPesan->setRowCount(static_cast<int>(items.size()));
    QFont buttonFont("Tahoma", 8, QFont::Bold);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i);
        const ConversationListItem& item = items[i];
        gridPesan->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        auto* button = new QPushButton("LIHAT PESAN");
        button->setObjectName(
            ToQString(kRowButtonPrefix + ZeroLeftPad(std::to_string(i), 3)));
        button->setAccessibleName(ToQString("LIHAT PESAN " + Trim(item.ticket)));
        button->setFont(buttonFont);
        QPalette palette = button->palette();
        // RowButtonClick reacts only to buttons whose Button colour is kHistoryColour, so this
        // palette setting is needed for the click to work.
        palette.setColor(QPalette::Button, kHistoryColour);
        palette.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(palette);
        // The button gets no parent here; setCellWidget hands it to the table.
        connect(button, &QPushButton::clicked, this, [this, button] { RowButtonClick(button); });
        gridPesan->setCellWidget(row, 1, button);
        const std::string cells[4] = {item.ticket, item.date, item.status, item.message};
        for (int k = 0; k < 4; ++k) {
            auto* cell = new QTableWidgetItem(ToQString(cells[k]));
            // The tooltip shows the full text when the column cuts it short.
            cell->setToolTip(ToQString(cells[k]));
            gridPesan->setItem(row, 2 + k, cell);
        }
        gridPesan->setRowHeight(row, 35);
    }
    gridPesan->resizeColumnsToContents();
    gridPesan->setColumnWidth(1, 150);
    // The message column takes what is left, so no column needs a scroll bar to be read.
    int others = 0;
    for (int k = 0; k < 5; ++k)
        others += gridPesan->columnWidth(k);
    // E.g. a viewport 880 wide with 600 taken by the other five columns leaves 280 for the message
    // column; if they take 800, the minimum of 120 applies.
    gridPesan->setColumnWidth(5, std::max(120, gridPesan->viewport()->width() - others));
}

void Tf_Pesan::RowButtonClick(QPushButton* button) {
    if (button == nullptr || button->palette().color(QPalette::Button) != kHistoryColour ||
        !button->objectName().contains(kRowButtonPrefix, Qt::CaseInsensitive))
        return;
    // The row the button stands in (its name holds only three digits of the row).
    int row = -1;
    for (int r = 0; r < gridPesan->rowCount() && row < 0; ++r)
        if (gridPesan->cellWidget(r, 1) == button) row = r;
    if (row < 0) return;
    // The ticket is read from the row's third column, not from the button, and is trimmed before
    // it is sent.
    const QTableWidgetItem* ticket = gridPesan->item(row, 2);
    conversationId_ = Trim(ticket != nullptr ? FromQString(ticket->text()) : std::string());
    Tf_PesanDetail detail(ctx_, conversationId_, this);
    // The dialog lives on the stack and is destroyed when execDialog returns.
    execDialog(detail);
}

void Tf_Pesan::Image1Click() {
    Tf_PesanBaru window(ctx_, this);
    execDialog(window);
}

void Tf_Pesan::closeEvent(QCloseEvent* event) {
    // Stopping the timer keeps a pending list request from starting after the window has closed.
    Timer1->stop();
    bottomStrip_.Restore();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------

Tf_PesanBaru::Tf_PesanBaru(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("Tf_PesanBaru");
    setWindowTitle("TULIS PERCAKAPAN BARU");
    cntHeader = TitleStrip("TULIS PESAN BARU", this);
    GroupBox1 = new QGroupBox("   TULIS PESAN YANG AKAN DIKIRIM   ", this);
    GroupBox1->setObjectName("GroupBox1");
    Memo1 = new LimitedMemo(kMessageMemoLimit, GroupBox1);
    Memo1->setObjectName("Memo1");
    Memo1->setAccessibleName("TULIS PESAN YANG AKAN DIKIRIM");
    auto* frame = new QVBoxLayout(GroupBox1);
    frame->addWidget(Memo1);
    btnKirim = Button("btnKirim", "&KIRIM", this);
    buClear = Button("buClear", "&BATAL", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnKirim);
    buttons->addWidget(buClear);
    StackUnderTitle(this, cntHeader, GroupBox1, buttons);
    resize(520, 340);

    connect(btnKirim, &QPushButton::clicked, this, &Tf_PesanBaru::btnKirimClick);
    connect(buClear, &QPushButton::clicked, this, &Tf_PesanBaru::buClearClick);
}

void Tf_PesanBaru::btnKirimClick() {
    // Turned off before the request, so another click cannot send the message again.
    btnKirim->setEnabled(false);
    const AdminReply reply = AskHost(ctx_, NewConversationRequest(Memo1->Text()));
    // After a failure the button stays off: the operator leaves with "&BATAL".
    if (!Judge(ctx_, reply, kSendFailed)) return;
    ShowOperatorMessage(ctx_.ui, kMessageCode, 100, kSent);
    // Success also ends through buClearClick, so the dialog closes as rejected whether or not the
    // message was sent.
    buClearClick();
}

void Tf_PesanBaru::buClearClick() {
    Memo1->clear();
    reject();
}

// ---------------------------------------------------------------------------------------------

std::string WrapToWidth(QLabel* label, std::string_view text) {
    // Wraps to the label's current content width, so the label's geometry must be set first. The
    // wrapped text, CR LF breaks included, is kept in the "wrapped" property that WrappedText
    // reads back.
    const QFontMetrics metrics(label->font());
    const std::string wrapped =
        WrapToWidth(text, label->contentsRect().width(), [&metrics](std::string_view line) {
            // A CR from a host CR LF break is still in the line when it is measured; it is removed
            // so it adds no width.
            return metrics.horizontalAdvance(ToQString(ReplaceAll(line, "\r", "")));
        });
    label->setProperty("wrapped", QByteArray::fromStdString(wrapped));
    label->setText(ShownText(wrapped));
    return wrapped;
}

std::string Tf_PesanDetail::WrappedText(const QLabel* label) {
    return label->property("wrapped").toByteArray().toStdString();
}

Tf_PesanDetail::Tf_PesanDetail(AppContext& ctx, std::string conversationId, QWidget* parent)
    : QDialog(parent), ctx_(ctx), conversationId_(std::move(conversationId)) {
    setObjectName("Tf_PesanDetail");
    setWindowTitle("DETIL PERCAKAPAN");
    cntHeader = TitleStrip("DETIL PERCAKAPAN", this);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setAccessibleName("DETIL PERCAKAPAN");
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pnlHistory = new QWidget;
    pnlHistory->setObjectName("pnlHistory");
    Fill(pnlHistory, kHistoryColour);
    pnlHistory->resize(630, 300);
    ScrollBox1->setWidget(pnlHistory);
    // The history panel keeps its own size instead of following the scroll area, so a tall
    // conversation scrolls vertically.
    ScrollBox1->setWidgetResizable(false);

    grpPercakapan = new QGroupBox("  BALAS PERCAKAPAN  ", this);
    grpPercakapan->setObjectName("grpPercakapan");
    Memo1 = new LimitedMemo(kMessageMemoLimit, grpPercakapan);
    Memo1->setObjectName("Memo1");
    Memo1->setAccessibleName("BALAS PESAN");
    RadioGroup1 = new QGroupBox(grpPercakapan);
    RadioGroup1->setObjectName("RadioGroup1");
    auto* choices = new QVBoxLayout(RadioGroup1);
    for (const char* caption : {"BALAS PESAN", "SUDAH SELESAI"}) {
        auto* item = new QRadioButton(caption, RadioGroup1);
        choices->addWidget(item);
        RadioGroupItems.push_back(item);
    }
    RadioGroupItems[0]->setChecked(true);
    dxButton1 = Button("dxButton1", "BA&LAS", grpPercakapan);
    Panel4 = new QWidget(grpPercakapan);
    Panel4->setObjectName("Panel4");
    lblPertanyaan =
        new QLabel("APAKAH JAWABAN DARI HELPDESK  KAMI SANGAT MEMBANTU ANDA ?", Panel4);
    lblPertanyaan->setObjectName("lblPertanyaan");
    lblPertanyaan->setWordWrap(true);
    auto* rating = new QVBoxLayout(Panel4);
    rating->setContentsMargins(0, 0, 0, 0);
    rating->addWidget(lblPertanyaan);
    int n = 1;
    for (const char* caption : {"SANGAT MEMBANTU", "MEMBANTU", "CUKUP MEMBANTU", "TIDAK MEMBANTU",
                                "SANGAT TIDAK MEMBANTU"}) {
        auto* button = new QRadioButton(caption, Panel4);
        button->setObjectName(QString("RadioButton%1").arg(n++));
        rating->addWidget(button);
        RadioButtons.push_back(button);
    }
    // The middle rating is the default and is sent as digit 3.
    RadioButtons[2]->setChecked(true);
    // Shown only when RadioGroup1Click gets the second choice.
    Panel4->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(RadioGroup1);
    side->addWidget(dxButton1);
    side->addStretch(1);
    auto* frame = new QHBoxLayout(grpPercakapan);
    frame->addWidget(Memo1, 1);
    frame->addWidget(Panel4, 1);
    frame->addLayout(side);

    buClear = Button("buClear", "&TUTUP", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buClear);
    QVBoxLayout* layout = StackUnderTitle(this, cntHeader, ScrollBox1, buttons);
    layout->insertWidget(2, grpPercakapan);
    // Fixed to the panel's width plus the frames and the scroll bar, so the panel fits across
    // without horizontal scrolling.
    ScrollBox1->setFixedWidth(pnlHistory->width() + 2 * ScrollBox1->frameWidth() +
                              ScrollBox1->verticalScrollBar()->sizeHint().width());
    resize(ScrollBox1->width() + 24, 560);

    // Each radio button passes its index: 0 for replying, 1 for finishing with a rating.
    for (int item = 0; item < 2; ++item)
        connect(RadioGroupItems[static_cast<std::size_t>(item)], &QRadioButton::clicked, this,
                [this, item] { RadioGroup1Click(item); });
    connect(dxButton1, &QPushButton::clicked, this, &Tf_PesanDetail::dxButton1Click);
    connect(buClear, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_PesanDetail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; loaded_ limits the conversation request to the first one.
    if (loaded_) return;
    loaded_ = true;
    LoadConversation(false);
}

void Tf_PesanDetail::LoadConversation(bool reload) {
    const AdminReply reply = AskHost(ctx_, ConversationRequest(conversationId_, reload));
    if (Judge(ctx_, reply, kDetailFailed)) {
        // The payload is checked before ShowConversation, which dereferences the parse result
        // without checking.
        if (ParseConversation(reply.Text).has_value())
            ShowConversation(reply.Text);
        else
            ShowOperatorMessage(ctx_.ui, kMessageCode, 100, kDetailFailed);
    }
    const int visible = ScrollBox1->viewport()->height();
    // The panel is made at least as tall as the visible area, so its colour fills that area even
    // when there are few messages or none.
    if (pnlHistory->height() < visible) pnlHistory->resize(pnlHistory->width(), visible);
}

void Tf_PesanDetail::ShowConversation(const std::string& payload) {
    const std::vector<ConversationMessage> messages = *ParseConversation(payload);
    // Labels are children of their boxes and are deleted with them, so labels_ is only cleared.
    for (QGroupBox* box : boxes_)
        delete box;
    boxes_.clear();
    labels_.clear();
    int top = 0;
    int height = 0;
    for (const ConversationMessage& m : messages) {
        FontStyle style;
        style.bold = m.unread;
        auto* box = new QGroupBox(ToQString(m.heading), pnlHistory);
        box->setFont(MonospaceFont(7, style));
        // Boxes stack 20 apart: the first sits at 20, and if it is 71 high the second sits at 20 +
        // 71 + 20 = 111.
        top = top + height + 20;
        box->setGeometry(0, top, kBoxWidth, 40);
        auto* label = PlainLabel(box);
        label->setFont(MonospaceFont(8, style));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The label gets its width (400 - 16 = 384) before wrapping, because WrapToWidth measures
        // against it.
        label->setGeometry(8, 18, kBoxWidth - 16, 20);
        const std::string wrapped = WrapToWidth(label, m.text);
        // The height comes from the wrapped length, added CR LF breaks included. The label gets
        // that height less 22 for the box title, never below 0.
        height = MessageBoxHeight(static_cast<int>(wrapped.size()));
        box->resize(kBoxWidth, height);
        label->resize(kBoxWidth - 16, std::max(0, height - 22));
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(palette);
        label->setPalette(palette);
        // Payment point messages sit at x 210 and helpdesk ones at x 15; a box with any other
        // sender stays at x 0 without a fill.
        if (m.sender == "pp") {
            box->move(210, top);
            Fill(box, kPointColour);
            Fill(label, kPointColour);
        } else if (m.sender == "hd") {
            box->move(15, top);
            Fill(box, kHelpdeskColour);
            Fill(label, kHelpdeskColour);
        }
        // A closed status on any message hides the reply group, leaving only the close button.
        if (m.status == kClosedConversation) grpPercakapan->hide();
        box->show();
        boxes_.push_back(box);
        labels_.push_back(label);
    }
    // The panel height covers the last box plus a 20 margin; LoadConversation then raises it to
    // the visible height if needed.
    if (!messages.empty()) pnlHistory->resize(pnlHistory->width(), top + height + 20);
}

void Tf_PesanDetail::RadioGroup1Click(int item) {
    // The button caption is the mode that dxButton1Click tests, so the captions set here must
    // match the one checked there.
    if (item == 0) {
        dxButton1->setText("BA&LAS");
        Memo1->show();
        Panel4->hide();
        grpPercakapan->setTitle("  BALAS PESAN  ");
    } else {
        dxButton1->setText("PROSES");
        Memo1->hide();
        Panel4->show();
        grpPercakapan->setTitle("");
    }
}

void Tf_PesanDetail::dxButton1Click() {
    if (dxButton1->text() == "BA&LAS") {
        const AdminReply reply = AskHost(ctx_, ReplyRequest(conversationId_, Memo1->Text()));
        if (!Judge(ctx_, reply, kReplyFailed)) return;
        Memo1->clear();
        // Reloads with the reload flag after a successful reply; the dialog stays open.
        LoadConversation(true);
        ShowOperatorMessage(ctx_.ui, kMessageCode, 100, kSent);
        return;
    }
    char digit = '0';
    for (std::size_t i = 0; i < RadioButtons.size(); ++i) {
        if (RadioButtons[i]->isChecked()) {
            // The first button, SANGAT MEMBANTU, gives 5 and the fifth gives 1; 0 is sent only
            // when none is checked.
            digit = static_cast<char>('5' - i);
            break;
        }
    }
    const AdminReply reply = AskHost(ctx_, RatingRequest(conversationId_, digit));
    if (!Judge(ctx_, reply, kRatingFailed)) return;
    ShowOperatorMessage(ctx_.ui, kMessageCode, 100, kRated);
    // After a successful rating the dialog closes as accepted; a failure leaves it open.
    accept();
}

}  // namespace tago
