/*
 * Runs the insurance purchase screen for the kind its panel names, together with an instalment
 * variant that only collects a motor offer. Build creates only the fields that kind needs and
 * records each field's caption, which statusForm, Caption and the instalment hiding use later. The
 * operator checks the identity number with CEK, which fills the form from a cached fire customer
 * or from the admin reply and then opens it. BuyClick reads the fields into an InsuredPerson and
 * validates it, then either buys it through Buy or, in the instalment variant, hands it to
 * ChooseInstalmentInsurance through offerChosen. ResetPanel returns the form to its empty, closed
 * state after a finished purchase.
 */
#include "products/insurance.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/ui/widgets.h"
#include "paykit/amounts.h"
#include "paykit/product_steps.h"
#include "txn/admin_reply.h"

namespace tago {
namespace {

constexpr const char* kMale = "PRIA";
constexpr const char* kFemale = "WANITA";

// Gives the description shown for each kind; a value outside the switch gets an empty text.
const char* Description(InsuranceKind kind) {
    switch (kind) {
        case InsuranceKind::Fire:
            return "Santunan kecelakaan diri dan kerugian kebakaran rumah pelanggan listrik.";
        case InsuranceKind::Dengue:
            return "Santunan rawat inap karena demam berdarah.";
        case InsuranceKind::Typhoid:
            return "Santunan rawat inap karena tipus.";
        case InsuranceKind::Motor:
            return "Santunan kecelakaan diri pengendara sepeda motor.";
        case InsuranceKind::Accident:
            return "Santunan meninggal dunia atau cacat tetap karena kecelakaan.";
        case InsuranceKind::Travel:
            return "Santunan kecelakaan selama perjalanan mudik.";
    }
    return "";
}

// Only some kinds have a given field, so a null field reads as empty text; outside the motor
// panel, for example, txtRangka is null and FromFields gets an empty chassis.
std::string Text(const QLineEdit* field) {
    return field == nullptr ? std::string() : Trim(FromQString(field->text()));
}

}  // namespace

// The console's selected menu item picks the panel and so the kind; this constructor makes the
// normal purchasing screen.
Tf_Asuransi::Tf_Asuransi(AppContext& ctx, QWidget* parent)
    : ProductScreen(ctx, "", parent),
      panel_(InsurancePanelOfTag(ctx.console.SelectedItemTag)),
      multiFinance_(false) {
    Build();
}

// The instalment variant always uses the motor panel, and Build relies on that when it hides
// motor-only widgets. A previous person, if given, refills the form on the first show.
Tf_Asuransi::Tf_Asuransi(AppContext& ctx, const std::optional<InsuredPerson>& previous,
                         QWidget* parent)
    : ProductScreen(ctx, "", parent),
      panel_(InsurancePanelOf(InsuranceKind::Motor)),
      multiFinance_(true),
      previous_(previous) {
    Build();
}

// Each call takes the next free grid row. The captions_ entry is how statusForm, Caption and the
// instalment hiding later reach the field and its label.
QLabel* Tf_Asuransi::Row(QWidget* field, const char* labelName, const QString& caption) {
    auto* label = FieldCaption(caption, field, this);
    label->setObjectName(labelName);
    const int row = grid_->rowCount();
    grid_->addWidget(label, row, 0);
    grid_->addWidget(field, row, 1);
    captions_[field] = label;
    return label;
}

QLineEdit* Tf_Asuransi::TextField(const char* name, const QString& caption, bool letters) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    // Letter fields accept only A to Z, a to z and blanks.
    if (letters)
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[A-Za-z ]*"), field));
    // The label name is the field name after its first three characters, so "txtNama" gives
    // "lblNama"; field names need at least three characters.
    Row(field, (std::string("lbl") + (name + 3)).c_str(), caption);
    return field;
}

QLineEdit* Tf_Asuransi::DigitsField(const char* name, const QString& caption) {
    auto* field = new DigitsEdit(this);
    field->setObjectName(name);
    Row(field, (std::string("lbl") + (name + 3)).c_str(), caption);
    return field;
}

