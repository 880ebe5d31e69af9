/*
 * Runs the client settings screen, a single page whose widgets mirror fields of ctx_.config. On
 * its first show, FormShow loads the stored configuration, fills the widgets and may run GET.
 * After that, operator edits only enable SIMPAN, which copies every widget back into ctx_.config
 * and writes it through ctx_.store. The printer kind and the paper check each other: papers 4 and
 * 5 are accepted only with DOT MATRIX, and the model list is rebuilt whenever the kind changes.
 * GET derives the device key shown in the four ID boxes and, for some partner codes, registers it
 * with the host.
 */
#include "console/konfig_client.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/config_store.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/startup.h"
#include "core/text.h"
#include "core/ui/field_length.h"
#include "platform/platform.h"

namespace tago {

namespace {

// A row of the model list: the name the operator sees, and the code stored as ConfigTypePrinter.
struct PrinterModel {
    const char* name;
    const char* code;
};
constexpr PrinterModel kInkModels[] = {{"SUPPORT ALL PRINTER PRINTER", "PRINTER_TINTA"}};
constexpr PrinterModel kDotMatrixModels[] = {{"LX-300+", "LX-300+"},
                                             {"LX-300+II", "LX-300+II"},
                                             {"LX-300", "LX-300"},
                                             {"LX-800", "LX-800"},
                                             {"LAINNYA", "OTHER_PRINTER"}};

constexpr std::string_view kNoPartnerText =
    "Kode Mitra belum terisi,\r\nsilahkan install ulang aplikasi client untuk mengisi kode "
    "mitra  !";
constexpr std::string_view kPaperRefusedText =
    " KHUSUS SETINGAN KERTAS INI,\rHANYA BISA UNTUK PRINTER DOT MATRIX SAJA";
constexpr std::string_view kPrinterRefusedText =
    " KHUSUS SETINGAN KERTAS YANG ANDA PILIH,\rHANYA BISA UNTUK PRINTER DOT MATRIX SAJA";

// A sample electricity receipt in the host's markup; it names itself a test.
constexpr std::string_view kSampleReceipt =
    "STRUK PEMBAYARAN TAGIHAN LISTRIK|"
    "IDPEL        : 123456789012|"
    "NAMA         : CONTOH PELANGGAN|"
    "TARIF/DAYA   : R1/900 VA|"
    "BL/TH        : MEI24|"
    "STAND METER  : 00001234-00001334|"
    "RP TAG PLN   : RP        150.000|"
    "ADMIN BANK   : RP          2.500|"
    "TOTAL BAYAR  : RP        152.500|"
    "TEST CETAK - BUKAN BUKTI PEMBAYARAN|";

// Turns a stored choice into a list index, or -1 for none. Empty text, any non-digit, more than
// two digits, or a value not below count all give -1. With count 5, "3" gives 3, while "7" and
// "123" give -1. "-1", as saved for an empty choice, also gives -1 because of its minus sign. The
// two-digit cap keeps std::stoi from overflowing.
int IndexOf(const std::string& value, int count) {
    if (value.empty() || !IsAllDigits(value) || value.size() > 2) return -1;
    const int index = std::stoi(value);
    return index < count ? index : -1;
}

}  // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    box_ = new QGroupBox(caption, this);
    outer->addWidget(box_);
    auto* layout = new QVBoxLayout(box_);
    group_ = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box_);
        layout->addWidget(button);
        group_->addButton(button, i);
    }
    // Each button's id is its position, so checkedId and ItemIndex agree. idClicked follows
    // clicks, not setChecked, so SetItemIndex never emits Chosen.
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::Chosen);
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        group_->button(index)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is dropped while
    // every button is cleared and restored afterwards.
    group_->setExclusive(false);
    for (QAbstractButton* button : group_->buttons())
        button->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* RadioGroup::Item(int index) const {
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int RadioGroup::Count() const {
    return static_cast<int>(group_->buttons().size());
}

std::string PrinterModelEntry(const std::string& name, const std::string& code) {
    // The code sits after 1000 columns of padding, far from the name; PrinterModelCode reads it
    // back from the end.
    return SpaceRightPad(name, 1000) + code;
}

std::string PrinterModelCode(const std::string& entry) {
    // Takes the last 20 characters, so this works for any code up to 20 characters long. For
    // "LX-300+", those are 13 blanks and the code, trimmed to "LX-300+".
    return Trim(Copy(entry, static_cast<int>(entry.size()) - 19, 20));
}

Tf_konfigClient::Tf_konfigClient(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("Tf_konfigClient");
    // Closing deletes the widget, so no pointer to it may be used after the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("KONFIGURASI APLIKASI CLIENT ");
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel("KONFIGURASI APLIKASI CLIENT ", this);
    title->setStyleSheet("font-weight: bold;");
    root->addWidget(title);
    auto* body = new QHBoxLayout;
    root->addLayout(body);

    lstMenu = new QListWidget(this);
    lstMenu->addItem("MAIN");
    lstMenu->setFixedWidth(90);
    body->addWidget(lstMenu);
    pages = new QTabWidget(this);
    body->addWidget(pages, 1);
    auto* page = new QWidget(pages);
    pages->addTab(page, "&Lokasi");
    // The list row picks the tab; there is one row and one tab.
    connect(lstMenu, &QListWidget::currentRowChanged, pages, &QTabWidget::setCurrentIndex);

    auto* columns = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    columns->addLayout(form);
    PP = new QLineEdit(page);
    LimitTyping(PP, 9);
    form->addRow("KODE PP", PP);
    auto* ids = new QHBoxLayout;
    for (std::size_t i = 0; i < cpu.size(); ++i) {
        cpu[i] = new QLineEdit(page);
        cpu[i]->setObjectName(QString("cpu%1").arg(i + 1));
        // Four parts under one caption: each named by it and its place.
        cpu[i]->setAccessibleName(QString("ID CLIENT %1").arg(i + 1));
        LimitTyping(cpu[i], 8);
        // The ID boxes are filled only by buGetIdClick, from the device key.
        cpu[i]->setReadOnly(true);
        ids->addWidget(cpu[i]);
    }
    buGetId = new QPushButton("&GET", page);
    ids->addWidget(buGetId);
    form->addRow("ID CLIENT", ids);
    txtCAID = new QLineEdit(page);
    LimitTyping(txtCAID, 3);
    txtCAID->setReadOnly(true);
    form->addRow("KODE MITRA", txtCAID);
    cbxKoneksi = new QComboBox(page);
    cbxKoneksi->addItems({"OTOMATIS", "KONEKSI 1", "KONEKSI 2", "KONEKSI 3", "KONEKSI 4"});
    form->addRow("KONEKSI", cbxKoneksi);
    cbxPrinter = new QComboBox(page);
    cbxPrinter->setMinimumContentsLength(28);
    cbxPrinter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    form->addRow("TIPE PRINTER", cbxPrinter);

    auto* choices = new QVBoxLayout;
    columns->addLayout(choices);
    rgPrinter = new RadioGroup("PRINTER", {"OTOMATIS", "DOT MATRIX", "INK / LASER JET"}, page);
    choices->addWidget(rgPrinter);
    auto* paperBox = new QGroupBox("JENIS KERTAS", page);
    auto* paperLayout = new QVBoxLayout(paperBox);
    // The paper buttons share one exclusive group whose ids are their indices 0 to 5, the value
    // stored as ConfigPaper. Papers 4 and 5 are accepted only with dot matrix (see PaperChosen).
    paperGroup_ = new QButtonGroup(this);
    const char* papers[] = {"Kertas A4 / 2",       "Kertas A4 / 3", "Kertas A4 / 4",
                            "Kertas A4 / 4 BESAR", "Kertas A4 / 4", "Kertas Roll (Epson TM-U220)"};
    for (int i = 0; i < 6; ++i) {
        rdKertas[static_cast<std::size_t>(i)] = new QRadioButton(papers[i], paperBox);
        rdKertas[static_cast<std::size_t>(i)]->setObjectName(QString("rdKertas%1").arg(i + 1));
        paperLayout->addWidget(rdKertas[static_cast<std::size_t>(i)]);
        paperGroup_->addButton(rdKertas[static_cast<std::size_t>(i)], i);
    }
    choices->addWidget(paperBox);
    rgStruk = new RadioGroup("JENIS STRUK PLN", {"GABUNG", "PER BULAN TAGIHAN"}, page);
    choices->addWidget(rgStruk);
    rgModeReport = new RadioGroup("MODE LAPORAN", {"MODE 1", "MODE 2"}, page);
    choices->addWidget(rgModeReport);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    dxButton1 = new QPushButton("TEST CETAK", this);
    buCheckUpdates = new QPushButton("CHECK FOR UPDATES", this);
    buSimpan = new QPushButton("&SIMPAN", this);
    buTutup = new QPushButton("&TUTUP", this);
    buttons->addWidget(dxButton1);
    buttons->addWidget(buCheckUpdates);
    buttons->addStretch(1);
    buttons->addWidget(buSimpan);
    buttons->addWidget(buTutup);
    // SIMPAN starts disabled, and TUTUP is the default button until Changed enables SIMPAN and
    // makes it the default.
    buSimpan->setEnabled(false);
    buTutup->setDefault(true);

    // A new payment point code makes GET available again, so a key can be derived for it.
    connect(PP, &QLineEdit::textEdited, this, [this] {
        Changed();
        buGetId->setEnabled(true);
    });
    for (QLineEdit* box : cpu)
        connect(box, &QLineEdit::textEdited, this, [this] { Changed(); });
    connect(cbxKoneksi, &QComboBox::activated, this, [this] { Changed(); });
    connect(cbxPrinter, &QComboBox::activated, this, [this] { Changed(); });
    connect(rgPrinter, &RadioGroup::Chosen, this, &Tf_konfigClient::PrinterChosen);
    connect(paperGroup_, &QButtonGroup::idClicked, this, &Tf_konfigClient::PaperChosen);
    connect(buGetId, &QPushButton::clicked, this, &Tf_konfigClient::buGetIdClick);
    connect(buSimpan, &QPushButton::clicked, this, &Tf_konfigClient::buSimpanClick);
    connect(buTutup, &QPushButton::clicked, this, &Tf_konfigClient::buTutupClick);
    connect(dxButton1, &QPushButton::clicked, this, &Tf_konfigClient::dxButton1Click);
    connect(buCheckUpdates, &QPushButton::clicked, this, &Tf_konfigClient::buCheckUpdatesClick);
}

void Tf_konfigClient::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormShow runs on the first show only, so hiding and showing the window again keeps unsaved
    // edits.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void Tf_konfigClient::FormShow() {
    std::string error;
    // A missing file leaves ctx_.config as it is. An unreadable one is logged, and the screen then
    // shows whatever ctx_.config holds.
    if (ctx_.store.Exists() && !ctx_.store.LoadConfig(ctx_.config, &error))
        ctx_.log.WriteActivityLog("[KONFIG] apps.cfg tidak terbaca: " + error);
    const ClientConfig& c = ctx_.config;
    SetWholeText(PP, ToQString(c.IdPP));
    SetWholeText(txtCAID, ToQString(c.CaId));
    cbxKoneksi->setCurrentIndex(IndexOf(c.ConfigLink, cbxKoneksi->count()));
    // With both codes present, the key is derived at once. The button still reads GET at this
    // point, so this call registers with the host only for RNO. QHW is switched to REGISTER just
    // below and registers on a later click.
    if (!Trim(FromQString(txtCAID->text())).empty() && !Trim(FromQString(PP->text())).empty())
        buGetIdClick();
    if (c.CaId == "RNO" || c.CaId == "QHW") buGetId->setText("REGISTER");

    lstMenu->setCurrentRow(0);
    pages->setCurrentIndex(0);
    rgPrinter->SetItemIndex(IndexOf(c.ConfigPrinter, rgPrinter->Count()));
    rgStruk->SetItemIndex(IndexOf(c.ConfigReceipt, rgStruk->Count()));
    rgModeReport->SetItemIndex(IndexOf(c.ConfigModeReport, rgModeReport->Count()));
    // Recording the loaded paper as the accepted choice lets a refused paper fall back to it.
    const int paper = IndexOf(c.ConfigPaper, 6);
    SelectPaper(paper);
    paperChoice_ = paper;
    // Filled after rgPrinter is set, because the model list depends on the printer kind.
    FillPrinterModels();
    // Filling the widgets above is not an edit, so SIMPAN is disabled again at the end.
    buSimpan->setEnabled(false);
}

