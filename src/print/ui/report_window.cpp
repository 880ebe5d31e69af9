/*
 * Builds the report preview window and its page-range dialog and carries out their printing.
 * TF_Laporan splits the lines once in its constructor, and those same lines feed the read-only
 * view, dot-matrix paging and ink printing. A dot-matrix print paginates, asks for the range
 * through TF_BatasCetakLap when there are two pages or more, and sends ReportPrintLines' output to
 * the raw sink. An ink print draws the lines through a QPrinter, either into a PDF file in the ink
 * folder or to a printer picked in the print dialog. Modal windows run through the setup's exec
 * hook when one is given.
 */
#include "print/ui/report_window.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "core/ui/widgets.h"
#include "print/ink_printer.h"
#include "print/raw_printer.h"
#include "print/report_pages.h"

namespace tago {
namespace {

constexpr int kMemoFontSize = 9;
constexpr int kInkFontSize = 8;
constexpr const char* kRangeCode = "F16:I_TR";

// The caption also serves as the button's accessible name.
QRadioButton* Choice(const char* name, const QString& caption, QWidget* parent) {
    auto* choice = new QRadioButton(caption, parent);
    choice->setObjectName(name);
    choice->setAccessibleName(caption);
    return choice;
}

}  // namespace

std::string ReportWindowTitle(std::string_view code, const QDateTime& now) {
    return "[TAGO] -PP " + std::string(code) + ", " +
           now.toString("dd/MM/yyyy HH:mm:ss").toStdString();
}

// ---------------------------------------------------------------------------------------------
// TF_BatasCetakLap

TF_BatasCetakLap::TF_BatasCetakLap(int pages, OperatorUi& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), pages_(pages) {
    setObjectName("TF_BatasCetakLap");
    setWindowTitle(" BATAS PERCETAKAN ");
    auto* header = new QLabel(" BATAS PERCETAKAN ", this);
    header->setObjectName("lblHeader");
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet("font-weight: bold;");

    // The all-pages choice carries the count in its caption, such as "7 Halaman". It is checked
    // from the start, so pressing Cetak at once prints every page.
    rbSemua = Choice("rbSemua", QString::number(pages) + " Halaman", this);
    rbDariHal = Choice("rbDariHal", "Dari Hal", this);
    txtDariHal = new QLineEdit(this);
    txtDariHal->setObjectName("txtDariHal");
    txtDariHal->setAccessibleName("Dari Hal");
    // Five characters cap what can be typed; ReadPageRange still judges the number itself.
    txtDariHal->setMaxLength(5);
    txtSampaiHal = new QLineEdit(this);
    txtSampaiHal->setObjectName("txtSampaiHal");
    txtSampaiHal->setMaxLength(5);
    QLabel* lblSampai = FieldCaption("Sampai Hal", txtSampaiHal, this);
    btnCetak = NamedButton("btnCetak", "&Cetak", this);
    btnBatal = NamedButton("btnBatal", "&Batal", this);
    btnCetak->setDefault(true);
    rbSemua->setChecked(true);

    auto* range = new QHBoxLayout;
    range->addWidget(rbDariHal);
    range->addWidget(txtDariHal);
    range->addWidget(lblSampai);
    range->addWidget(txtSampaiHal);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCetak);
    buttons->addWidget(btnBatal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(rbSemua);
    layout->addLayout(range);
    layout->addLayout(buttons);

    // The operator's own choice of "Dari Hal" leads into the first box; entering a box chooses
    // "Dari Hal" and leaves the caret where it went.
    connect(rbDariHal, &QRadioButton::clicked, this, [this] { txtDariHal->setFocus(); });
    txtDariHal->installEventFilter(this);
    txtSampaiHal->installEventFilter(this);
    connect(btnCetak, &QPushButton::clicked, this, &TF_BatasCetakLap::btnCetakClick);
    connect(btnBatal, &QPushButton::clicked, this, &TF_BatasCetakLap::btnBatalClick);
}

// Both boxes are emptied on every show, so a dialog shown again never offers the previous range.
void TF_BatasCetakLap::showEvent(QShowEvent* event) {
    txtDariHal->clear();
    txtSampaiHal->clear();
    QDialog::showEvent(event);
}

bool TF_BatasCetakLap::eventFilter(QObject* watched, QEvent* event) {
    // Focus or a click in either box selects "Dari Hal". The event is then passed on unchanged, so
    // the box still gets its focus and caret.
    if ((watched == txtDariHal || watched == txtSampaiHal) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        rbDariHal->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

void TF_BatasCetakLap::btnCetakClick() {
    // With all pages chosen the range is 1 to pages and AllPages() reports true, so the caller
    // keeps its own full range.
    if (rbSemua->isChecked()) {
        allPages_ = true;
        first_ = 1;
        last_ = pages_;
        accept();
        return;
    }
    const std::string firstText = FromQString(txtDariHal->text());
    // An empty first page is reported here under its own message number, before ReadPageRange
    // would reach the same case; every other refusal shows ReadPageRange's text.
    if (!rbDariHal->isChecked() || Trim(firstText).empty()) {
        ShowOperatorMessage(ui_, kRangeCode, 9,
                            "SILAHKAN ISI NOMOR HALAMAN AWAL YANG AKAN DICETAK.");
        return;
    }
    const PageRangeChoice choice =
        ReadPageRange(firstText, FromQString(txtSampaiHal->text()), pages_);
    if (!choice.ok) {
        ShowOperatorMessage(ui_, kRangeCode, 100, choice.problem);
        return;
    }
    // The results change only on acceptance; a cancelled dialog leaves the defaults in place.
    allPages_ = false;
    first_ = choice.first;
    last_ = choice.last;
    accept();
}

void TF_BatasCetakLap::btnBatalClick() {
    reject();
}

// ---------------------------------------------------------------------------------------------
// TF_Laporan

TF_Laporan::TF_Laporan(ReportWindowSetup setup, std::string title, std::vector<std::string> lines)
    : QDialog(setup.parent),
      setup_(std::move(setup)),
      title_(std::move(title)),
      lines_(SplitReportLines(lines)) {
    setObjectName("TF_Laporan");
    setWindowTitle(ToQString(title_));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    // Plain text format shows a title holding markup characters exactly as typed.
    lblHeader = new QLabel(ToQString(" Preview : " + title_), this);
    lblHeader->setObjectName("lblHeader");
    lblHeader->setStyleSheet("font-weight: bold; font-size: 12pt;");
    lblHeader->setTextFormat(Qt::PlainText);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setContextMenuPolicy(Qt::NoContextMenu);
    // Without wrapping and with a monospace font, the report's columns stay aligned on screen.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(MonospaceFont(kMemoFontSize));
    Memo1->setAccessibleName("Laporan");
    lblHeader->setBuddy(Memo1);
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines_.size()));
    for (const std::string& line : lines_)
        shown << ToQString(line);
    // The view shows the lines already split, so the screen and both print paths work from the
    // same lines.
    Memo1->setPlainText(shown.join('\n'));

    auto* printerOption = new QGroupBox("Printer Option", this);
    printerOption->setObjectName("rgPrinterOption");
    printerOption->setAccessibleName("Printer Option");
    rbDotMatrix = Choice("rbDotMatrix", "Dot Matrix", printerOption);
    rbTinta = Choice("rbTinta", "Tinta", printerOption);
    // Dot matrix is the default printer type; Tinta switches btnCetakClick to ink printing.
    rbDotMatrix->setChecked(true);
    auto* options = new QHBoxLayout(printerOption);
    options->addWidget(rbDotMatrix);
    options->addWidget(rbTinta);

    btnCetak = NamedButton("btnCetak", "&Cetak", this);
    btnClose = NamedButton("btnClose", "C&lose", this);
    pnlProses = new QLabel("Dalam Prosess .......", this);
    pnlProses->setObjectName("pnlProses");
    pnlProses->setStyleSheet("background: #fff3c4; font-weight: bold; padding: 4px;");
    // The busy notice shows only while PaginateReport runs in PrintDotMatrix.
    pnlProses->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(printerOption);
    bottom->addWidget(pnlProses);
    bottom->addStretch(1);
    bottom->addWidget(btnCetak);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);