void Tf_Asuransi::Build() {
    setObjectName("Tf_Asuransi");
    const InsuranceKind kind = panel_.kind;
    lblHeader = new QLabel("PEMBELIAN ASURANSI", this);
    lblHeader->setObjectName("lblHeader");
    lblHeader->setStyleSheet("font-weight: bold; font-size: 14pt;");
    auto* panel = new QWidget(this);
    panel->setObjectName(panel_.panelName);
    lblTitle = new QLabel(panel_.title, panel);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setStyleSheet("font-weight: bold;");
    lblDescription = new QLabel(Description(kind), panel);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setWordWrap(true);
    grid_ = new QGridLayout;
    grid_->setColumnStretch(1, 1);

    const bool fire = kind == InsuranceKind::Fire;
    const bool motor = kind == InsuranceKind::Motor;
    const bool travel = kind == InsuranceKind::Travel;
    // Person kinds ask for a birth date and a gender: every kind except fire and travel.
    const bool person = !fire && !travel;  // dengue, typhoid, accident, motor
    // Travel puts the name first, while other kinds add it after the identity row below, so the
    // grid order differs by kind.
    if (travel) txtNama = TextField("txtNama", "NAMA LENGKAP", true);
    txtIdentitas = DigitsField("txtIdentitas", fire    ? "NO METER/ID PELANGGAN PLN"
                                               : motor ? "NOMOR KTP"
                                                       : "NO KTP");
    // Identity length limits are 16 for travel and motor, 12 for fire and 20 for the others;
    // CekClick and Validate check exact lengths separately.
    txtIdentitas->setMaxLength(travel || motor ? 16 : fire ? 12 : 20);
    if (!travel) {
        btnCek = MakeButton(panel_.checkButton, "CEK", this);
        btnCek->setAccessibleName("CEK");
        // The CEK button sits in the identity row, and Enter in the identity field runs the same
        // check. Travel has no check, and its form starts open.
        grid_->addWidget(btnCek, grid_->rowCount() - 1, 2);
        connect(btnCek, &QPushButton::clicked, this, &Tf_Asuransi::CekClick);
        connect(static_cast<DigitsEdit*>(txtIdentitas), &DigitsEdit::enterPressed, this,
                &Tf_Asuransi::CekClick);
    }
    if (person && !motor) {
        auto* note = new QLabel(
            "* BILA BELUM MEMILIKI KTP DAPAT DIISI DENGAN KIA/ NO KK/ NO AKTA/KTP ORANG TUA", this);
        note->setObjectName("lblCatatanKtp");
        grid_->addWidget(note, grid_->rowCount(), 1, 1, 2);
    }
    if (!travel) txtNama = TextField("txtNama", fire ? "NAMA TERTANGGUNG" : "NAMA LENGKAP", true);
    if (person) {
        dtpLahir = new QDateEdit(this);
        dtpLahir->setObjectName("dtpLahir");
        dtpLahir->setDisplayFormat("dd/MM/yyyy");
        dtpLahir->setCalendarPopup(true);
        Row(dtpLahir, "lblLahir", "TANGGAL LAHIR");
    }
    if (travel) {
        dtpBerangkat = new QDateEdit(this);
        dtpBerangkat->setObjectName("dtpBerangkat");
        dtpBerangkat->setDisplayFormat("dd/MM/yyyy");
        dtpBerangkat->setCalendarPopup(true);
        Row(dtpBerangkat, "lblBerangkat", "TANGGAL KEBERANGKATAN");
    }
    txtAlamat = TextField("txtAlamat",
                          fire    ? "ALAMAT PERTANGGUNGAN"
                          : motor ? "ALAMAT TERTANGGUNG"
                                  : "ALAMAT",
                          false);
    if (fire) txtKtp = DigitsField("txtKtp", "NO KTP");
    if (person) {
        cbxKelamin = new QComboBox(this);
        cbxKelamin->setObjectName("cbxKelamin");
        cbxKelamin->addItems({kMale, kFemale});
        Row(cbxKelamin, "lblKelamin", "JENIS KELAMIN");
    }
    txtHp = DigitsField("txtHp", motor ? "NOMOR HANDPHONE" : "NO HANDPHONE");
    // Plates refuse blanks and hyphens, so "B1234XY" can be typed but "B 1234 XY" cannot.
    const QRegularExpression noBlanks("[^ \\-]*");
    if (motor) {
        // In the instalment variant this field holds the vehicle's brand instead of its chassis
        // number.
        txtRangka = TextField("txtRangka",
                              multiFinance_ ? "MERK KENDARAAN" : "NOMOR RANGKA KENDARAAN", false);
        txtPlat = TextField("txtPlat", "NOMOR PLAT KENDARAAN", false);
        txtPlat->setValidator(new QRegularExpressionValidator(noBlanks, txtPlat));
        cbxTahun = new QComboBox(this);
        cbxTahun->setObjectName("cbxTahun");
        Row(cbxTahun, "lblTahun", "TAHUN RAKIT KENDARAAN");
    }
    if (travel) {
        txtKotaAsal = TextField("txtKotaAsal", "KOTA KEBERANGKATAN", false);
        txtKotaTujuan = TextField("txtKotaTujuan", "KOTA TUJUAN", false);
        txtPlat = TextField("txtPlat", "NO PLAT KENDARAAN", false);
        txtPlat->setValidator(new QRegularExpressionValidator(noBlanks, txtPlat));
        cbxJenis = new QComboBox(this);
        cbxJenis->setObjectName("cbxMdkJenis");
        cbxJenis->addItems({ToQString(kMotorcycle), ToQString(kCar)});
        Row(cbxJenis, "lblJenis", "JENIS KENDARAAN");
        // Changing the vehicle type reprices the travel offer through cbxMdkJenisChange.
        connect(cbxJenis, &QComboBox::currentIndexChanged, this, &Tf_Asuransi::cbxMdkJenisChange);
    }
    cbxPeriode = new QComboBox(this);
    cbxPeriode->setObjectName("cbxPeriode");
    Row(cbxPeriode, "lblPeriode", travel ? "HARGA" : "PERIODE");

    btnBeli = MakeButton(panel_.buyButton,
                         motor && multiFinance_ ? "SIMPAN ISIAN" : "BELI ASURANSI", this);
    btnBeli->setAccessibleName(btnBeli->text());
    connect(btnBeli, &QPushButton::clicked, this, &Tf_Asuransi::BuyClick);
    if (fire) {
        btnAsbakConfirm = MakeButton("btnAsbakConfirm", "BELI ASURANSI", this);
        btnAsbakConfirm->setAccessibleName("BELI ASURANSI");
        connect(btnAsbakConfirm, &QPushButton::clicked, this, &Tf_Asuransi::btnAsbakConfirmClick);
        // Editing any of the four fire fields brings back the save button in place of the confirm
        // button, so changed data is sent again before the purchase.
        for (QLineEdit* field : {txtNama, txtAlamat, txtKtp, txtHp})
            connect(field, &QLineEdit::textEdited, this, &Tf_Asuransi::FireFieldEdited);
    }
    // For person kinds, editing the identity closes the form until CEK runs again.
    if (person) connect(txtIdentitas, &QLineEdit::textEdited, this, &Tf_Asuransi::IdentityEdited);
    buClear = MakeButton("buClear", "&BATAL", this);
    buClear->setAccessibleName("BATAL");
    BitBtn2 = MakeButton("BitBtn2", "&TUTUP", this);
    BitBtn2->setAccessibleName("TUTUP");
    connect(buClear, &QPushButton::clicked, this, &Tf_Asuransi::buClearClick);
    connect(BitBtn2, &QPushButton::clicked, this, &Tf_Asuransi::BitBtn2Click);

    if (multiFinance_) {
        // The instalment's insurance asks only for the person and the brand.
        txtAlamat->setText("ALAMAT-BUNDLING");
        txtHp->setText("NO-HP-BUNDLING");
        txtPlat->setText("PLAT-BUNDLING");
        for (QWidget* hidden : std::initializer_list<QWidget*>{txtAlamat, txtHp, txtPlat,
                                                               cbxKelamin, cbxTahun, cbxPeriode}) {
            hidden->hide();
            captions_[hidden]->hide();
        }
        buClear->hide();
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnBeli);
    if (btnAsbakConfirm != nullptr) buttons->addWidget(btnAsbakConfirm);
    buttons->addWidget(buClear);
    buttons->addWidget(BitBtn2);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(lblTitle);
    panelLayout->addWidget(lblDescription);
    panelLayout->addLayout(grid_);
    panelLayout->addStretch(1);
    panelLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(panel, 1);
    ResetPanel();
}