bool Tf_konfigClient::DotMatrixChosen() {
    // Index 1 forces dot matrix and 2 forces ink. OTOMATIS (0) or no choice (-1) asks the platform
    // whether the printer is a dot-matrix one.
    switch (rgPrinter->ItemIndex()) {
        case 1:
            return true;
        case 2:
            return false;
        default:
            return IsDotMatrixPrinter(ctx_.platform);
    }
}

void Tf_konfigClient::FillPrinterModels() {
    cbxPrinter->clear();
    const bool dotMatrix = DotMatrixChosen();
    const PrinterModel* first = dotMatrix ? kDotMatrixModels : kInkModels;
    const std::size_t count = dotMatrix ? std::size(kDotMatrixModels) : std::size(kInkModels);
    int selected = 0;
    for (std::size_t i = 0; i < count; ++i) {
        cbxPrinter->addItem(ToQString(PrinterModelEntry(first[i].name, first[i].code)));
        // The saved model code picks the row. An unknown or empty code leaves the first row
        // selected.
        if (ctx_.config.ConfigTypePrinter == first[i].code) selected = static_cast<int>(i);
    }
    cbxPrinter->setCurrentIndex(selected);
}

void Tf_konfigClient::Changed() {
    buSimpan->setEnabled(true);
    buSimpan->setDefault(true);
}

