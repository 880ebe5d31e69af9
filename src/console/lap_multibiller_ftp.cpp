/*
 * Runs the payment report screen. On first show it bounds the date pickers and offers the report
 * kinds that the console's report option allows. It then fills the operator, product and counter
 * choosers from a file named in the reporting server's reply. The show button sends a daily-list
 * or month-recap request and fetches the file the reply names. It builds the lines with the
 * records functions, logs them and hands them to the report-window hook. Each failure, from a
 * refused reply to an unreadable amount, is shown through Tell and leaves the screen open.
 */
#include "console/lap_multibiller_ftp.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/lap_multibiller_records.h"
#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "core/ui/widgets.h"

namespace tago {
namespace {

constexpr const char* kCode = "F21:I-TR";

// Used for the report-kind box and for the three choosers alike.
QComboBox* Chooser(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(260);
    box->setMaxVisibleItems(12);
    return box;
}

// Selects the first entry; on cbxJenis that emits currentIndexChanged, which FormShow blocks while
// it refills that box.
void Fill(QComboBox* box, const std::vector<std::string>& entries) {
    box->clear();
    for (const std::string& entry : entries)
        box->addItem(ToQString(entry));
    box->setCurrentIndex(0);
}

}  // namespace

Tf_LapMultibillerFTP::Tf_LapMultibillerFTP(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName("Tf_LapMultibillerFTP");
    // Because of this, close() in btnTutupClick deletes the screen rather than only hiding it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* header = new QLabel(" LAPORAN PELUNASAN ", this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");

    cbxJenis = Chooser("cbxJenis", this);
    dtpTanggal = new QDateEdit(this);
    dtpTanggal->setObjectName("dtpTanggal");
    dtpTanggal->setCalendarPopup(true);
    dtpTanggal->setDisplayFormat("dd/MM/yyyy");
    // Kept hidden at today; btnTampilkanClick only compares it with dtpTanggal and sends no second
    // date.
    dtpTanggal2 = new QDateEdit(this);
    dtpTanggal2->setObjectName("dtpTanggal2");
    dtpTanggal2->setAccessibleName("Tanggal Akhir");
    dtpTanggal2->hide();
    cbxPetugas = Chooser("cbxPetugas", this);
    cbxProduk = Chooser("cbxProduk", this);
    cbxLoket = Chooser("cbxLoket", this);
    btnTampilkan = NamedButton("btnTampilkan", "&TAMPILKAN ", this);
    btnTampilkan->setDefault(true);
    btnTutup = NamedButton("btnTutup", "T&UTUP", this);

    auto* form = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {{"JENIS LAPORAN", cbxJenis},
                                                     {"TANGGAL PELUNASAN", dtpTanggal},
                                                     {"PETUGAS", cbxPetugas},
                                                     {"PRODUK", cbxProduk},
                                                     {"LOKET", cbxLoket}};
    // Captions are kept by row index (1 is the date, 2 to 4 are the choosers) for the four label
    // members, so reordering the rows means changing those indices too.
    QLabel* labels[std::size(rows)];
    for (size_t row = 0; row < std::size(rows); ++row) {
        labels[row] = FieldCaption(rows[row].first, rows[row].second, this);
        form->addWidget(labels[row], static_cast<int>(row), 0);
        form->addWidget(rows[row].second, static_cast<int>(row), 1);
    }
    lblTanggal_ = labels[1];
    lblPetugas_ = labels[2];
    lblProduk_ = labels[3];
    lblLoket_ = labels[4];
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTampilkan);
    buttons->addWidget(btnTutup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(560, 300);

    connect(btnTampilkan, &QPushButton::clicked, this, &Tf_LapMultibillerFTP::btnTampilkanClick);
    connect(btnTutup, &QPushButton::clicked, this, &Tf_LapMultibillerFTP::btnTutupClick);
    connect(cbxJenis, &QComboBox::currentIndexChanged, this,
            &Tf_LapMultibillerFTP::cbxJenisChange);
}

void Tf_LapMultibillerFTP::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Lists and dates are set up only on the first show, so later shows keep the operator's
    // choices.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void Tf_LapMultibillerFTP::Tell(const std::string& text) {
    ShowOperatorMessage(ctx_.ui, kCode, 100, text);
}