void Tf_Asuransi::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    // Only the first show resets and prefills the form; later shows keep what was typed. The
    // instalment variant does not send the network info.
    if (shown_) return;
    shown_ = true;
    ResetPanel();
    FillKnown();
    if (!multiFinance_) SendNetworkInfo();
    txtIdentitas->setFocus();
}

QString Tf_Asuransi::Caption(QWidget* field) const {
    const auto it = captions_.find(field);
    // The caption text names the field in messages; a field without a caption gives an empty text.
    return it == captions_.end() ? QString() : it->second->text().trimmed();
}

void Tf_Asuransi::Tell(const std::string& text) {
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, text);
}

void Tf_Asuransi::statusForm(bool open) {
    for (const auto& [field, label] : captions_) {
        // The identity field stays enabled so that a new number can always be typed. CEK has no
        // caption entry, so this never disables it.
        if (field == txtIdentitas) continue;
        field->setEnabled(open);
    }
    btnBeli->setEnabled(open);
    if (btnAsbakConfirm != nullptr) btnAsbakConfirm->setEnabled(open);
}

void Tf_Asuransi::ResetPanel() {
    const QDate today = ctx_.clock.Now().date();
    const InsuranceKind kind = panel_.kind;
    for (QLineEdit* field : {txtIdentitas, txtNama, txtKtp, txtRangka, txtKotaAsal, txtKotaTujuan})
        if (field != nullptr) field->clear();
    if (!multiFinance_) {
        for (QLineEdit* field : {txtAlamat, txtHp, txtPlat})
            if (field != nullptr) field->clear();
    }
    if (cbxKelamin != nullptr) cbxKelamin->setCurrentIndex(0);
    // The motor panel's birth date starts 35 years back; the other kinds start at today.
    if (dtpLahir != nullptr)
        dtpLahir->setDate(kind == InsuranceKind::Motor ? today.addYears(-35) : today);
    if (dtpBerangkat != nullptr) dtpBerangkat->setDate(today);
    if (cbxTahun != nullptr) {
        cbxTahun->clear();
        // The vehicle-year list holds the current year and the six before it, seven entries newest
        // first.
        for (int k = 0; k <= 6; ++k)
            cbxTahun->addItem(QString::number(today.year() - k));
        cbxTahun->setCurrentIndex(0);
    }
    if (cbxJenis != nullptr) {
        // Blocking signals stops the type reset from repricing here; for travel the price is set
        // just below by calling cbxMdkJenisChange directly.
        const QSignalBlocker quiet(cbxJenis);
        cbxJenis->setCurrentIndex(0);
    }
    if (kind == InsuranceKind::Travel) {
        cbxMdkJenisChange();
    } else {
        cbxPeriode->clear();
        for (const std::string& entry : PeriodEntries(panel_, ctx_.session))
            cbxPeriode->addItem(ToQString(entry));
        cbxPeriode->setCurrentIndex(0);
    }
    if (btnAsbakConfirm != nullptr) {
        btnBeli->show();
        btnAsbakConfirm->hide();
    }
    // Travel opens at once, while every other kind stays closed until CEK succeeds.
    statusForm(kind == InsuranceKind::Travel);
}