    connect(btnCetak, &QPushButton::clicked, this, &TF_Laporan::btnCetakClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_Laporan::btnCloseClick);

    QRect area = setup_.area;
    // Without an area of its own, the window takes the geometry of the parent's top-level window.
    // With neither, Qt's default placement stands.
    if (!area.isValid() && setup_.parent != nullptr) area = setup_.parent->window()->geometry();
    if (area.isValid()) setGeometry(area);
}

void TF_Laporan::showEvent(QShowEvent* event) {
    // The flag pairs each hiding of the menu column with exactly one showing in hideEvent, however
    // often the window is shown or hidden.
    if (!menuHidden_ && setup_.menuColumn) {
        setup_.menuColumn(false);
        menuHidden_ = true;
    }
    QDialog::showEvent(event);
}

void TF_Laporan::hideEvent(QHideEvent* event) {
    if (menuHidden_ && setup_.menuColumn) {
        setup_.menuColumn(true);
        menuHidden_ = false;
    }
    QDialog::hideEvent(event);
}

int TF_Laporan::Exec(QDialog& dialog) {
    // With an exec hook, tests see the dialog without blocking; without one, the dialog runs its
    // own modal loop.
    return setup_.exec ? setup_.exec(dialog) : dialog.exec();
}

void TF_Laporan::Tell(const std::string& code, const std::string& text) {
    // Messages are dropped without notice when no operator UI is set.
    if (setup_.ui != nullptr) ShowOperatorMessage(*setup_.ui, code, 100, text);
}