void Tf_LapMultibillerFTP::FormShow() {
    // Both pickers end at today and open on today. A minimum applies only in January and February,
    // and clearing it first leaves other months unbounded below.
    const QDate today = ctx_.clock.Now().date();
    for (QDateEdit* picker : {dtpTanggal, dtpTanggal2}) {
        picker->clearMinimumDate();
        picker->setMaximumDate(today);
        const std::optional<QDate> earliest =
            picker == dtpTanggal ? EarliestSettlementDate(today) : EarliestSecondDate(today);
        if (earliest) picker->setMinimumDate(*earliest);
        picker->setDate(today);
    }

    const ReportKinds kinds = ReportKindsFor(ctx_.console.ReportOption);
    {
        // Blocked so that refilling does not call cbxJenisChange before the choosers are filled;
        // both exits below call it explicitly.
        const QSignalBlocker block(cbxJenis);
        Fill(cbxJenis, kinds.offered);
        cbxJenis->setCurrentIndex(kinds.selected);
    }

    // Until the server answers, each chooser holds only "SEMUA", and that entry stays if the
    // request fails.
    const ReportChoices none = ParseChoiceLists("");
    Fill(cbxPetugas, none.operators);
    Fill(cbxProduk, none.products);
    Fill(cbxLoket, none.counters);
    const AdminReply reply = ctx_.engine.ReadAdminReply(
        ctx_.engine.ReportRequest(ChoiceListsRequestData(), kReportCode), ReplyCheck::None);
    if (reply.ResponseCode != "00") {
        // A refusal with no text gets the fixed no-reply message instead of an empty box.
        Tell(reply.Text.empty() ? std::string(kNoReportReplyText) : reply.Text);
        cbxJenisChange();
        return;
    }
    const ReportChoices choices = ParseChoiceLists(ctx_.web.FetchReportFile(Trim(reply.Text)));
    Fill(cbxPetugas, choices.operators);
    Fill(cbxProduk, choices.products);
    Fill(cbxLoket, choices.counters);
    cbxJenisChange();
}

bool Tf_LapMultibillerFTP::DailyList() const {
    return FromQString(cbxJenis->currentText()) == kDailyListKind;
}

void Tf_LapMultibillerFTP::cbxJenisChange() {
    // The date, the three choosers and their captions are usable only for the daily list. With the
    // recap they are greyed out, yet the date is still sent with the recap request.
    const bool daily = DailyList();
    for (QWidget* w : {static_cast<QWidget*>(dtpTanggal), static_cast<QWidget*>(cbxPetugas),
                       static_cast<QWidget*>(cbxProduk), static_cast<QWidget*>(cbxLoket),
                       static_cast<QWidget*>(lblTanggal_), static_cast<QWidget*>(lblPetugas_),
                       static_cast<QWidget*>(lblProduk_), static_cast<QWidget*>(lblLoket_)})
        w->setEnabled(daily);
}

void Tf_LapMultibillerFTP::btnTampilkanClick() {
    // When the hidden end date lies before the chosen date, both are reset to today and nothing is
    // requested.
    if (dtpTanggal2->date() < dtpTanggal->date()) {
        Tell("\r\nTanggal Akhir tidak boleh kurang dari Tanggal Awal !!");
        const QDate today = ctx_.clock.Now().date();
        dtpTanggal->setDate(today);
        dtpTanggal2->setDate(today);
        return;
    }
    const bool daily = DailyList();
    ReportSubject subject;
    subject.date = dtpTanggal->date().toString("yyyy-MM-dd").toStdString();
    subject.idPP = ctx_.config.IdPP;
    subject.ppName = ctx_.session.PPName;
    subject.ppCity = ctx_.session.PPCity;
    subject.regionName = ctx_.session.PPCity;
    subject.operatorName = FromQString(cbxPetugas->currentText());
    subject.counter = FromQString(cbxLoket->currentText());
    subject.product = FromQString(cbxProduk->currentText());
    // Read at the click: the recap's month heading, its zero rows and the closing date all come
    // from this value.
    subject.today = ctx_.clock.Now().date();

    // The daily list sends the date as both ends of the range, with kind "0"; the recap sends only
    // "007" and the date.
    const std::string data =
        daily ? DailyPaymentsRequestData(subject.date, "0", subject.counter, subject.product,
                                         subject.operatorName)
              : MonthRecapRequestData(subject.date);
    const AdminReply reply =
        ctx_.engine.ReadAdminReply(ctx_.engine.ReportRequest(data, kReportCode), ReplyCheck::None);
    if (reply.ResponseCode != "00") {
        // No empty message box: a refusal without a text, or no reply at all, says so.
        Tell(reply.Text.empty() ? std::string(kNoReportReplyText) : reply.Text);
        return;
    }
    const std::string file = ctx_.web.FetchReportFile(Trim(reply.Text));
    const BuiltReport report =
        daily ? BuildDailyReport(subject, file) : BuildMonthRecap(subject, file);
    if (!report.ok) {
        Tell(report.problem);
        return;
    }
    // For example "LAPORAN|007|<date>|58 baris". The count includes heading, blank and closing
    // lines, not only records.
    ctx_.log.WriteActivityLog(std::string("LAPORAN|") + (daily ? "003|" : "007|") + subject.date +
                              "|" + std::to_string(report.lines.size()) + " baris");
    if (ctx_.hooks.showReportWindow) ctx_.hooks.showReportWindow(this, report.lines, "01");
}

void Tf_LapMultibillerFTP::btnTutupClick() {
    close();
}

}  // namespace tago