void Tf_Asuransi::cbxMdkJenisChange() {
    if (cbxJenis == nullptr) return;
    // Index 1 is the car and index 0 the motorcycle, the order in which Build added them.
    const bool car = cbxJenis->currentIndex() == 1;
    cbxPeriode->clear();
    cbxPeriode->addItem(ToQString(
        "RP." + FormatRupiah(ProductPrice(ctx_.session, car ? kCarCode : kMotorcycleCode))));
}

void Tf_Asuransi::Fill(const InsuredPerson& p) {
    // Only non-empty values overwrite, so a partial reply keeps what the form already holds, and
    // the instalment variant's placeholders are never replaced.
    if (!p.name.empty()) txtNama->setText(ToQString(p.name));
    if (!p.address.empty() && !multiFinance_) txtAlamat->setText(ToQString(p.address));
    if (!p.phone.empty() && !multiFinance_) txtHp->setText(ToQString(p.phone));
    if (txtKtp != nullptr && !p.idNumber.empty()) txtKtp->setText(ToQString(p.idNumber));
    if (dtpLahir != nullptr && p.birth.isValid()) dtpLahir->setDate(p.birth);
    // Whenever the combo box exists, the gender is set: index 0 for male, 1 for female.
    if (cbxKelamin != nullptr) cbxKelamin->setCurrentIndex(p.male ? 0 : 1);
    if (txtRangka != nullptr && !p.chassis.empty()) txtRangka->setText(ToQString(p.chassis));
    if (txtPlat != nullptr && !p.plate.empty() && !multiFinance_)
        txtPlat->setText(ToQString(p.plate));
    if (cbxTahun != nullptr) {
        // A year missing from the seven-year list leaves the current choice unchanged.
        const int year = cbxTahun->findText(ToQString(p.year));
        if (year >= 0) cbxTahun->setCurrentIndex(year);
    }
}