void Tf_konfigClient::SelectPaper(int index) {
    if (index >= 0 && index < 6) {
        rdKertas[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    paperGroup_->setExclusive(false);
    for (QRadioButton* button : rdKertas)
        button->setChecked(false);
    paperGroup_->setExclusive(true);
}

int Tf_konfigClient::ChosenPaper() const {
    return paperGroup_->checkedId();
}

void Tf_konfigClient::PaperChosen(int index) {
    // Papers 4 and 5 need DOT MATRIX chosen outright. OTOMATIS is refused even when the platform
    // reports a dot-matrix printer.
    if (index >= 4 && rgPrinter->ItemIndex() != 1) {
        ShowOperatorMessage(ctx_.ui, "F28:I-TR", 100, kPaperRefusedText);
        // The refused paper is cleared and the one chosen before comes back, so a save
        // never stores a paper nobody chose.
        SelectPaper(paperChoice_);
        return;
    }
    paperChoice_ = index;
    // Written to ctx_.config at once, so PrinterChosen can check the paper on screen before any
    // save.
    ctx_.config.ConfigPaper = std::to_string(index);
    Changed();
}

void Tf_konfigClient::PrinterChosen(int index) {
    // Leaving DOT MATRIX while paper 4 or 5 is chosen is refused by selecting DOT MATRIX again.
    // SetItemIndex emits no Chosen, so this does not run a second time.
    if (index != 1 && (ctx_.config.ConfigPaper == "4" || ctx_.config.ConfigPaper == "5")) {
        ShowOperatorMessage(ctx_.ui, "F28:I-TR", 100, kPrinterRefusedText);
        rgPrinter->SetItemIndex(1);
    }
    FillPrinterModels();
    Changed();
}

void Tf_konfigClient::buGetIdClick() {
    // Without a partner code no key can be derived, and the operator is told to reinstall the
    // client to fill it in.
    if (Trim(FromQString(txtCAID->text())).empty()) {
        ShowOperatorMessage(ctx_.ui, "F28:I-TR", 100, kNoPartnerText);
        return;
    }
    const std::string caId = UpperCase(FromQString(txtCAID->text()));
    SetWholeText(txtCAID, ToQString(caId));
    const std::string idPP = UpperCase(Trim(FromQString(PP->text())));
    SetWholeText(PP, ToQString(idPP));
    // The cleaned payment point code goes into ctx_.config now, before any save.
    ctx_.config.IdPP = idPP;

    const std::string key =
        DeviceKeyFor(caId, idPP, ctx_.platform.VolumeSerialHex(), ctx_.site.DeviceKeySuffix());
    // The key is split into four 8-character parts with 1-based positions: box 1 gets characters 1
    // to 8, and box 4 gets characters 25 to 32.
    for (std::size_t i = 0; i < cpu.size(); ++i)
        SetWholeText(cpu[i], ToQString(Copy(key, static_cast<int>(i) * 8 + 1, 8)));

    // QHW registers only once its button reads REGISTER, which FormShow sets; RNO registers on
    // every GET.
    if (caId == "RNO" || (caId == "QHW" && buGetId->text() == "REGISTER")) {
        const std::string response = ctx_.engine.AdminRequest("001" + key, "613");
        // A response shorter than two characters is treated as a lost connection, and nothing more
        // is done.
        if (response.size() < 2) {
            ShowOperatorMessage(ctx_.ui, "F28:I-TR", 100, "SAMBUNGAN TERPUTUS!");
            return;
        }
        // The reply is read without checks, and its text is shown as it is.
        const AdminReply reply = ctx_.engine.ReadAdminReply(response, ReplyCheck::None);
        ShowOperatorMessage(ctx_.ui, "F28:I-TR", 100, reply.Text);
    }
}

void Tf_konfigClient::buSimpanClick() {
    ClientConfig& c = ctx_.config;
    c.IdPP = UpperCase(Trim(FromQString(PP->text())));
    c.CaId = FromQString(txtCAID->text());
    // Every choice is saved as its index in decimal. A radio group with nothing chosen saves "-1",
    // which IndexOf reads back as none.
    c.ConfigLink = std::to_string(cbxKoneksi->currentIndex());
    c.ConfigTypePrinter = PrinterModelCode(FromQString(cbxPrinter->currentText()));
    c.ConfigPaper = std::to_string(ChosenPaper());
    c.ConfigPrinter = std::to_string(rgPrinter->ItemIndex());
    c.ConfigReceipt = std::to_string(rgStruk->ItemIndex());
    c.ConfigModeReport = std::to_string(rgModeReport->ItemIndex());
    std::string error;
    // On failure SIMPAN stays enabled so the operator can try again; ctx_.config already holds the
    // new values.
    if (!ctx_.store.SaveConfig(c, &error)) {
        ctx_.log.WriteActivityLog("[KONFIG] apps.cfg tidak tersimpan: " + error);
        ShowOperatorMessage(ctx_.ui, "F28:E-TR", 100,
                            "KONFIGURASI TIDAK DAPAT DISIMPAN.\rSILAHKAN ULANGI KEMBALI.");
        return;
    }
    ctx_.log.WriteActivityLog("[KONFIG] konfigurasi disimpan");
    buSimpan->setEnabled(false);
    buTutup->setDefault(true);
}

void Tf_konfigClient::buTutupClick() {
    // Closing drops on-screen edits that were not saved. Values that GET or a paper choice already
    // put into ctx_.config stay in memory.
    buSimpan->setEnabled(false);
    close();
}

void Tf_konfigClient::dxButton1Click() {
    // Prints the sample receipt through the context's receipt printing, with fixed sample
    // arguments.
    ctx_.PrintReceipt(kSampleReceipt, "COPY", "123456", "123456789012", "100301");
}

void Tf_konfigClient::buCheckUpdatesClick() {
    // The update window is an optional hook; without it, the click is only logged.
    if (ctx_.hooks.openUpdater)
        ctx_.hooks.openUpdater(this);
    else
        ctx_.log.WriteActivityLog("[KONFIG] jendela update belum tersedia");
}

}  // namespace tago
