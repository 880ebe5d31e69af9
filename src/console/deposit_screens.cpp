/*
 * Holds the deposit top-up screen and the deposit information popup. Tf_tiketdeposit stacks three
 * panels: entry (pnlthp1), transfer (pnlthp2) and details (pnlthp3). On opening it asks the host
 * for a pending ticket. "BAYAR SEKARANG" validates the amount, checks for a pending ticket again
 * and only then creates one. ShowTicket fills the transfer and details panels from one ticket and
 * starts a one-second countdown that closes the screen at the deadline. Tf_PopUpDeposit asks once
 * per run for the deposit information address, keeps the answer in the shared console values, and
 * shows the cached or downloaded picture in place of its default text.
 */
#include "console/deposit_screens.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/ui/rupiah_edit.h"

namespace tago {
namespace {

// Every operator message of the ticket screen carries this message code.
constexpr const char* kMessageCode = "U02:I-TR";
constexpr const char* kFetchFailed = "GAGAL MENDAPATKAN TIKET DEPOSIT, SILAHKAN ULANGI KEMBALI.";
constexpr const char* kCreateFailed = "GAGAL MEMBUAT TIKET DEPOSIT, SILAHKAN ULANGI KEMBALI.";
constexpr const char* kCancelFailed = "GAGAL MENGHAPUS TIKET DEPOSIT, SILAHKAN ULANGI KEMBALI.";
constexpr const char* kResponseFailed = "GAGAL MEMPROSES RESPONSE";
constexpr const char* kPendingTicket =
    "ANDA MASIH MEMILIKI TIKET YANG MASIH MENGGANTUNG SEBESAR Rp. ";
constexpr const char* kBadDeadline =
    "BATAS WAKTU TIKET DEPOSIT TIDAK DAPAT DIBACA.\rHITUNG MUNDUR TIDAK DIJALANKAN.";
constexpr const char* kNoPicture =
    "SISA PLAFON ANDA Rp 0.\r\nSILAHKAN LAKUKAN TOP UP PLAFON MELALUI MENU \"TOP UP PLAFON\".";
// The positions match the preset buttons, so imgButton must not hold more entries than this array.
// Every preset is a multiple of kTopUpStep, so a preset always passes CheckTopUpAmount.
constexpr Money kPresets[8] = {100000,  500000,  1000000, 1500000,
                               2000000, 2500000, 3000000, 3500000};

// Labels are plain text, so host-supplied text is shown literally and never interpreted as rich
// text.
QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* NewButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Widgets and layouts under each other at the top of a panel.
void StackColumn(QWidget* panel, std::initializer_list<QObject*> parts) {
    auto* column = new QVBoxLayout(panel);
    for (QObject* part : parts) {
        // Layouts are tested first. Each part is added once, as a layout or as a widget.
        if (auto* layout = qobject_cast<QLayout*>(part))
            column->addLayout(layout);
        else if (auto* widget = qobject_cast<QWidget*>(part))
            column->addWidget(widget);
    }
    column->addStretch(1);
}

// Values under each other, each after its caption.
QGridLayout* CaptionedRows(QWidget* parent,
                           std::initializer_list<std::pair<const char*, QWidget*>> rows) {
    // The grid has no parent until a caller adds it to a layout. Column 2 takes the spare width,
    // so captions and values stay packed on the left.
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [caption, value] : rows) {
        grid->addWidget(new QLabel(caption, parent), row, 0);
        grid->addWidget(value, row++, 1);
    }
    grid->setColumnStretch(2, 1);
    return grid;
}

QString Numbered(const char* name, std::size_t index) {
    // The suffix counts from 1, so index 0 gives "imgButton1".
    return QString("%1%2").arg(name).arg(index + 1);
}

// A destination account of the site: "BANK|ACCOUNT NUMBER|ACCOUNT HOLDER".
struct Account {
    std::string bank;
    std::string number;
    std::string holder;
};
Account AccountOf(const SiteProfile& site, std::size_t index) {
    // Reads the site value "account1" to "account4" of the deposit section. "BCA|123 456|BUDI"
    // gives three trimmed parts, and any part that is absent stays empty.
    const TExplodeArray parts =
        Explode("|", site.Value("deposit", "account" + std::to_string(index + 1)));
    auto part = [&parts](std::size_t n) { return n < parts.size() ? Trim(parts[n]) : std::string(); };
    return {part(0), part(1), part(2)};
}

QRect ScreenOf(const QWidget* widget) {
    // The widget's own screen is preferred, then the primary screen, then a fixed 1024x768 area
    // when neither exists.
    const QScreen* screen = widget->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// The widgets must all exist before the opening request at the end, because ShowTicket writes into
// both ticket panels. WA_DeleteOnClose makes a close destroy the screen.
Tf_tiketdeposit::Tf_tiketdeposit(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("Tf_tiketdeposit");
    setAttribute(Qt::WA_DeleteOnClose);
    panels = new QStackedWidget(this);

    // Entry.
    pnlthp1 = new QWidget;
    pnlthp1->setObjectName("pnlthp1");
    auto* title = NewLabel("lblJudul", "TOP UP PLAFON - BANK TRANSFER", pnlthp1);
    title->setStyleSheet("font-weight: bold; font-size: 14pt;");
    auto* presets = new QGridLayout;
    // Four presets per row: index 5 goes to row 1, column 1. The index is captured by value so
    // each button reports its own position.
    for (std::size_t i = 0; i < imgButton.size(); ++i) {
        auto* preset = new QToolButton(pnlthp1);
        preset->setObjectName(Numbered("imgButton", i));
        preset->setText(ToQString("Rp " + FormatRupiah(kPresets[i])));
        preset->setAccessibleName(ToQString("TOP UP Rp " + FormatRupiah(kPresets[i])));
        preset->setMinimumSize(150, 56);
        preset->setCursor(Qt::PointingHandCursor);
        presets->addWidget(preset, static_cast<int>(i / 4), static_cast<int>(i % 4));
        imgButton[i] = preset;
        connect(preset, &QToolButton::clicked, this, [this, i] { PresetClick(static_cast<int>(i)); });
    }
    // Four red strips, hidden until a preset is chosen, that PresetClick places as a frame around
    // the chosen button.
    for (std::size_t i = 0; i < imgBingkai.size(); ++i) {
        imgBingkai[i] = new QFrame(pnlthp1);
        imgBingkai[i]->setObjectName(Numbered("imgBingkai", i));
        imgBingkai[i]->setStyleSheet("background: #d40000;");
        imgBingkai[i]->hide();
    }
    auto* amountLabel = NewLabel("lblNominalSetor", "NOMINAL TOP UP Rp.", pnlthp1);
    txtNominalSetor = new TmmRupiahEdit(pnlthp1);
    txtNominalSetor->setObjectName("txtNominalSetor");
    txtNominalSetor->setMinimumWidth(200);
    amountLabel->setBuddy(txtNominalSetor);
    auto* note = new QHBoxLayout;
    for (const char* piece : {"Minimal", "100.000 dan ", "Kelipatan", "100.000"})
        note->addWidget(new QLabel(piece, pnlthp1));
    note->addStretch(1);
    btnBayarSekarang = NewButton("btnBayarSekarang", "BAYAR SEKARANG", pnlthp1);
    btnTutup = NewButton("btnTutup", "TUTUP", pnlthp1);
    auto* amount = new QHBoxLayout;
    amount->addWidget(amountLabel);
    amount->addWidget(txtNominalSetor);
    amount->addStretch(1);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(btnBayarSekarang);
    entryButtons->addWidget(btnTutup);
    entryButtons->addStretch(1);
    StackColumn(pnlthp1, {title, presets, amount, note, entryButtons});

    // Transfer.
    pnlthp2 = new QWidget;
    pnlthp2->setObjectName("pnlthp2");
    lblIdTiket = NewLabel("lblIdTiket", "", pnlthp2);
    lblIdTiket->setStyleSheet("font-weight: bold;");
    lblNominal = NewLabel("lblNominal", "", pnlthp2);
    lblReqTiket = NewLabel("lblReqTiket", "", pnlthp2);
    Label14 = NewLabel("Label14", "", pnlthp2);
    Label14->setStyleSheet("font-weight: bold; font-size: 14pt;");
    lblKadaluarsaTiket = NewLabel("lblKadaluarsaTiket", "", pnlthp2);
    lblTotalSetor = new QLabel(pnlthp2);
    lblTotalSetor->setObjectName("lblTotalSetor");
    lblTotalSetor->setTextFormat(Qt::RichText);
    lblTotalSetor->setTextInteractionFlags(Qt::NoTextInteraction);
    lblTotalSetor->setOpenExternalLinks(false);
    QGridLayout* times = CaptionedRows(pnlthp2, {{"Waktu permintaan", lblReqTiket},
                                                 {"Sisa waktu pembayaran", Label14},
                                                 {"Batas pembayaran", lblKadaluarsaTiket},
                                                 {"Total transfer Rp.", lblTotalSetor}});
    auto* accounts = new QGridLayout;
    // Four account rows are always built. An unnamed account only hides its row, so lblBiayaAdmin
    // keeps four entries for ShowTicket's fee loop.
    for (std::size_t i = 0; i < 4; ++i) {
        const Account account = AccountOf(ctx_.site, i);
        const int row = static_cast<int>(i);
        lblBank[i] = NewLabel(Numbered("lblBank", i).toLatin1().constData(),
                              ToQString(account.bank), pnlthp2);
        lblBank[i]->setStyleSheet("font-weight: bold;");
        lblRekening[i] = NewLabel(Numbered("lblRekening", i).toLatin1().constData(),
                                  ToQString(account.number), pnlthp2);
        lnkCopy[i] = NewButton(Numbered("lnkCopy", i).toLatin1().constData(), "copy", pnlthp2);
        lnkCopy[i]->setFlat(true);
        lnkCopy[i]->setCursor(Qt::PointingHandCursor);
        lnkCopy[i]->setStyleSheet("color: #0645ad; text-decoration: underline;");
        lnkCopy[i]->setAccessibleName(ToQString("copy rekening " + account.bank));
        lblNamaRekening[i] = NewLabel(Numbered("lblNamaRekening", i).toLatin1().constData(),
                                      ToQString(account.holder), pnlthp2);
        lblBiayaAdmin[i] = NewLabel(Numbered("lblBiayaAdmin", i).toLatin1().constData(), "",
                                    pnlthp2);
        accounts->addWidget(lblBank[i], row, 0);
        accounts->addWidget(lblRekening[i], row, 1);
        accounts->addWidget(lnkCopy[i], row, 2);
        accounts->addWidget(lblNamaRekening[i], row, 3);
        accounts->addWidget(lblBiayaAdmin[i], row, 4);
        // An account the site does not name is not shown.
        for (QWidget* w : std::initializer_list<QWidget*>{lblBank[i], lblRekening[i], lnkCopy[i],
                                                          lblNamaRekening[i], lblBiayaAdmin[i]})
            w->setVisible(!account.number.empty());
        connect(lnkCopy[i], &QPushButton::clicked, this, [this, i] { CopyAccount(static_cast<int>(i)); });
    }
    accounts->setColumnStretch(5, 1);
    auto* warning = NewLabel("lblPeringatan", "Pastikan jumlah transfer tepat hingga 5 digit terakhir,",
                             pnlthp2);
    warning->setStyleSheet("color: #d40000; font-weight: bold;");
    lblStatus = NewLabel("lblStatus", "Menunggu", pnlthp2);
    btnDetailPembayaran = NewButton("btnDetailPembayaran", "Detail Pembayaran", pnlthp2);
    auto* transferButtons = new QHBoxLayout;
    transferButtons->addWidget(new QLabel("Status :", pnlthp2));
    transferButtons->addWidget(lblStatus);
    transferButtons->addStretch(1);
    transferButtons->addWidget(btnDetailPembayaran);
    StackColumn(pnlthp2,
                {lblIdTiket, lblNominal, times, warning, accounts, transferButtons});

    // Details.
    pnlthp3 = new QWidget;
    pnlthp3->setObjectName("pnlthp3");
    lblNominalDtl = NewLabel("lblNominalDtl", "", pnlthp3);
    lblTiketDtl = NewLabel("lblTiketDtl", "", pnlthp3);
    lblTotalDtl = NewLabel("lblTotalDtl", "", pnlthp3);
    lblTotalDtl->setStyleSheet("font-weight: bold; font-size: 14pt;");
    lblStatusDtl = NewLabel("lblStatusDtl", "Menunggu", pnlthp3);
    QGridLayout* summary = CaptionedRows(pnlthp3, {{"Top Up Saldo Rp.", lblNominalDtl},
                                                   {"Kode unik Rp.", lblTiketDtl},
                                                   {"Total transfer Rp.", lblTotalDtl},
                                                   {"Status", lblStatusDtl}});
    btnKembali = NewButton("btnKembali", "DETAIL PEMBAYARAN", pnlthp3);
    btnBatal = NewButton("btnBatal", "BATALKAN TOP UP", pnlthp3);
    btnTutupDtl = NewButton("btnTutupDtl", "Tutup", pnlthp3);
    auto* detailButtons = new QHBoxLayout;
    detailButtons->addWidget(btnKembali);
    detailButtons->addWidget(btnBatal);
    detailButtons->addWidget(btnTutupDtl);
    detailButtons->addStretch(1);
    StackColumn(pnlthp3, {NewLabel("lblJudulDtl", "TIKET TOP UP PLAFON", pnlthp3), summary,
                          detailButtons});

    panels->addWidget(pnlthp1);
    panels->addWidget(pnlthp2);
    panels->addWidget(pnlthp3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels);
    resize(1000, 600);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // One tick per second drives Timer1Timer. It does not start here; ShowTicket starts it once a
    // valid deadline is known.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tf_tiketdeposit::Timer1Timer);
    // Editing the amount by hand removes the frame, since the amount may no longer be the framed
    // preset's.
    connect(txtNominalSetor, &QLineEdit::textEdited, this, &Tf_tiketdeposit::HideFrame);
    connect(btnBayarSekarang, &QPushButton::clicked, this,
            &Tf_tiketdeposit::btnBayarSekarangClick);
    // Both close buttons go through closeEvent, which stops the countdown and brings the strips
    // back.
    connect(btnTutup, &QPushButton::clicked, this, &QWidget::close);
    connect(btnTutupDtl, &QPushButton::clicked, this, &QWidget::close);
    connect(btnDetailPembayaran, &QPushButton::clicked, this,
            [this] { panels->setCurrentWidget(pnlthp3); });
    connect(btnKembali, &QPushButton::clicked, this, [this] { panels->setCurrentWidget(pnlthp2); });
    connect(btnBatal, &QPushButton::clicked, this, &Tf_tiketdeposit::btnBatalClick);

    // Opening: the pending ticket, if the payment point has one.
    bottomStrip_.Hide(this, "pBawah");
    // The menu strip, like the bottom strip above it, stays hidden while the screen is open and is
    // restored in closeEvent.
    menuStrip_.Hide(this, "pnlMenuAtas");
    panels->setCurrentWidget(pnlthp1);
    // A pending ticket opens straight on the details panel. The no-pending code leaves the entry
    // panel, and a failed reply check is not reported here. Any other outcome shows the host's
    // text, or the fetch-failed text when it is blank.
    const AdminReply reply = Ask(GetTicketRequest());
    if (reply.Ok()) {
        ShowTicket(ParseDepositTicket(reply.Text), pnlthp3);
    } else if (!reply.CheckFailed && reply.ResponseCode != kNoPendingTicket) {
        ShowOperatorMessage(ctx_.ui, kMessageCode, 100,
                            Trim(reply.Text).empty() ? std::string(kFetchFailed) : reply.Text);
        // showEvent reads this flag to put the entry panel in front whenever the screen is shown.
        fetchFailed_ = true;
    }
}

AdminReply Tf_tiketdeposit::Ask(const std::string& data) {
    // Each exchange asks the engine with code "637" and checks the reply against this point and
    // its token. It is then logged with the code, the request data, and the response code, or "-"
    // when nothing was answered.
    const AdminReply reply = ctx_.engine.ReadAdminReply(
        ctx_.engine.AdminRequest(data, kDepositTicketCode), ReplyCheck::ThisPointAndToken);
    ctx_.log.WriteActivityLog("[DEPOSIT] 70." + std::string(kDepositTicketCode) + " 48." + data +
                              " 39." + (reply.Answered ? reply.ResponseCode : "-"));
    return reply;
}

void Tf_tiketdeposit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (fetchFailed_) panels->setCurrentWidget(pnlthp1);
}

void Tf_tiketdeposit::closeEvent(QCloseEvent* event) {
    // The timer is stopped first, so no tick can call close on a screen that is already closing.
    StopCountdown();
    bottomStrip_.Restore();
    menuStrip_.Restore();
    QWidget::closeEvent(event);
}

void Tf_tiketdeposit::PresetClick(int index) {
    // Out-of-range indexes are ignored. The amount is set to the preset even when the frame cannot
    // be drawn for some reason.
    if (index < 0 || index >= static_cast<int>(imgButton.size())) return;
    const QToolButton* preset = imgButton[static_cast<std::size_t>(index)];
    txtNominalSetor->SetNumerik(kPresets[index]);
    // The rectangle is taken in pnlthp1 coordinates because that panel owns the strips. With t = 3
    // and a button at (10,20) sized 150x56, the top strip is (7,17,156,3) and the bottom one
    // starts at y 76, just below r.bottom() of 75.
    const QRect r(preset->mapTo(pnlthp1, QPoint(0, 0)), preset->size());
    constexpr int t = 3;
    imgBingkai[0]->setGeometry(r.left() - t, r.top() - t, r.width() + 2 * t, t);
    imgBingkai[1]->setGeometry(r.left() - t, r.bottom() + 1, r.width() + 2 * t, t);
    imgBingkai[2]->setGeometry(r.left() - t, r.top(), t, r.height());
    imgBingkai[3]->setGeometry(r.right() + 1, r.top(), t, r.height());
    for (QFrame* line : imgBingkai) {
        // Raised so the strips are drawn over the button and the neighbouring widgets.
        line->raise();
        line->show();
    }
}

void Tf_tiketdeposit::HideFrame() {
    for (QFrame* line : imgBingkai)
        line->hide();
}

void Tf_tiketdeposit::btnBayarSekarangClick() {
    const Money amount = txtNominalSetor->Numerik();
    // The amount is checked before any request goes out: 50000 and 150000 are answered locally
    // with the minimum or multiple message.
    switch (CheckTopUpAmount(amount)) {
        case TopUpAmount::BelowMinimum:
            ShowOperatorMessage(ctx_.ui, kMessageCode, 100,
                                "NOMINAL SETORAN MINIMUM Rp." + FormatRupiah(kTopUpStep));
            return;
        case TopUpAmount::NotAMultiple:
            ShowOperatorMessage(ctx_.ui, kMessageCode, 100,
                                "NOMINAL SETORAN HARUS KELIPATAN Rp." + FormatRupiah(kTopUpStep));
            return;
        case TopUpAmount::Ok:
            break;
    }
    btnBayarSekarang->setEnabled(false);
    // The button stays disabled during the exchanges. Enable's destructor turns it back on
    // whichever return ends the method.
    struct Enable {
        QPushButton* button;
        ~Enable() { button->setEnabled(true); }
    } enable{btnBayarSekarang};

    // The pending ticket first, so that there is never more than one.
    const AdminReply pending = Ask(GetTicketRequest());
    // A reply that fails its check gets the generic response message, and no ticket is created.
    if (pending.CheckFailed) {
        ShowOperatorMessage(ctx_.ui, kMessageCode, 100, kResponseFailed);
        return;
    }
    if (pending.Ok()) {
        const DepositTicket ticket = ParseDepositTicket(pending.Text);
        ShowOperatorMessage(ctx_.ui, kMessageCode, 100,
                            kPendingTicket + GroupThousands(ticket.total));
        ShowTicket(ticket, pnlthp3);
        return;
    }
    // Only the explicit no-pending code lets creation go ahead. Any other code ends the click,
    // with a message only if the host actually answered.
    if (pending.ResponseCode != kNoPendingTicket) {
        // A refusal is told; a lost connection has been told by the channel.
        if (pending.Answered)
            ShowOperatorMessage(ctx_.ui, kMessageCode, 100,
                                Trim(pending.Text).empty() ? std::string(kFetchFailed)
                                                           : pending.Text);
        return;
    }
    // A newly created ticket opens on the transfer panel so the operator sees the accounts. A
    // pending one opens on the details panel.
    const AdminReply created = Ask(SetTicketRequest(amount));
    if (created.CheckFailed) {
        ShowOperatorMessage(ctx_.ui, kMessageCode, 100, kResponseFailed);
    } else if (created.Ok()) {
        ShowTicket(ParseDepositTicket(created.Text), pnlthp2);
    } else if (created.Answered) {
        ShowOperatorMessage(ctx_.ui, kMessageCode, 100,
                            Trim(created.Text).empty() ? std::string(kCreateFailed) : created.Text);
    }
}

void Tf_tiketdeposit::ShowTicket(const DepositTicket& ticket, QWidget* panel) {
    // The grouped total is shown on both panels. lblTotalDtl's copy is later read back by
    // btnBatalClick to name the ticket to delete.
    const std::string total = GroupThousands(ticket.total);
    lblIdTiket->setText(ToQString("ID Tiket : #" + GroupThousands(ticket.code)));
    lblNominal->setText(ToQString("Top Up Saldo Rp." + GroupThousands(ticket.amount)));
    lblReqTiket->setText(ToQString(TicketTimeText(ticket.requested)));
    lblKadaluarsaTiket->setText(ToQString(TicketTimeText(ticket.deadline)));
    lblTotalSetor->setText(ToQString(TotalMarkup(total)));
    // One fee per account row, in the same order as the site's accounts. Rows of unnamed accounts
    // are filled but stay hidden.
    for (std::size_t i = 0; i < lblBiayaAdmin.size(); ++i)
        lblBiayaAdmin[i]->setText(ToQString("Biaya Admin Rp " + GroupThousands(ticket.fees[i])));
    lblNominalDtl->setText(ToQString(GroupThousands(ticket.amount)));
    lblTiketDtl->setText(ToQString(GroupThousands(ticket.code)));
    lblTotalDtl->setText(ToQString(total));
    panels->setCurrentWidget(panel);

    requested_ = ParseTimestamp(ticket.requested);
    deadline_ = ParseTimestamp(ticket.deadline);
    // Without a readable deadline there is no countdown. The timer is stopped, so a countdown left
    // from an earlier ticket cannot close the screen.
    if (!deadline_.isValid()) {
        StopCountdown();
        Label14->setText("-- : -- : --");
        ShowOperatorMessage(ctx_.ui, kMessageCode, 100, kBadDeadline);
        return;
    }
    // The first value is written at once instead of after the first tick. The separators get
    // spaces, so "01:02:05" shows as "01 : 02 : 05".
    Label14->setText(
        ToQString(ReplaceAll(RemainingTime(ctx_.clock.Now(), deadline_), ":", " : ")));
    Timer1->start();
}

void Tf_tiketdeposit::StopCountdown() {
    Timer1->stop();
}

void Tf_tiketdeposit::Timer1Timer() {
    // A deadline cleared by a cancel, or one that was never read, stops the ticking.
    if (!deadline_.isValid()) {
        StopCountdown();
        return;
    }
    const QDateTime now = ctx_.clock.Now();
    const std::string remaining = RemainingTime(now, deadline_);
    // "00:00:00" also appears when less than a second remains, since RemainingTime counts whole
    // seconds. The screen closes at that point.
    if (remaining == "00:00:00") {
        Label14->setText("00 : 00 : 00");
        StopCountdown();
        close();
        return;
    }
    Label14->setText(ToQString(ReplaceAll(remaining, ":", " : ")));
    if (now > deadline_) {
        StopCountdown();
        close();
    }
}

void Tf_tiketdeposit::btnBatalClick() {
    // The ticket is named by the digits of the total on the details panel, so "1.000.123" is sent
    // as DEL-TIKET|1000123.
    const AdminReply reply = Ask(DeleteTicketRequest(FromQString(lblTotalDtl->text())));
    if (reply.Ok()) {
        // On success the host's text is shown only when it is not blank.
        if (!Trim(reply.Text).empty()) ShowOperatorMessage(ctx_.ui, kMessageCode, 100, reply.Text);
        // The cancelled ticket's deadline no longer closes the screen.
        StopCountdown();
        // The invalid deadline makes any tick that is still queued stop instead of closing the
        // screen.
        deadline_ = QDateTime();
        panels->setCurrentWidget(pnlthp1);
        return;
    }
    ShowOperatorMessage(ctx_.ui, kMessageCode, 100,
                        reply.CheckFailed                ? std::string(kResponseFailed)
                        : Trim(reply.Text).empty()       ? std::string(kCancelFailed)
                                                         : reply.Text);
}

void Tf_tiketdeposit::CopyAccount(int index) {
    if (index < 0 || index >= static_cast<int>(lblRekening.size())) return;
    const std::string number = FromQString(lblRekening[static_cast<std::size_t>(index)]->text());
    // Spaces are removed before copying: "123 456 789" goes to the clipboard as "123456789".
    QGuiApplication::clipboard()->setText(ToQString(ReplaceAll(number, " ", "")));
}

// ---------------------------------------------------------------------------------------------

QPoint DepositPopupPlacement(const QSize& window, const QRect& screen) {
    // The window is centred on the screen and nudged by 10 and 15. For 420x140 on a 1024x768
    // screen at the origin this gives (312, 329). A window taller than about the screen makes top
    // fall below 15, and top is then set to 25.
    const int left = (screen.width() - window.width()) / 2 + 10;
    int top = (screen.height() - window.height()) / 2 + 15;
    if (top < 15) top = 25;
    return {screen.x() + left, screen.y() + top};
}

Tf_PopUpDeposit::Tf_PopUpDeposit(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    // Frameless dialog. Until a picture loads it shows the zero-balance text in a fixed 420x140
    // layout.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName("Tf_PopUpDeposit");
    imgDeposit = new QLabel(this);
    imgDeposit->setObjectName("imgDeposit");
    imgDeposit->hide();
    // The text's "\r\n" pairs become plain line breaks for the label.
    lblInfo = NewLabel("lblInfo", ToQString(ReplaceAll(kNoPicture, "\r\n", "\n")), this);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setGeometry(10, 10, 400, 80);
    buTutup = new QPushButton("&TUTUP", this);
    buTutup->setObjectName("buTutup");
    buTutup->setGeometry(170, 100, 80, 28);
    connect(buTutup, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 140);
}

void Tf_PopUpDeposit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The picture is loaded only on the first show. Showing the dialog again reuses whatever it
    // loaded or failed to load.
    if (loaded_) return;
    loaded_ = true;
    LoadPicture(ScreenOf(this));
}