void Tf_Asuransi::FillKnown() {
    if (panel_.kind == InsuranceKind::Fire) {
        // Fire customers stored by StoreAndBuyFire are looked up by the identity field. Their
        // record joins name, address, ID, phone, months, period index and price with "<*>", so
        // f[5] is the period index to restore.
        const auto known = ctx_.console.InsuredCustomers.find(Text(txtIdentitas));
        if (known == ctx_.console.InsuredCustomers.end()) return;
        const TExplodeArray f = Explode("<*>", known->second);
        InsuredPerson p = KnownPerson(InsuranceKind::Fire, known->second);
        Fill(p);
        if (f.size() > 5) cbxPeriode->setCurrentIndex(ToIntOrZero(f[5]));
        // A known fire customer gets an open form with the confirm button, which buys without
        // sending the data again.
        statusForm(true);
        btnAsbakConfirm->show();
        btnBeli->hide();
        return;
    }
    if (!multiFinance_ || !previous_) return;
    InsuredPerson p = *previous_;
    const QDate today = ctx_.clock.Now().date();
    // A missing or implausible birth date, one with a year before 1930, becomes a date 35 years
    // back.
    if (!p.birth.isValid() || p.birth.year() < 1930) p.birth = today.addYears(-35);
    txtIdentitas->setText(ToQString(p.idNumber));
    Fill(p);
    if (p.name.empty()) cbxKelamin->setCurrentIndex(0);
    // The form opens only when the previous person had a name; otherwise the operator has to run
    // CEK.
    statusForm(!p.name.empty());
}

InsuredPerson Tf_Asuransi::FromFields() const {
    InsuredPerson p;
    const bool fire = panel_.kind == InsuranceKind::Fire;
    // For fire, the identity field holds the meter or customer number and the ID number has its
    // own field; for other kinds the identity field is the ID number.
    p.customer = fire ? Text(txtIdentitas) : std::string();
    p.idNumber = fire ? Text(txtKtp) : Text(txtIdentitas);
    p.name = Text(txtNama);
    p.address = Text(txtAlamat);
    p.phone = Text(txtHp);
    if (dtpLahir != nullptr) p.birth = dtpLahir->date();
    if (cbxKelamin != nullptr) p.male = cbxKelamin->currentIndex() != 1;
    p.chassis = Text(txtRangka);
    p.plate = Text(txtPlat);
    if (cbxTahun != nullptr) p.year = FromQString(cbxTahun->currentText());
    const std::string period = FromQString(cbxPeriode->currentText());
    if (panel_.kind == InsuranceKind::Travel) {
        p.departure = dtpBerangkat->date();
        p.car = cbxJenis->currentIndex() == 1;
        p.fromCity = Text(txtKotaAsal);
        p.toCity = Text(txtKotaTujuan);
        // Travel is a one-month product priced by vehicle type; the other kinds read months and
        // price from the chosen period text.
        p.months = 1;
        p.price = ProductPrice(ctx_.session, p.car ? kCarCode : kMotorcycleCode);
    } else {
        p.months = PeriodMonths(period);
        p.price = PeriodPrice(period);
    }
    return p;
}