void TF_Laporan::btnCloseClick() {
    close();
}

void TF_Laporan::btnCetakClick() {
    // An empty report is refused before any printer work; otherwise the radio buttons choose the
    // print path.
    if (lines_.empty()) {
        Tell("F21:I-TR", "TIDAK ADA DATA LAPORAN YANG AKAN DICETAK.");
        return;
    }
    if (rbTinta->isChecked())
        PrintInk();
    else
        PrintDotMatrix();
}

void TF_Laporan::PrintDotMatrix() {
    // The same printer name sets both the page length (78 or 81) and the set-up and feed lines, so
    // pages and commands always match.
    const bool lq = IsLq300PlusPrinter(setup_.printerName);
    const int pageLength = ReportPageLength(setup_.printerName);
    pnlProses->show();
    const PagedReport paged = PaginateReport(lines_, pageLength);
    pnlProses->hide();

    int first = 1;
    int last = paged.pages;
    // A one-page report prints without the range dialog. A report of two pages or more needs the
    // UI for the dialog, and nothing prints without it or when the dialog is cancelled.
    if (paged.pages >= 2) {
        if (setup_.ui == nullptr) return;
        TF_BatasCetakLap dialog(paged.pages, *setup_.ui, this);
        if (Exec(dialog) != QDialog::Accepted) return;
        if (!dialog.AllPages()) {
            first = dialog.FirstPage();
            last = dialog.LastPage();
        }
    }
    const std::vector<std::string> out =
        ReportPrintLines(paged, pageLength, first, last, ReportFooterPrefix(title_), lq);
    // An empty result means the range fell outside the report. Nothing is sent without a sink
    // either, and neither case is logged.
    if (out.empty() || setup_.sink == nullptr) return;
    const PrintError error = RawPrintReportLines(*setup_.sink, setup_.rawQueue, out);
    // For pages 2 to 4 of 7 printed, the log line is "LAPORAN|CETAK|2-4/7|OK". A failure puts
    // "|GAGAL|" and the printer's message in place of "|OK", and the operator is shown the cause
    // from PrintFailureCause.
    if (setup_.log != nullptr)
        setup_.log->WriteActivityLog("LAPORAN|CETAK|" + std::to_string(first) + "-" +
                                     std::to_string(last) + "/" + std::to_string(paged.pages) +
                                     (error ? "|GAGAL|" + error->message : "|OK"));
    if (error) Tell("F21:E-TR", "LAPORAN TIDAK DAPAT DICETAK :\r" + PrintFailureCause(*error));
}

void TF_Laporan::PrintInk() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName("LAPORAN");
    // With an ink folder, the print becomes a PDF named after the clock time down to milliseconds;
    // mkpath creates the folder when it is missing.
    if (!setup_.inkFolder.empty()) {
        QDir().mkpath(QString::fromStdString(setup_.inkFolder));
        const QDateTime now = setup_.clock != nullptr ? setup_.clock->Now() : QDateTime();
        printer.setOutputFormat(QPrinter::PdfFormat);
        QString path = QDir(QString::fromStdString(setup_.inkFolder))
                           .filePath("LAPORAN-" + now.toString("yyyyMMdd-HHmmsszzz"));
        QString candidate = path + ".pdf";
        // An existing file is never overwritten: the name takes -1, -2 and so on until it is free.
        for (int n = 1; QFile::exists(candidate); ++n)
            candidate = path + "-" + QString::number(n) + ".pdf";
        printer.setOutputFileName(candidate);
    } else {
        QPrintDialog dialog(&printer, this);
        // Without a folder the operator picks the printer, and cancelling prints and logs nothing.
        if (Exec(dialog) != QDialog::Accepted) return;
    }
    // Errors of page printing are not the operator's to handle; the log keeps them.
    const PrintError error = PrintLinesOnCanvas(printer, lines_, 0, kInkFontSize);
    if (error && setup_.log != nullptr)
        setup_.log->WriteActivityLog("LAPORAN|TINTA|GAGAL|" + error->message);
}

void ShowReportWindow(const std::vector<std::string>& lines, std::string_view code,
                      const ReportWindowSetup& setup) {
    // The title's time is read once, at opening; without a clock an invalid QDateTime is used.
    const QDateTime now = setup.clock != nullptr ? setup.clock->Now() : QDateTime();
    // The window is a local, so it is gone when this function returns; the exec hook, when set,
    // takes the place of the modal loop.
    TF_Laporan window(setup, ReportWindowTitle(code, now), lines);
    window.setModal(true);
    if (setup.exec)
        setup.exec(window);
    else
        window.exec();
}

}  // namespace tago