bool Tf_PopUpDeposit::LoadPicture(const QRect& screen) {
    ConsoleValues& console = ctx_.console;
    // Only an exchange that brings back some response marks the address as asked. An empty
    // response is asked again at the next load. The answer is kept in the shared console values,
    // so later popups of the same run reuse it.
    if (!console.DepositInfoAsked) {
        const std::string response =
            ctx_.engine.AdminRequest(kDepositInfoData, kDepositInfoCode);
        // A failed exchange is asked again next time; an answer is kept for the run.
        if (!response.empty()) {
            console.DepositInfoAsked = true;
            // The reply is read with no point or token check. Only an OK reply sets the address,
            // and a refusal with text is shown under its own message code.
            const AdminReply reply = ctx_.engine.ReadAdminReply(response, ReplyCheck::None);
            if (reply.Ok())
                console.DepositInfoAddress = reply.Text;
            else if (!Trim(reply.Text).empty())
                ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, reply.Text);
        }
    }
    const std::string& address = console.DepositInfoAddress;
    // A blank address leaves the default text and the original size.
    if (Trim(address).empty()) return false;
    const std::string file = ctx_.programFolder + DepositPictureFileName(address);
    // An existing file with the address's name is used without downloading. A failed download is
    // only logged, and loading the file is still attempted.
    if (!QFileInfo::exists(QString::fromStdString(file)) &&
        !ctx_.web.DownloadToFile(Trim(address), file))
        ctx_.log.WriteActivityLog("[DEPOSIT] gambar informasi deposit tidak dapat diunduh");
    const QPixmap picture(QString::fromStdString(file));
    // A file that is missing or is not a readable image keeps the text layout, and the result is
    // false.
    if (picture.isNull()) return false;
    lblInfo->hide();
    imgDeposit->setPixmap(picture);
    imgDeposit->setGeometry(10, 10, picture.width(), picture.height());
    imgDeposit->show();
    // The dialog grows to the picture plus 20 wide and 100 high. The button is centred
    // horizontally 40 pixels below the picture, and the whole window is then placed on the screen
    // measured in showEvent.
    resize(picture.width() + 20, picture.height() + 100);
    buTutup->move((width() - buTutup->width()) / 2, picture.height() + 40);
    move(DepositPopupPlacement(size(), screen));
    return true;
}

}  // namespace tago