bool Tf_Asuransi::Filled(QLineEdit* field) {
    // For an empty field the operator sees "<caption> TIDAK BOLEH KOSONG" and the caret moves
    // there. Because Validate chains these with &&, only the first empty field is reported.
    if (!Text(field).empty()) return true;
    Tell(FromQString(Caption(field)) + " TIDAK BOLEH KOSONG");
    field->setFocus();
    return false;
}

bool Tf_Asuransi::Validate(const InsuredPerson& p) {
    const QDate today = ctx_.clock.Now().date();
    switch (panel_.kind) {
        // Fire and travel return from inside the switch and so skip the age check; motor and the
        // person kinds fall through to it.
        case InsuranceKind::Fire:
            return Filled(txtNama) && Filled(txtAlamat) && Filled(txtKtp) && Filled(txtHp);
        case InsuranceKind::Travel:
            if (!Filled(txtNama)) return false;
            // Travel needs exactly 16 identity digits, because the 16-character limit alone still
            // lets a shorter number through.
            if (p.idNumber.size() != 16) {
                Tell(FromQString(Caption(txtIdentitas)) + " HARUS 16 DIGIT");
                txtIdentitas->setFocus();
                return false;
            }
            if (!Filled(txtHp) || !Filled(txtAlamat)) return false;
            // A departure today is accepted, and one before today is refused.
            if (p.departure < today) {
                Tell("TANGGAL PEMBERANGKATAN TIDAK BOLEH KURANG DARI HARI INI");
                dtpBerangkat->setFocus();
                return false;
            }
            return Filled(txtKotaAsal) && Filled(txtKotaTujuan) && Filled(txtPlat);
        case InsuranceKind::Motor:
            if (!Filled(txtNama) || !Filled(txtIdentitas) || !Filled(txtAlamat) || !Filled(txtHp) ||
                !Filled(txtRangka) || !Filled(txtPlat))
                return false;
            break;
        default:
            if (!Filled(txtNama) || !Filled(txtIdentitas) || !Filled(txtAlamat) || !Filled(txtHp))
                return false;
    }
    // The age has to lie within the panel's youngest months and oldest years. The motor panel's
    // refusal uses the adult text, the others the child text.
    if (!AgeWithin(p.birth, today, panel_.youngestMonths, panel_.oldestYears)) {
        Tell(std::string(panel_.kind == InsuranceKind::Motor ? kAgeTextAdult : kAgeTextChild));
        dtpLahir->setFocus();
        return false;
    }
    return true;
}

void Tf_Asuransi::IdentityEdited() {
    statusForm(false);
    const InsuranceKind kind = panel_.kind;
    // Dengue and accident also clear the person's details, so a new identity does not keep the old
    // person's data.
    if (kind == InsuranceKind::Dengue || kind == InsuranceKind::Accident) {
        txtNama->clear();
        txtAlamat->clear();
        txtHp->clear();
    }
    // The gender resets for every person kind except motor. Only person kinds connect this slot,
    // so the combo box exists here.
    if (kind != InsuranceKind::Motor) cbxKelamin->setCurrentIndex(0);
}

void Tf_Asuransi::FireFieldEdited() {
    // Switches back to the save button so the edited fire data is sent again before buying.
    btnBeli->show();
    btnAsbakConfirm->hide();
}

