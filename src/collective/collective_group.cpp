/*
 * Maintains the collectors of one collective kind and their members, both at the host and in the
 * local store, and prints a bill list for the collector shown. The constructor fetches the next
 * collector ID and fills both collector choosers through LoadLists. Choosing in cbxTambahAnggota
 * lists that collector's stored members, and shownCollector_ records which collector the grid
 * shows. Adding a collector or a member asks the host first and writes to the store only after the
 * host accepts. Printing inquires each listed member, collects the rows in work_, and hands them
 * with a header to BillListLines and the report hook.
 */
#include "collective/collective_group.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "collective/store/collective_store.h"
#include "collective/store/collective_sync.h"
#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "core/ui/widgets.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"
#include "paykit/product_widgets.h"
#include "txn/column_record.h"

namespace tago {
namespace {

constexpr const char* kInfo = "F20:I-TR";
constexpr const char* kAsk = "F20:C-TR";

bool Among(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Product chooser lines: the name, 150 blanks, the code.
std::vector<std::string> MultiBillerProducts(AppContext& ctx) {
    std::vector<std::string> lines;
    const TextLines groups[] = {ctx.catalogue.ListMultifinance(),
                                ctx.catalogue.ListTelekomunikasi(), ctx.catalogue.ListTelevisi(),
                                ctx.catalogue.ListPdam()};
    bool first = true;
    for (const TextLines& group : groups) {
        if (!first) lines.emplace_back();
        first = false;
        for (const std::string& line : group)
            lines.push_back(ReplaceAll(line, "|", std::string(150, ' ')));
    }
    return lines;
}

}  // namespace

CollectiveGroupScreen::CollectiveGroupScreen(AppContext& ctx, CollectiveKind kind, QWidget* parent)
    : QWidget(parent), ctx_(ctx), variant_(VariantOf(kind)) {
    setObjectName(variant_.groupClass);
    setAttribute(Qt::WA_DeleteOnClose);
    const bool mb = kind == CollectiveKind::MultiBiller;
    const bool bpjs = kind == CollectiveKind::Bpjs;

    auto* header = new QLabel(variant_.groupHeader, this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");

    // Collectors.
    auto* collectorBox = new QGroupBox(" TAMBAH KOLEKTOR ", this);
    txtIdKolektor = new QLineEdit(collectorBox);
    txtIdKolektor->setObjectName("txtIdKolektor");
    txtIdKolektor->setReadOnly(true);
    txtNamaKolektor = new QLineEdit(collectorBox);
    txtNamaKolektor->setObjectName("txtNamaKolektor");
    txtNamaKolektor->setMaxLength(25);
    // Only multi-biller names may hold any character; the other kinds accept letters, digits and
    // spaces, up to 25 of them.
    if (!mb)
        txtNamaKolektor->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9 ]*"), txtNamaKolektor));
    btnTambahKolektor = NamedButton("btnTambahKolektor", "&TAMBAH", collectorBox);
    cbxHapusKolektor = new QComboBox(collectorBox);
    cbxHapusKolektor->setObjectName("cbxHapusKolektor");
    cbxHapusKolektor->setMinimumWidth(260);
    btnHapus = NamedButton("btnHapus", "&HAPUS", collectorBox);
    auto* collectorGrid = new QGridLayout(collectorBox);
    collectorGrid->addWidget(FieldCaption("ID KOLEKTOR", txtIdKolektor, collectorBox), 0, 0);
    collectorGrid->addWidget(txtIdKolektor, 0, 1);
    collectorGrid->addWidget(FieldCaption("NAMA KOLEKTOR", txtNamaKolektor, collectorBox), 0, 2);
    collectorGrid->addWidget(txtNamaKolektor, 0, 3);
    collectorGrid->addWidget(btnTambahKolektor, 0, 4);
    collectorGrid->addWidget(FieldCaption("HAPUS KOLEKTOR", cbxHapusKolektor, collectorBox), 1, 0);
    collectorGrid->addWidget(cbxHapusKolektor, 1, 1, 1, 3);
    collectorGrid->addWidget(btnHapus, 1, 4);

    // Members.
    auto* memberBox = new QGroupBox(" TAMBAH ANGGOTA ", this);
    cbxTambahAnggota = new QComboBox(memberBox);
    cbxTambahAnggota->setObjectName("cbxTambahAnggota");
    cbxTambahAnggota->setMinimumWidth(260);
    auto* memberGrid = new QGridLayout(memberBox);
    memberGrid->addWidget(FieldCaption("KOLEKTOR", cbxTambahAnggota, memberBox), 0, 0);
    memberGrid->addWidget(cbxTambahAnggota, 0, 1, 1, 3);
    // next tracks the layout row: only multi-biller places the product chooser in row 1, which
    // pushes the ID row down.
    int next = 1;
    if (mb) {
        cbxProduk = new QComboBox(memberBox);
        cbxProduk->setObjectName("cbxProduk");
        for (const std::string& line : MultiBillerProducts(ctx_))
            cbxProduk->addItem(ToQString(line));
        FitProductBox(cbxProduk);
        if (cbxProduk->count() > 0) cbxProduk->setCurrentIndex(0);
        memberGrid->addWidget(FieldCaption("PRODUK ", cbxProduk, memberBox), next, 0);
        memberGrid->addWidget(cbxProduk, next, 1, 1, 3);
        ++next;
    }
    // Multi-biller IDs are free text of up to 20 characters. The other kinds use DigitsEdit, with
    // 20 digits for BPJS and 12 for the rest. The static_casts below depend on txtIdpel being a
    // DigitsEdit in every non-multi-biller kind.
    if (mb) {
        txtIdpel = new QLineEdit(memberBox);
        txtIdpel->setMaxLength(20);
    } else {
        txtIdpel = new DigitsEdit(memberBox);
        txtIdpel->setMaxLength(bpjs ? 20 : 12);
    }
    txtIdpel->setObjectName("txtIdpel");
    memberGrid->addWidget(FieldCaption(bpjs ? "NO VA" : "ID PELANGGAN", txtIdpel, memberBox), next,
                          0);
    memberGrid->addWidget(txtIdpel, next, 1);
    if (bpjs) {
        txtNoHP = new DigitsEdit(memberBox);
        txtNoHP->setObjectName("txtNoHP");
        txtNoHP->setMaxLength(20);
        memberGrid->addWidget(FieldCaption("NO HP", txtNoHP, memberBox), next, 2);
        memberGrid->addWidget(txtNoHP, next, 3);
    }
    btnTambahAnggota = NamedButton("btnTambahAnggota", "T&AMBAH", memberBox);
    memberGrid->addWidget(btnTambahAnggota, next, 4);

    // The extra column exists only when the variant names one; AddGridRow fills only as many cells
    // as the grid has columns.
    const bool extra = *variant_.extraColumn != '\0';
    gridPelanggan = new QTableWidget(0, extra ? 4 : 3, this);
    gridPelanggan->setObjectName("gridPelanggan");
    gridPelanggan->setAccessibleName("DAFTAR ANGGOTA");
    QStringList headers = {"NO", bpjs ? "NO VA" : "ID PELANGGAN", "NAMA"};
    if (extra) headers << variant_.extraColumn;
    gridPelanggan->setHorizontalHeaderLabels(headers);
    gridPelanggan->verticalHeader()->hide();
    gridPelanggan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPelanggan->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPelanggan->setSelectionMode(QAbstractItemView::SingleSelection);
    gridPelanggan->setColumnWidth(colNo, 50);
    gridPelanggan->setColumnWidth(colIdpel, 200);
    gridPelanggan->setColumnWidth(colNama, 300);
    if (extra) gridPelanggan->setColumnWidth(colExtra, 160);
    gridPelanggan->horizontalHeader()->setStretchLastSection(true);
    gridPelanggan->setMinimumHeight(200);

    btnHapusAnggota = NamedButton("btnHapusAnggota", "HAPU&S ANGGOTA", this);
    btnCetakDaftar = NamedButton("btnCetakDaftar", "&CETAK DAFTAR ANGGOTA", this);
    dxButton1 = NamedButton("dxButton1", "SINKRONISASI &DATA", this);
    auto* note = new QLabel("LAKUKAN SINKRONISASI DATA SAAT AKHIR BULAN", this);
    note->setObjectName("lblSinkronisasi");
    btnTutup = NamedButton("btnTutup", "T&UTUP", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHapusAnggota);
    buttons->addWidget(btnCetakDaftar);
    buttons->addStretch(1);
    buttons->addWidget(note);
    buttons->addWidget(dxButton1);
    buttons->addWidget(btnTutup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(collectorBox);
    layout->addWidget(memberBox);
    layout->addWidget(gridPelanggan, 1);
    layout->addLayout(buttons);
    resize(1000, 560);

    connect(btnTambahKolektor, &QPushButton::clicked, this,
            &CollectiveGroupScreen::btnTambahKolektorClick);
    connect(btnHapus, &QPushButton::clicked, this, &CollectiveGroupScreen::btnHapusClick);
    // currentIndexChanged also fires on changes made in code, which is why LoadLists blocks this
    // chooser's signals while it clears and refills it.
    connect(cbxTambahAnggota, &QComboBox::currentIndexChanged, this,
            &CollectiveGroupScreen::cbxTambahAnggotaChange);
    connect(btnTambahAnggota, &QPushButton::clicked, this,
            &CollectiveGroupScreen::btnTambahAnggotaClick);
    connect(btnHapusAnggota, &QPushButton::clicked, this,
            &CollectiveGroupScreen::btnHapusAnggotaClick);
    connect(btnCetakDaftar, &QPushButton::clicked, this,
            &CollectiveGroupScreen::btnCetakDaftarClick);
    connect(dxButton1, &QPushButton::clicked, this, &CollectiveGroupScreen::dxButton1Click);
    connect(btnTutup, &QPushButton::clicked, this, &CollectiveGroupScreen::btnTutupClick);
    // In BPJS, Enter moves from the ID to the phone and then to the add button. Multi-biller adds
    // on Enter once more than three characters are typed. The rest add only at exactly 12 digits,
    // so Enter does nothing on a shorter ID.
    if (bpjs) {
        connect(static_cast<DigitsEdit*>(txtIdpel), &DigitsEdit::enterPressed, this,
                [this] { txtNoHP->setFocus(); });
        connect(static_cast<DigitsEdit*>(txtNoHP), &DigitsEdit::enterPressed, this,
                [this] { btnTambahAnggota->setFocus(); });
    } else if (mb) {
        connect(txtIdpel, &QLineEdit::returnPressed, this, [this] {
            if (txtIdpel->text().size() > 3) btnTambahAnggotaClick();
        });
    } else {
        connect(static_cast<DigitsEdit*>(txtIdpel), &DigitsEdit::enterPressed, this, [this] {
            if (txtIdpel->text().size() == 12) btnTambahAnggotaClick();
        });
    }
    if (cbxProduk != nullptr)
        connect(cbxProduk, &QComboBox::activated, this, [this](int index) {
            // A non-blank line is a product and is kept. A blank separator line is refused and the
            // choice cleared, so ChosenProduct returns empty and adding a member is blocked.
            if (!Trim(FromQString(cbxProduk->itemText(index))).empty()) return;
            Tell("BARIS KOSONG JEDA ANTAR KATEGORI PRODUK TIDAK BOLEH DIPILIH.");
            cbxProduk->setCurrentIndex(-1);
        });

    // Opening.
    if (variant_.endpointEntry > 0) SelectEndpointFor({});
    // The ID comes from NextCollectorId and is shown read-only; the cashier cannot type one.
    const std::string id = ctx_.collectiveSync.NextCollectorId(variant_.collectorCode);
    if (id.empty()) {
        // Without a collector ID there is nothing this screen can register.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    txtIdKolektor->setText(ToQString(id));
    LoadLists();
}

CollectiveGroupScreen::~CollectiveGroupScreen() {
    ShowStrips(true);
}

void CollectiveGroupScreen::showEvent(QShowEvent* event) {
    ShowStrips(false);
    QWidget::showEvent(event);
}

void CollectiveGroupScreen::hideEvent(QHideEvent* event) {
    ShowStrips(true);
    QWidget::hideEvent(event);
}

// The console's shortcut row and bottom strip give their room to the lists while shown.
void CollectiveGroupScreen::ShowStrips(bool shown) {
    if (shown)
        strips_.Restore();
    else
        strips_.Hide(*this, {"pnlMenuAtas", "pBawah"});
}

void CollectiveGroupScreen::Tell(const std::string& text) {
    ShowOperatorMessage(ctx_.ui, kInfo, 100, text);
}

// A missing item reads as an empty string, so callers treat absent and empty cells alike.
std::string CollectiveGroupScreen::Cell(int row, int column) const {
    const QTableWidgetItem* item = gridPelanggan->item(row, column);
    return item == nullptr ? std::string() : FromQString(item->text());
}

int CollectiveGroupScreen::MemberRows() const {
    return gridPelanggan->rowCount();
}

// A positive variant entry wins, and zero asks MultiBillerEntry for the product's entry. A result
// that is not positive leaves the current endpoint as it is.
void CollectiveGroupScreen::SelectEndpointFor(const std::string& productCode) {
    int entry = variant_.endpointEntry;
    if (entry == 0) entry = MultiBillerEntry(productCode);
    if (entry > 0)
        ctx_.channel.SelectEndpoint(
            ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)]);
}

ProductReply CollectiveGroupScreen::MemberInquiry(const std::string& customer,
                                                  const std::string& productCode,
                                                  const std::string& suffix) {
    return ReadReply(ctx_.engine.Inquiry(CollectiveCustomerData(customer, suffix), productCode));
}

// Kinds without a product chooser always use the collector code. With the chooser, no choice or a
// blank separator line gives an empty code, which btnTambahAnggotaClick treats as missing input.
std::string CollectiveGroupScreen::ChosenProduct() const {
    if (cbxProduk == nullptr) return std::string(variant_.collectorCode);
    if (cbxProduk->currentIndex() < 0) return {};
    const std::string line = FromQString(cbxProduk->currentText());
    return Trim(line).empty() ? std::string() : ProductCodeOfEntry(line);
}

// Resets everything that depends on the chosen collector: both choosers, the grid, shownCollector_
// and work_. The member chooser is cleared and refilled under a QSignalBlocker, so
// cbxTambahAnggotaChange does not run for these changes.
void CollectiveGroupScreen::LoadLists() {
    cbxHapusKolektor->clear();
    {
        const QSignalBlocker quiet(cbxTambahAnggota);
        cbxTambahAnggota->clear();
    }
    gridPelanggan->setRowCount(0);
    shownCollector_.clear();
    work_.clear();
    // A missing collector table triggers one sync; if the table is still missing afterwards, the
    // lists stay empty.
    if (!ctx_.collective.TableExists(kCollectorTableName)) ctx_.collectiveSync.SyncCollective();
    if (!ctx_.collective.TableExists(kCollectorTableName)) return;
    const QSignalBlocker quiet(cbxTambahAnggota);
    for (const std::string& entry : ctx_.collective.ListProductCollectors(variant_.collectorCode)) {
        cbxHapusKolektor->addItem(ToQString(entry));
        cbxTambahAnggota->addItem(ToQString(entry));
    }
    // Both choosers start with nothing chosen, which agrees with the grid and shownCollector_
    // cleared above.
    cbxHapusKolektor->setCurrentIndex(-1);
    cbxTambahAnggota->setCurrentIndex(-1);
}

void CollectiveGroupScreen::btnTambahKolektorClick() {
    const std::string id = FromQString(txtIdKolektor->text());
    const std::string name = FromQString(txtNamaKolektor->text());
    if (Trim(id).empty() || Trim(name).empty()) {
        Tell("ID / Nama Kolektor masih kosong.");
        return;
    }
    const std::string response = ctx_.engine.AdminRequest(
        RegisterCollectorRequest(id, name, variant_.collectorCode), kCollectiveCode);
    // An empty response ends the add with no message.
    if (response.empty()) return;
    const AdminReply reply = ctx_.engine.ReadAdminReply(response, ReplyCheck::ThisPointAndToken);
    if (reply.ResponseCode != "00") {
        Tell("Pendaftaran kolektor Kolektor Gagal.");
        return;
    }
    Tell("Data Kolektor " + id + " - " + name + " berhasil didaftarkan.");
    // The store gets the collector only after the host answers "00", with kStatusInStep.
    ctx_.collective.AddCollector(id, name, variant_.collectorCode, kStatusInStep);
    LoadLists();
    txtNamaKolektor->clear();
    // The next ID is IdPP followed by the host's sequence from element 120, zero-padded to three
    // and cut by Copy to three characters.
    const std::string sequence = Trim(reply.Message.GetBit(120));
    txtIdKolektor->setText(ToQString(ctx_.config.IdPP + Copy(ZeroLeftPad(sequence, 3), 1, 3)));
}

void CollectiveGroupScreen::btnHapusClick() {
    if (cbxHapusKolektor->currentIndex() < 0) {
        Tell("Data Kolektor yang akan dihapus belum dipilih");
        return;
    }
    const std::string entry = FromQString(cbxHapusKolektor->currentText());
    const std::string id = CollectorIdOfEntry(entry);
    // The host is asked first, and the local record is marked deleted only when that succeeds.
    if (!ctx_.collectiveSync.UnregisterCollectorAtHost(id, variant_.collectorCode)) {
        Tell("Hapus Data Kolektor Gagal.");
        return;
    }
    ctx_.collective.MarkCollectorDeleted(id);
    Tell("Data Kolektor " + id + " - " + CollectorNameOfEntry(entry) +
         ", beserta data pelanggan berhasil dihapus.");
    // If no next ID comes back, the old ID stays in the field.
    const std::string next = ctx_.collectiveSync.NextCollectorId(variant_.collectorCode);
    if (!next.empty()) txtIdKolektor->setText(ToQString(next));
    LoadLists();
}

void CollectiveGroupScreen::AddGridRow(const std::string& idpel, const std::string& nama,
                                       const std::string& extra) {
    // NO is set to row + 1 when the row is inserted; Renumber restores the sequence after
    // removals.
    const int row = gridPelanggan->rowCount();
    gridPelanggan->insertRow(row);
    const std::string cells[] = {std::to_string(row + 1), idpel, nama, extra};
    // cells holds four values, but only columnCount() of them are used, so the extra value is
    // dropped when the grid has three columns.
    for (int c = 0; c < gridPelanggan->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(ToQString(cells[c]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        gridPelanggan->setItem(row, c, item);
    }
}

void CollectiveGroupScreen::Renumber() {
    // Every row is expected to hold an item in colNo, since AddGridRow creates one in each column.
    for (int row = 0; row < gridPelanggan->rowCount(); ++row)
        gridPelanggan->item(row, colNo)->setText(QString::number(row + 1));
}

// Lists members straight from the store, with no inquiry.
void CollectiveGroupScreen::cbxTambahAnggotaChange() {
    const std::string entry = FromQString(cbxTambahAnggota->currentText());
    // The same entry as shown means no rebuild; an empty entry, as from a cleared chooser, still
    // clears the grid.
    if (entry == shownCollector_) return;
    gridPelanggan->setRowCount(0);
    shownCollector_ = entry;
    if (entry.empty()) return;
    for (const std::string& member : ctx_.collective.ListMembers(CollectorIdOfEntry(entry))) {
        // idkolektor|idpel|nama|pcode|lunas|status|reserved_1
        const TExplodeArray f = Explode("|", member);
        if (f.size() < 7) continue;
        // BPJS shows the reserved field, which holds the phone given when the member was added, in
        // the extra column; the other kinds show the product code.
        AddGridRow(f[1], f[2], variant_.kind == CollectiveKind::Bpjs ? f[6] : f[3]);
    }
}

// Adds one member: local checks, a duplicate check against the grid, an inquiry for the name,
// registration at the host, and only then the store and the grid.
void CollectiveGroupScreen::btnTambahAnggotaClick() {
    if (busy_) return;
    const ScreenBusy hold(*this, busy_);
    const bool bpjs = variant_.kind == CollectiveKind::Bpjs;
    const bool mb = variant_.kind == CollectiveKind::MultiBiller;
    const std::string typed = Trim(FromQString(txtIdpel->text()));
    const std::string phone = bpjs ? Trim(FromQString(txtNoHP->text())) : std::string();
    const std::string product = ChosenProduct();
    const std::string entry = FromQString(cbxTambahAnggota->currentText());
    auto clear = [&] {
        txtIdpel->clear();
        if (bpjs) {
            txtNoHP->clear();
            txtIdpel->setFocus();
        }
    };
    // Every field the kind needs must be filled; otherwise the variant's blankMemberText is shown
    // and the typed fields are kept.
    if (typed.empty() || Trim(entry).empty() || (bpjs && phone.empty()) || product.empty()) {
        Tell(variant_.blankMemberText);
        return;
    }
    // Only BPJS passes each listed ID through MemberKey before comparing; the other kinds compare
    // the listed text to the key as it is.
    const std::string key = MemberKey(variant_.kind, typed);
    for (int row = 0; row < gridPelanggan->rowCount(); ++row) {
        const std::string listed = Cell(row, colIdpel);
        const bool same = bpjs ? MemberKey(variant_.kind, listed) == key : listed == key;
        if (same) {
            Tell("ID Pelanggan : " + key + " sudah terdapat pada list.");
            return;
        }
    }
    SelectEndpointFor(product);
    const ProductReply reply = MemberInquiry(key, product, bpjs ? "01" : "00");
    // No reply clears the fields without a message here.
    if (!reply.replied) {
        clear();
        return;
    }
    const std::string& code = reply.Element(39);
    // Any code in the variant's acceptedCodes lets the add go on, not only "00". Otherwise element
    // 62 is shown; for multi-biller an empty text gets a fallback and each '|' becomes a line
    // break.
    if (!Among(variant_.acceptedCodes, code)) {
        std::string text = reply.Element(62);
        if (mb) {
            if (text.empty()) text = "SAMBUNGAN TERPUTUS, SILAHKAN COBA KEMBALI.";
            text = ReplaceAll(text, "|", "\r");
        }
        Tell(text);
        clear();
        return;
    }
    // BPJS trims the name before storing it; the other kinds store it as NameOfRecord returns it
    // and trim it only for the grid.
    std::string name = NameOfRecord(reply.Element(48), kMemberNameLength);
    if (bpjs) name = Trim(name);
    // The reserved field holds the BPJS phone; the other kinds store the literal "reserved_1".
    const std::string reserved = bpjs ? phone : std::string("reserved_1");
    const std::string collector = CollectorIdOfEntry(entry);
    // The store and the grid change only when host registration succeeds; a failed registration
    // shows no message here, and the fields are cleared either way.
    if (ctx_.collectiveSync.RegisterMemberAtHost(collector, key, name, product, reserved)) {
        ctx_.collective.AddMember(collector, key, name, product, reserved, false, kStatusInStep);
        Tell("PENAMBAHAN ANGGOTA KOLEKTIF SUKSES.");
        AddGridRow(key, Trim(name), bpjs ? phone : mb ? product : std::string());
    }
    clear();
}

// Removal needs a selected row with an ID and a confirmation. The member is set to kStatusRemoved
// for the collector shown, and the grid row goes only when that succeeds.
void CollectiveGroupScreen::btnHapusAnggotaClick() {
    const int row = gridPelanggan->currentRow();
    if (row < 0 || gridPelanggan->selectedItems().isEmpty()) return;
    const std::string id = Cell(row, colIdpel);
    if (id.empty()) return;
    if (ShowOperatorMessage(ctx_.ui, kAsk, 100, "Yakin akan menghapus IDPEL " + id + " ?") !=
        kResultYes)
        return;
    // Multi-biller reads the product from the extra column, which holds the product code for that
    // kind; the other kinds use the collector code.
    const std::string product = variant_.kind == CollectiveKind::MultiBiller
                                    ? Cell(row, colExtra)
                                    : std::string(variant_.collectorCode);
    if (ctx_.collective.SetMemberStatus(CollectorIdOfEntry(shownCollector_), id, product,
                                        kStatusRemoved)) {
        Tell("ID PELANGGAN " + id + " BERHASIL DIHAPUS.");
        gridPelanggan->removeRow(row);
        Renumber();
    } else {
        Tell("ID PELANGGAN " + id + " GAGAL DIHAPUS.");
    }
}

// After a sync the lists are rebuilt, so the choosers come back with nothing chosen and the grid
// empty.
void CollectiveGroupScreen::dxButton1Click() {
    ctx_.collectiveSync.SyncCollective();
    LoadLists();
}

// Builds the bill list for the collector shown: each listed ID is inquired, each result becomes a
// BillListRow in work_, and the rows go to BillListLines with a header.
void CollectiveGroupScreen::btnCetakDaftarClick() {
    if (busy_) return;
    const ScreenBusy hold(*this, busy_);
    const CollectiveKind kind = variant_.kind;
    work_.clear();
    if (variant_.endpointEntry > 0) SelectEndpointFor({});
    // Non-multi-biller kinds send NetworkInfo once for the whole list; multi-biller selects its
    // endpoint per row below.
    if (kind != CollectiveKind::MultiBiller) ctx_.engine.NetworkInfo("001");
    const std::string collector = CollectorIdOfEntry(shownCollector_);
    QString e13;
    QString e14;
    for (int row = 0; row < gridPelanggan->rowCount(); ++row) {
        const std::string id = Cell(row, colIdpel);
        if (id.empty()) continue;
        const std::string product = kind == CollectiveKind::MultiBiller
                                        ? Cell(row, colExtra)
                                        : std::string(variant_.collectorCode);
        if (kind == CollectiveKind::MultiBiller) SelectEndpointFor(product);
        ProductReply reply = MemberInquiry(id, product, "00");
        // When the first inquiry replies, it is sent a second time and only the second reply is
        // used; a first inquiry with no reply is not repeated.
        if (reply.replied) reply = MemberInquiry(id, product, "00");
        BillListRow r;
        r.customer = id;
        // No reply gives code "17" and a fixed failure text in place of the name.
        if (!reply.replied) {
            r.code = "17";
            r.name = "  Transaksi Gagal  ";
            work_.push_back(r);
            continue;
        }
        r.code = reply.Element(39);
        if (r.code != "00") {
            r.name = ReplaceAll(reply.Element(62), "|", "");
            work_.push_back(r);
            // Codes in removalCodes also send the host a removal request for this member; the grid
            // and the store are left as they are.
            if (Among(variant_.removalCodes, r.code))
                ctx_.engine.AdminRequest(RemovalData(variant_.collectorCode, collector, id),
                                         kCollectiveCode);
            continue;
        }
        // The first "00" reply with a four-character element 13 and an element 14 of at least two
        // characters dates the list. e13 is read as month then day, so "0715" gives day "15" and
        // month 7, and the year is "20" followed by the first two characters of e14.
        if (e13.isEmpty() && reply.Element(13).size() == 4 && reply.Element(14).size() >= 2) {
            e13 = QString::fromStdString(reply.Element(13));
            e14 = QString::fromStdString(reply.Element(14));
        }
        TColAJN columns;
        columns.ParseColumns(reply.Element(48));
        r.name = columns.CustomerName;
        // The months text depends on kind: BPJS always shows one month, electricity takes it from
        // element 62, products starting with '4' from the two references in element 48, and the
        // others from element 70.
        if (kind == CollectiveKind::Bpjs)
            r.months = " 01 BULAN  ";
        else if (kind == CollectiveKind::Electricity)
            r.months = MonthSpan(reply.Element(62));
        else if (!product.empty() && product.front() == '4')
            r.months = MonthSpan(Trim(columns.Reference1 + columns.Reference2));
        else
            r.months = MonthSpan(reply.Element(70));
        // Amount and admin fee come from the element 48 columns, and the total from element 4,
        // each read with DigitsAmount.
        r.amount = DigitsAmount(Trim(columns.Amount));
        r.admin = DigitsAmount(Trim(columns.AdminFee));
        r.total = DigitsAmount(Trim(reply.Element(4)));
        work_.push_back(r);
    }

    BillListHead head;
    head.version = ProgramVersion();
    head.collectorEntry = shownCollector_;
    head.idPP = ctx_.config.IdPP;
    head.ppName = ctx_.session.PPName;
    head.ppCity = ctx_.session.PPCity;
    head.userId = ctx_.session.UserId;
    if (!e13.isEmpty()) {
        head.day = e13.right(2).toStdString();
        head.month = e13.left(2).toInt();
        head.year = "20" + e14.left(2).toStdString();
    } else {
        // When no reply carried a usable date, the list uses today's date from the clock.
        const QDate today = ctx_.clock.Now().date();
        head.day = today.toString("dd").toStdString();
        head.month = today.month();
        head.year = today.toString("yyyy").toStdString();
    }
    const std::vector<std::string> lines = BillListLines(kind, head, work_);
    // Without a report hook the list is built but not shown.
    if (ctx_.hooks.showReportWindow) ctx_.hooks.showReportWindow(this, lines, "01");
}

void CollectiveGroupScreen::btnTutupClick() {
    close();
}

}  // namespace tago