void Tf_Asuransi::CekClick() {
    // Busy() blocks a second check while a request is running, and the travel panel has no CEK
    // button, so it returns here.
    if (Busy() || btnCek == nullptr) return;
    const InsuranceKind kind = panel_.kind;
    const std::string number = Text(txtIdentitas);
    if (kind == InsuranceKind::Fire) {
        // Fire looks in the local cache first; a cached customer fills in the name, and the
        // request below is then skipped.
        FillKnown();
        // A meter or customer number needs 11 or 12 digits, so a 10-digit entry is refused before
        // any request.
        if (number.size() != 11 && number.size() != 12) {
            Tell("NOMOR YANG ANDA MASUKAN SALAH, SILAHKAN ULANGI KEMBALI");
            txtIdentitas->setFocus();
            return;
        }
        if (!Text(txtNama).empty()) return;
    } else {
        if (kind == InsuranceKind::Motor && number.size() != 16) {
            Tell("NOMOR KTP YANG ANDA MASUKAN SALAH, SILAHKAN ULANGI KEMBALI");
            txtIdentitas->setFocus();
            return;
        }
        // Other kinds start again from a clean panel. ResetPanel also clears the identity field,
        // so the typed number is put back.
        ResetPanel();
        txtIdentitas->setText(ToQString(number));
    }
    std::string response;
    {
        // The request runs inside the busy scope, and the reply is handled after that scope ends.
        const ScreenBusy busy(*this, busy_);
        response = ctx_.engine.AdminRequest(CheckRequestData(kind, number), panel_.checkCode);
    }
    // An empty response counts as a failed check and leaves the form closed.
    if (response.empty()) {
        Tell(kind == InsuranceKind::Fire
                 ? "PENGECEKAN ID PELANGGAN/NO METER GAGAL\rSILAHKAN DICOBA KEMBALI"
                 : "PENGECEKAN NO KTP GAGAL\rSILAHKAN DICOBA KEMBALI");
        return;
    }
    const AdminReply reply = ctx_.engine.ReadAdminReply(response, ReplyCheck::ThisPointAndToken);
    // Code "00" fills the form from the reply, and code "19" opens it empty for typing. Any other
    // code shows the reply's text and keeps the form closed.
    if (reply.ResponseCode == "00") {
        InsuredPerson known = KnownPerson(kind, reply.Text);
        if (multiFinance_) {
            // The field holds the brand here, and the offer always takes the current year.
            known.chassis.clear();
            known.year.clear();
        }
        Fill(known);
        // A fire customer found by the request is likewise bought through the confirm button.
        if (kind == InsuranceKind::Fire) {
            btnAsbakConfirm->show();
            btnBeli->hide();
        }
    } else if (reply.ResponseCode != "19") {
        Tell(reply.Text);
        return;
    }
    statusForm(true);
    // After a successful check the caret goes to the name, the first field the operator fills in.
    txtNama->setFocus();
}

void Tf_Asuransi::BuyClick() {
    if (Busy()) return;
    const InsuredPerson p = FromFields();
    if (!Validate(p)) return;
    // The instalment variant only collects the offer: the caller's dialog accepts on offerChosen
    // and reads chosen_ through ChosenInsurance.
    if (multiFinance_) {
        chosen_ = p;
        emit offerChosen();
        return;
    }
    if (panel_.kind != InsuranceKind::Fire) {
        Buy(p);
        return;
    }
    // The fire insurance's save button: the customer's data first, then the purchase.
    std::string response;
    {
        const ScreenBusy busy(*this, busy_);
        // The fire purchase goes ahead only when the data request answers "00"; an empty response
        // or any other code stops it with a message.
        response =
            ctx_.engine.AdminRequest(DataRequestData(InsuranceKind::Fire, p), panel_.checkCode);
    }
    if (response.empty()) {
        Tell("GAGAL MENYIMPAN DATA PELANGGAN\rSILAHKAN DICOBA KEMBALI");
        return;
    }
    const AdminReply reply = ctx_.engine.ReadAdminReply(response, ReplyCheck::ThisPointAndToken);
    if (reply.ResponseCode != "00") {
        Tell(reply.Text);
        return;
    }
    StoreAndBuyFire();
}

void Tf_Asuransi::btnAsbakConfirmClick() {
    if (Busy()) return;
    // The confirm button validates again but skips the data request, because the customer's data
    // is already known.
    if (!Validate(FromFields())) return;
    StoreAndBuyFire();
}

bool Tf_Asuransi::StoreAndBuyFire() {
    const InsuredPerson p = FromFields();
    // The cache entry is keyed by the meter or customer number and rewritten on each purchase;
    // FillKnown reads the period index back from its sixth part.
    ctx_.console.InsuredCustomers[p.customer] = p.name + "<*>" + p.address + "<*>" + p.idNumber +
                                                "<*>" + p.phone + "<*>" + std::to_string(p.months) +
                                                "<*>" + std::to_string(cbxPeriode->currentIndex()) +
                                                "<*>" + std::to_string(p.price);
    Buy(p);
    // Always true, whatever the purchase's outcome.
    return true;
}

void Tf_Asuransi::Buy(const InsuredPerson& p) {
    const InsuranceKind kind = panel_.kind;
    // Nothing is sent unless the operator confirms.
    if (!ConfirmedBesideFields(ctx_.ui,
                               "ANDA YAKIN MELAKUKAN PEMBELIAN ASURANSI " +
                                   std::string(panel_.confirmWord) +
                                   ":\r\n\r\nPASTIKAN DATA YANG DIISI SUDAH SESUAI ?",
                               *this))
        return;
    PaymentOutcome outcome = PaymentOutcome::NotSent;
    {
        const ScreenBusy busy(*this, busy_);
        // The person's data goes first; the purchase does not wait on its answer.
        if (kind != InsuranceKind::Fire && kind != InsuranceKind::Travel)
            ctx_.engine.AdminRequest(DataRequestData(kind, p), panel_.checkCode);
        // The return endpoint comes from a fixed entry of the channel's service endpoints.
        AddOnInsurance purchase = InsurancePurchase(panel_, p);
        purchase.returnEndpoint =
            ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(kInsuranceEndpointEntry)];
        // The fields close before payment and reopen below according to the outcome.
        statusForm(false);
        outcome = BuyAddOnInsurance(ctx_, purchase);
    }
    switch (outcome) {
        // When paid, the balance is refreshed, the success notice shows and the panel empties for
        // the next customer.
        case PaymentOutcome::Paid:
            ctx_.engine.RefreshBalance();
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 64, "");
            ResetPanel();
            break;
        case PaymentOutcome::Unknown:
            // It may have been bought: the filled panel must not invite a second purchase.
            ResetPanel();
            break;
        case PaymentOutcome::Refused:
            // When refused or not sent, the data stays for correction, and dengue and typhoid send
            // the caret back to the identity.
            statusForm(true);
            if (kind == InsuranceKind::Dengue || kind == InsuranceKind::Typhoid)
                txtIdentitas->setFocus();
            break;
        case PaymentOutcome::NotSent:
            statusForm(true);
            break;
    }
}

void Tf_Asuransi::buClearClick() {
    ResetPanel();
    txtIdentitas->setFocus();
}

void Tf_Asuransi::BitBtn2Click() {
    if (multiFinance_) {
        // In the instalment variant the screen sits inside a dialog. Closing that dialog ends its
        // exec without acceptance, so ChooseInstalmentInsurance returns nullopt.
        if (QWidget* dialog = window(); dialog != this) dialog->close();
        return;
    }
    close();
}

std::optional<InsuredPerson> ChooseInstalmentInsurance(AppContext& ctx,
                                                       const std::optional<InsuredPerson>& previous,
                                                       QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("dlgAsuransiMultiFinance");
    dialog.setWindowTitle("ASURANSI MOTOLITE");
    dialog.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The screen is a child of the dialog, and ChosenInsurance is read while the dialog still
    // exists.
    auto* screen = new Tf_Asuransi(ctx, previous, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(screen);
    QObject::connect(screen, &Tf_Asuransi::offerChosen, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return screen->ChosenInsurance();
}

}  // namespace tago
