/*
 * Runs the console window: a left column of menu bars built from ConsoleMenuBars(), a status strip
 * and message header on top, and a work area (pUtama) where product screens are created, stacked
 * and laid out. Item clicks, shortcut pictures and buttons all go through RunAction, which refuses
 * to open a screen while the current one may not be left and then goes through OpenProductScreen
 * and OpenScreen. A refresh (acRefreshBlokPPExecute) asks the host for status, stores its fields
 * in ctx_.console, runs InformationUpdate and the block checks in proses_cek_blokir, and then
 * ApplyMenuRights turns the rights string into bar and item states through CekMenuUtama. The flags
 * ending_ and refreshing_ and the channel's in-flight state keep the four timers, clicks and
 * refreshes from running over one another. On the first show, a queued RunAfterShow picks the
 * saved connection, runs prepare_menu and then offers the unknown payments.
 */
#include "console/menu_utama.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "console/console_actions.h"
#include "console/console_rules.h"
#include "console/deposit_screens.h"
#include "console/konfig_client.h"
#include "console/popups.h"
#include "console/unknown_payments.h"
#include "context/app_context.h"
#include "core/clock.h"
#include "core/digest.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/system_helpers.h"
#include "core/text.h"
#include "core/ui/accessible_controls.h"
#include "core/ui/message_window.h"
#include "core/ui/widgets.h"
#include "platform/platform.h"

namespace tago {

namespace {

// Width of the left column; PlaceWebWindow also adds it as the x offset of a web window it
// centres.
constexpr int kMenuColumnWidth = 215;
// One-second tick shared by Timer2, timerIdle and Timer1.
constexpr int kTickMs = 1000;
// The longest information interval a timer can count in milliseconds.
constexpr int kMaxInfoMinutes = 35791;

// An item without a caption does nothing: it only keeps its place in the bar.
bool BlankItem(const MenuItemDef& item) {
    // Trim makes a caption of spaces alone count as blank, so " " is a spacer just as "" is.
    return Trim(item.caption).empty();
}

// Only for these bars does MenuItemClick copy the clicked item's tag into SelectedItemTag; items
// of other bars leave the last tag in place.
bool ItemTagBar(const std::string& bar) {
    return bar == "mnPLN" || bar == "mnMultibil" || bar == "mnAsuransi";
}

// Sets a flag for the life of a scope.
class FlagScope {
  public:
    // Sets the flag to false on leaving, not back to what it was before; every caller returns
    // early when the flag is already set, so two scopes never hold the same flag.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    // A reference to the caller's flag, so the scope must end before the flag's owner does.
    bool& flag_;
};

QLabel* NewLabel(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A caption on a button: "&" is a character there, not a shortcut mark.
QString Caption(const std::string& text) {
    // Doubling "&" keeps it literal: "A&B" becomes "A&&B" and is shown as A&B, with no Alt
    // shortcut.
    return ToQString(ReplaceAll(text, "&", "&&"));
}

// Falls back from the widget's screen to the primary screen, and to a fixed 1024x768 rectangle
// when no screen exists at all.
QRect ScreenRect(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// configOnly_ is fixed here: a session that is config-only or not logged in gets the settings-only
// console for the window's whole life.
TF_MenuUtama::TF_MenuUtama(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), configOnly_(ctx.session.ConfigOnly || !ctx.session.LoggedIn) {
    setObjectName("TF_MenuUtama");
    setWindowTitle("TAGO CLIENT");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Every modal popup goes through execDialog and the info page goes through openWindow, so both
    // can be replaced as a whole; the defaults just exec or show.
    execDialog = [](QDialog& dialog) { return dialog.exec(); };
    openWindow = [](QDialog& window) { window.show(); };

    // The root row holds the fixed-width menu column and a right column whose last part, the work
    // area, takes all the extra height.
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    pkiri = new QWidget(this);
    pkiri->setObjectName("pkiri");
    pkiri->setFixedWidth(kMenuColumnWidth);
    root->addWidget(pkiri);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    root->addLayout(right, 1);

    // The three builders must run before ApplyPartnerLooks, which shows and hides widgets from all
    // of them.
    BuildLeftColumn();
    BuildTop();
    right->addWidget(pAtas);
    right->addWidget(Panel1);
    BuildWorkArea();
    right->addWidget(ptengah, 1);

    // Timer2 drives the status line and balance, timerIdle the idle lock, updateMsgInfo the
    // information refresh (its interval comes later from SetInfoInterval), and Timer1 shows an
    // advertisement once.
    Timer2 = new QTimer(this);
    Timer2->setInterval(kTickMs);
    connect(Timer2, &QTimer::timeout, this, &TF_MenuUtama::Timer2Timer);
    timerIdle = new QTimer(this);
    timerIdle->setInterval(kTickMs);
    connect(timerIdle, &QTimer::timeout, this, &TF_MenuUtama::timerIdleTimer);
    updateMsgInfo = new QTimer(this);
    connect(updateMsgInfo, &QTimer::timeout, this, &TF_MenuUtama::updateMsgInfoTimer);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TF_MenuUtama::Timer1Timer);

    // Idle detection (the application's own input, for platforms that do not tell the
    // desktop's idle time), clicks on the plafon labels and the work area's size.
    lastInput_ = ctx_.clock.Now();
    // Installed on the application rather than on this window, so input to every screen and popup
    // reaches eventFilter and resets the idle clock.
    qApp->installEventFilter(this);

    // With MayClose false, closeEvent and reject refuse to close until buKeluarClick records a
    // confirmed exit.
    ctx_.console.MayClose = false;
    // The settings-only console runs neither the status clock nor the idle lock.
    if (!configOnly_) {
        Timer2->start();
        timerIdle->start();
    }
    ApplyPartnerLooks();
    // Whatever has the keyboard shows it plainly, in the console and in every screen in it.
    setStyleSheet(
        "QPushButton:focus, QToolButton:focus, QRadioButton:focus, QCheckBox:focus {"
        " border: 2px solid #ff8c00; border-radius: 3px; }");
    // The engine calls back into ShowBalance whenever balances change; the destructor clears this
    // view so it is never called on a destroyed console.
    ctx_.engine.SetBalanceView([this](const SessionState&) { ShowBalance(); });
}

// Child screens are deleted after this body has run, so their destroyed handlers, which queue work
// on this console, are disconnected first.
TF_MenuUtama::~TF_MenuUtama() {
    for (const auto& [name, screen] : screens_)
        if (screen) disconnect(screen.data(), nullptr, this, nullptr);
    Timer2->stop();
    qApp->removeEventFilter(this);
    ctx_.engine.SetBalanceView({});
}

// Builds one Bar per definition, in ConsoleMenuBars() order; ApplyMenuRights relies on bars_[b]
// matching rights.bars[b].
void TF_MenuUtama::BuildLeftColumn() {
    auto* column = new QVBoxLayout(pkiri);
    column->setContentsMargins(2, 2, 2, 2);
    menuColumn_ = new QScrollArea(pkiri);
    menuColumn_->setObjectName("menuColumn");
    menuColumn_->setWidgetResizable(true);
    menuColumn_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* barsHost = new QWidget(menuColumn_);
    auto* barsLayout = new QVBoxLayout(barsHost);
    barsLayout->setContentsMargins(0, 0, 0, 0);
    barsLayout->setSpacing(1);
    // bar.def points into the vector that ConsoleMenuBars returns by reference, so it lives as
    // long as that vector does.
    for (const MenuBarDef& def : ConsoleMenuBars()) {
        Bar bar;
        bar.def = &def;
        bar.container = new QWidget(barsHost);
        bar.container->setObjectName(QString::fromStdString(def.name));
        auto* layout = new QVBoxLayout(bar.container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        bar.header = new QPushButton(Caption(def.caption), bar.container);
        bar.header->setStyleSheet("text-align: left; font-weight: bold; padding: 4px;");
        layout->addWidget(bar.header);
        bar.items = new QWidget(bar.container);
        auto* itemsLayout = new QVBoxLayout(bar.items);
        itemsLayout->setContentsMargins(12, 0, 0, 2);
        itemsLayout->setSpacing(0);
        // Blank items get a button too, so a button's index in bar.buttons always equals its
        // item's index in def.items.
        for (std::size_t i = 0; i < def.items.size(); ++i) {
            auto* button = new QPushButton(Caption(def.items[i].caption), bar.items);
            button->setFlat(true);
            if (BlankItem(def.items[i])) {
                // A spacer among the items: nothing to press, nothing to read out.
                button->setEnabled(false);
                button->setFocusPolicy(Qt::NoFocus);
                button->setAccessibleName("kosong");
            }
            button->setStyleSheet("text-align: left; padding: 2px;");
            // A caption longer than the column is cut at its edge; it never widens the column,
            // which would scroll every header sideways when the item takes the focus.
            button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
            if (!def.items[i].hint.empty()) button->setToolTip(ToQString(def.items[i].hint));
            else button->setToolTip(ToQString(def.items[i].caption));
            itemsLayout->addWidget(button);
            bar.buttons.push_back(button);
            // Name and index are captured by value; MenuItemClick looks the item up again in the
            // definitions rather than keeping a pointer.
            const std::string name = def.name;
            const int index = static_cast<int>(i);
            connect(button, &QPushButton::clicked, this,
                    [this, name, index] { MenuItemClick(name, index); });
        }
        layout->addWidget(bar.items);
        // Every bar starts collapsed; BarHeaderClick opens one at a time.
        bar.items->hide();
        const std::string name = def.name;
        connect(bar.header, &QPushButton::clicked, this, [this, name] { BarHeaderClick(name); });
        barsLayout->addWidget(bar.container);
        bars_.push_back(bar);
    }
    barsLayout->addStretch(1);
    menuColumn_->setWidget(barsHost);
    column->addWidget(menuColumn_, 1);

    panelPlafon = new QWidget(pkiri);
    panelPlafon->setObjectName("panelPlafon");
    auto* plafon = new QVBoxLayout(panelPlafon);
    plafon->setContentsMargins(2, 2, 2, 2);
    labelInfoPlafon = NewLabel("Sisa Plafon", panelPlafon, "labelInfoPlafon");
    txtSisaPlafon = NewLabel("0", panelPlafon, "txtSisaPlafon");
    txtSisaPlafon->setStyleSheet("font-size: 16pt; font-weight: bold;");
    Label3 = NewLabel("Plafon QRIS", panelPlafon, "Label3");
    txtSisaPlafonQris = NewLabel("0", panelPlafon, "txtSisaPlafonQris");
    NameByCaption(txtSisaPlafon, labelInfoPlafon->text());
    NameByCaption(txtSisaPlafonQris, Label3->text());
    Ket = NewLabel("Keterangan :", panelPlafon, "Ket");
    KetBlok = NewLabel("[Blokir]", panelPlafon, "KetBlok");
    KetBlok->setWordWrap(true);
    // Runs the same refresh as releasing the mouse on labelInfoPlafon or txtSisaPlafon (see
    // eventFilter).
    btnRefresh = new QPushButton("REFRESH", panelPlafon);
    btnRefresh->setObjectName("btnRefresh");
    for (QWidget* w : std::initializer_list<QWidget*>{labelInfoPlafon, txtSisaPlafon, Label3,
                                                      txtSisaPlafonQris, Ket, KetBlok, btnRefresh})
        plafon->addWidget(w);
    column->addWidget(panelPlafon);
    lblVersi = NewLabel("", pkiri, "lblVersi");
    lblHelpdesk = NewLabel("", pkiri, "lblHelpdesk");
    lblHelpdesk->hide();
    // "&E" gives the button Alt+E; showEvent sets the caption again according to the mode.
    buKeluar = new QPushButton("K &E L U A R", pkiri);
    buKeluar->setObjectName("buKeluar");
    column->addWidget(lblVersi);
    column->addWidget(lblHelpdesk);
    column->addWidget(buKeluar);

    // Going through RunAction keeps the ending_ check; this action opens no screen, so the leave
    // check is skipped.
    connect(btnRefresh, &QPushButton::clicked, this, [this] { RunAction("acRefreshBlokPP"); });
    connect(buKeluar, &QPushButton::clicked, this, &TF_MenuUtama::buKeluarClick);
}

void TF_MenuUtama::BuildTop() {
    pAtas = new QWidget(this);
    pAtas->setObjectName("pAtas");
    auto* top = new QHBoxLayout(pAtas);
    top->setContentsMargins(4, 2, 4, 2);
    // The status line grows long while a refresh runs: it is cut, never widens the console.
    txtTgl = new ElidedLabel(pAtas);
    txtTgl->setObjectName("txtTgl");
    top->addWidget(txtTgl, 1);
    lblKoneksi = NewLabel("  KONEKSI", pAtas, "lblKoneksi");
    top->addWidget(lblKoneksi);
    // Radio i stands for link i + 1, the 1-based number that ConnectionChoice and ConfigLink use;
    // clicks do nothing in the settings-only console.
    for (std::size_t i = 0; i < rdCon.size(); ++i) {
        rdCon[i] = new QRadioButton(QString::number(i + 1), pAtas);
        rdCon[i]->setObjectName(QString("rdCon%1").arg(i + 1));
        rdCon[i]->setAccessibleName(QString("KONEKSI %1").arg(i + 1));
        top->addWidget(rdCon[i]);
        const int link = static_cast<int>(i) + 1;
        connect(rdCon[i], &QRadioButton::clicked, this, [this, link] {
            if (!configOnly_) ConnectionChoice(link);
        });
    }
    Gauge1 = new QProgressBar(pAtas);
    Gauge1->setObjectName("Gauge1");
    // The refresh moves the gauge in steps on this 0 to 100 scale and hides it at the end.
    Gauge1->setRange(0, 100);
    Gauge1->setFixedWidth(120);
    top->addWidget(Gauge1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setStyleSheet("#Panel1 { background: #1f3b5b; } #Panel1 QLabel { color: white; }");
    // A plain QWidget paints a stylesheet background only with this attribute, so without it the
    // #Panel1 colour would not show.
    Panel1->setAttribute(Qt::WA_StyledBackground);
    auto* header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    imHead1 = NewLabel("", Panel1, "imHead1");
    // Rich text so that the bold, coloured version markup set in ApplyPartnerLooks is rendered,
    // not shown as tags.
    imHead1->setTextFormat(Qt::RichText);
    txtMsgInfo = NewLabel("", Panel1, "txtMsgInfo");
    // Host text: shown as rich text, but nothing in it can be clicked or followed.
    txtMsgInfo->setTextFormat(Qt::RichText);
    txtMsgInfo->setOpenExternalLinks(false);
    txtMsgInfo->setTextInteractionFlags(Qt::NoTextInteraction);
    txtMsgInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    txtMsgInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Placeholder texts only; the labels start hidden and ApplyMenuRights resets the ID text.
    lblIdSetor = NewLabel("ID SETOR : XXXXX", Panel1, "lblIdSetor");
    lblRekeningSetor = NewLabel("000000000000000 NAMA_REKENING", Panel1, "lblRekeningSetor");
    lblIdSetor->hide();
    lblRekeningSetor->hide();
    imgBanner = NewLabel("", Panel1, "imgBanner");
    header->addWidget(imHead1);
    header->addWidget(txtMsgInfo, 1);
    header->addWidget(lblIdSetor);
    header->addWidget(lblRekeningSetor);
    header->addWidget(imgBanner);
}

// pUtama holds four fixed children (pnlMenuAtas, pnlInfo, lblInfoTetap, pBawah); any other child
// widget is a product screen, which hasform, HideProductScreens and WorkAreaMayBeLeft all rely on.
void TF_MenuUtama::BuildWorkArea() {
    ptengah = new QWidget(this);
    ptengah->setObjectName("ptengah");
    auto* middle = new QVBoxLayout(ptengah);
    middle->setContentsMargins(0, 0, 0, 0);
    pUtama = new QWidget(ptengah);
    pUtama->setObjectName("pUtama");
    middle->addWidget(pUtama);
    auto* area = new QVBoxLayout(pUtama);
    area->setContentsMargins(0, 0, 0, 0);

    pnlMenuAtas = new QWidget(pUtama);
    pnlMenuAtas->setObjectName("pnlMenuAtas");
    auto* shortcuts = new QHBoxLayout(pnlMenuAtas);
    // The order matches the actions "imgMenu1" to "imgMenu7" that RunAction handles, e.g. the
    // first caption runs imgMenu1.
    const char* captions[kShortcutPictures] = {"TOKEN PLN", "TAGIHAN PLN", "PULSA", "PDAM",
                                               "BPJS",      "CICILAN",     "QRIS"};
    for (int n = 0; n < kShortcutPictures; ++n) {
        auto* picture = new QToolButton(pnlMenuAtas);
        picture->setObjectName(QString("imgMenu%1").arg(n + 1));
        picture->setText(captions[n]);
        picture->setMinimumSize(90, 60);
        // Pictures start hidden; only ApplyShortcuts shows them.
        picture->hide();
        shortcuts->addWidget(picture);
        picture->setAccessibleName(captions[n]);
        PressOnEnter(picture);
        imgMenu[static_cast<std::size_t>(n)] = picture;
        connect(picture, &QToolButton::clicked, this,
                [this, n] { RunAction("imgMenu" + std::to_string(n + 1)); });
    }
    shortcuts->addStretch(1);
    area->addWidget(pnlMenuAtas);

    pnlInfo = new QWidget(pUtama);
    pnlInfo->setObjectName("pnlInfo");
    auto* info = new QVBoxLayout(pnlInfo);
    imgIklan = NewLabel("", pnlInfo, "imgIklan");
    imgIklan2 = NewLabel("", pnlInfo, "imgIklan2");
    imgSpanduk = NewLabel("", pnlInfo, "imgSpanduk");
    imgDownload = NewLabel("DOWNLOAD", pnlInfo, "imgDownload");
    btnIklanAksi = new QPushButton("INFO LAIN", pnlInfo);
    btnIklanAksi->setObjectName("btnIklanAksi");
    // All start hidden; showEvent and acIklanExecute show the ones a partner uses.
    for (QWidget* w : std::initializer_list<QWidget*>{imgIklan, imgIklan2, imgSpanduk, imgDownload,
                                                      btnIklanAksi}) {
        info->addWidget(w, 0, Qt::AlignLeft);
        w->hide();
    }
    connect(btnIklanAksi, &QPushButton::clicked, this,
            [this] { ShellOpen(ctx_.platform, ctx_.log, ctx_.session.InfoLink); });
    area->addWidget(pnlInfo);

    lblInfoTetap = NewLabel("", pUtama, "lblInfoTetap");
    area->addWidget(lblInfoTetap);
    area->addStretch(1);

    // LayOutWorkArea takes the top of this strip as the lower edge of the space for product
    // screens.
    pBawah = new QWidget(pUtama);
    pBawah->setObjectName("pBawah");
    auto* bottom = new QHBoxLayout(pBawah);
    pInfoPlafon = new QWidget(pBawah);
    pInfoPlafon->setObjectName("pInfoPlafon");
    auto* low = new QHBoxLayout(pInfoPlafon);
    txtInfoPlafon = NewLabel("", pInfoPlafon, "txtInfoPlafon");
    txtInfoPlafon->setWordWrap(true);
    low->addWidget(txtInfoPlafon);
    pInfoPlafon->hide();
    bottom->addWidget(pInfoPlafon, 1);
    pnlPesan = new QWidget(pBawah);
    pnlPesan->setObjectName("pnlPesan");
    auto* messages = new QHBoxLayout(pnlPesan);
    imgPesan = new QToolButton(pnlPesan);
    imgPesan->setObjectName("imgPesan");
    imgPesan->setText("PESAN");
    imgAdaPesan = new QToolButton(pnlPesan);
    imgAdaPesan->setObjectName("imgAdaPesan");
    imgAdaPesan->setText("PESAN BARU");
    imgAdaPesan->hide();
    messages->addWidget(imgPesan);
    messages->addWidget(imgAdaPesan);
    // Hidden until showEvent finds the partner among the message partners.
    pnlPesan->hide();
    bottom->addStretch(0);
    bottom->addWidget(pnlPesan, 0, Qt::AlignRight);
    area->addWidget(pBawah);
    PressOnEnter(imgPesan);
    PressOnEnter(imgAdaPesan);
    // Both pictures run the same action, which shows "PESAN" and hides "PESAN BARU" again.
    connect(imgPesan, &QToolButton::clicked, this, [this] { RunAction("imgPesan"); });
    connect(imgAdaPesan, &QToolButton::clicked, this, [this] { RunAction("imgPesan"); });
}

// Sets partner-specific visibility from CaId and the mode; showEvent, prepare_menu and the refresh
// later change some of the same widgets.
void TF_MenuUtama::ApplyPartnerLooks() {
    const std::string& caId = ctx_.config.CaId;
    if (!configOnly_) {
        lblVersi->setText(ToQString("TAGO CLIENT v." + ProgramVersion()));
        imHead1->setText(
            ToQString("<B><FONT color=\"#FFFFFF\">V." + ProgramVersion() + "</FONT></B>"));
    } else {
        lblKoneksi->hide();
        for (QRadioButton* radio : rdCon)
            radio->hide();
        lblVersi->setText("TAGO CLIENT KONFIGURASI");
    }
    // QRN partners get the banner in place of the info and balance panels.
    if (caId == "QRN") {
        pnlInfo->hide();
        panelPlafon->hide();
        KetBlok->hide();
        imgBanner->show();
    } else {
        pnlInfo->show();
        // Every other partner sees the info panel; all of them except QGV also see the banner.
        imgBanner->setVisible(caId != "QGV");
    }
    // The login's location answer decides whether these partners see the info panel.
    if (!configOnly_ && (caId == "RNO" || caId == "QAL") && ctx_.session.LocationInfo.size() <= 10)
        pnlInfo->hide();
    // QAL with configuration type "7" never shows the deposit ID and account labels.
    if (caId == "QAL" && ctx_.config.ConfigTypePP == "7") {
        lblIdSetor->hide();
        lblRekeningSetor->hide();
    }
    // The helpdesk text comes from the site profile; when empty the label stays hidden.
    if (caId == "RNO" || caId == "QAL" || caId == "QDP") {
        const std::string helpdesk = ctx_.site.Value("console", "helpdesk");
        lblHelpdesk->setText(ToQString(helpdesk));
        lblHelpdesk->setVisible(!helpdesk.empty());
    }
    if (configOnly_) {
        // Only the settings bar, with only "KONFIGURASI PP".
        for (Bar& bar : bars_) {
            const bool settings = bar.def->name == "mnSetting";
            bar.container->setVisible(settings);
            for (std::size_t i = 0; i < bar.buttons.size(); ++i)
                bar.buttons[i]->setVisible(settings && i == 0);
        }
        // In the settings-only console the balance, info panel and gauge are never shown.
        panelPlafon->hide();
        pnlInfo->hide();
        Gauge1->hide();
    }
}

// showEvent comes again on every restore; afterShowPosted_ keeps this setup to the first show.
void TF_MenuUtama::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (afterShowPosted_) return;
    afterShowPosted_ = true;
    if (configOnly_) pnlMenuAtas->hide();
    CollapseAll();
    // The menus stay disabled until prepare_menu or a refresh enables them according to
    // MenuEnabled.
    menuColumn_->setEnabled(false);
    txtSisaPlafon->setText("0");
    const std::string& caId = ctx_.config.CaId;
    // MessagePartners is searched as a plain substring: with "RNO,QAL" and CaId "QAL" the panel
    // shows; an empty CaId never shows it.
    pnlPesan->setVisible(!configOnly_ && ctx_.session.LoggedIn && !caId.empty() &&
                         ctx_.session.MessagePartners.find(caId) != std::string::npos);
    if (!configOnly_) {
        Gauge1->setValue(0);
        Gauge1->show();
    }
    buKeluar->setText(configOnly_ ? "K &E M B A L I" : "K &E L U A R");

    // For these partners, QAL with a configuration type below 5 and an info caption gets kind 2 (a
    // second picture and the button); otherwise any of them with AdImages gets kind 1.
    if (!configOnly_ && (caId == "RNO" || caId == "QAL" || caId == "QEK" || caId == "QFT")) {
        imgIklan->setFixedSize(785, 314);
        if (caId == "QAL" && ToIntOrZero(ctx_.config.ConfigTypePP) < 5 &&
            !ctx_.session.InfoCaption.empty()) {
            adKind_ = 2;
            btnIklanAksi->setText(Caption(ctx_.session.InfoCaption));
            btnIklanAksi->show();
            imgIklan2->show();
        } else if (!ctx_.session.AdImages.empty()) {
            adKind_ = 1;
        }
        // Timer1 stops itself on its first run, so the advertisement appears once, about a second
        // after the first show.
        if (adKind_ != 0) Timer1->start();
    }

    // A program started after the cut-off keeps payments open until the end of the day.
    if (!configOnly_ && CutoffApplies(caId, ctx_.session.PPKind2) &&
        TimeOfDayNumber(ctx_.clock.Now().time()) >= ctx_.console.PaymentCutoff)
        ctx_.console.PaymentCutoff = 235959;

    // Queued so RunAfterShow runs after the show has finished and the console is on screen, and
    // the refresh's messages appear over a visible window.
    QMetaObject::invokeMethod(
        this, [this] { RunAfterShow(); }, Qt::QueuedConnection);
}

// Runs once. ConfigLink "0" and "1" both choose link 1, "2" to "4" choose themselves, and any
// other value chooses none and skips ConnectionChoice.
void TF_MenuUtama::RunAfterShow() {
    if (afterShowDone_) return;
    afterShowDone_ = true;
    if (!configOnly_) {
        const std::string& link = ctx_.config.ConfigLink;
        int choice = 0;
        if (link == "0" || link == "1") choice = 1;
        if (link == "2") choice = 2;
        if (link == "3") choice = 3;
        if (link == "4") choice = 4;
        if (choice != 0) {
            // Checking the radio button runs its connection action, as a click does.
            rdCon[static_cast<std::size_t>(choice - 1)]->setChecked(true);
            // ConnectionChoice stores the link, saves the configuration and runs a refresh before
            // prepare_menu runs its own.
            ConnectionChoice(choice);
        }
    }
    // The refresh in ConnectionChoice may already have ended the application, e.g. on rights that
    // cannot be applied.
    if (ending_) return;
    // prepare_menu refreshes again and may end the application too, hence the second ending_
    // check.
    prepare_menu();
    if (ending_ || configOnly_) return;
    OfferUnknownPayments();
}

// Asks only when the journal holds at least one open unknown payment; a yes opens the payment
// status screen.
void TF_MenuUtama::OfferUnknownPayments() {
    const std::size_t open = ctx_.journal.OpenUnknown().size();
    if (open == 0) return;
    if (ShowOperatorMessage(ctx_.ui, "F02:C-TR", 100, UnknownPaymentsOfferText(open)) == kResultYes)
        OpenProductScreen("actStatusPembayaran");
}

// In the settings-only console this just clears the balance display; otherwise it steps the gauge
// through 50, 75 and 90 before the refresh.
void TF_MenuUtama::prepare_menu() {
    if (ending_) return;
    if (configOnly_) {
        txtSisaPlafon->setText("0");
        pInfoPlafon->hide();
        txtInfoPlafon->clear();
    } else {
        ShowBalance();
        SetGauge(50);
        // An empty grace text leaves Ket and KetBlok as they were.
        const std::string grace = VersionGraceText(ctx_.session.VersionGrace);
        if (!grace.empty()) {
            Ket->setText("Peringatan !!! ");
            KetBlok->setText(DisplayText(grace));
        }
        SetGauge(75);
        // A partner's own low-balance notice is used only when PPKind2 is set and that notice is
        // non-empty; in every other case the standard notice is used.
        ctx_.session.LowBalanceText =
            ctx_.session.PPKind2 && !ctx_.console.PartnerLowBalanceNotice.empty()
                ? ctx_.console.PartnerLowBalanceNotice
                : std::string(kLowBalanceNotice);
        SetGauge(90);
        // The refresh may end the application; the menus are then left untouched.
        acRefreshBlokPPExecute();
        if (ending_) return;
    }
    CollapseAll();
    // MenuEnabled is set true by ApplyMenuRights and false when the rights fail.
    menuColumn_->setEnabled(ctx_.console.MenuEnabled);
    FocusFirstMenu();
}

// Uses isHidden, not isVisible, so the first bar the rights left shown is found even while the
// window is not yet visible.
void TF_MenuUtama::FocusFirstMenu() {
    if (!menuColumn_->isEnabled()) return;
    for (const Bar& bar : bars_)
        if (bar.header->isEnabled() && !bar.container->isHidden()) {
            bar.header->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// ---- Bars ----------------------------------------------------------------------------------

void TF_MenuUtama::CollapseAll() {
    // Hides the item lists only; the bar headers stay as the rights set them.
    for (Bar& bar : bars_)
        bar.items->hide();
}

QWidget* TF_MenuUtama::BarContainer(const std::string& name) const {
    // Lookups by bar name: an unknown name gives null, and MenuItem also gives null for an index
    // outside the bar.
    for (const Bar& bar : bars_)
        if (bar.def->name == name) return bar.container;
    return nullptr;
}

QPushButton* TF_MenuUtama::BarHeader(const std::string& name) const {
    for (const Bar& bar : bars_)
        if (bar.def->name == name) return bar.header;
    return nullptr;
}

QPushButton* TF_MenuUtama::MenuItem(const std::string& name, int index) const {
    for (const Bar& bar : bars_)
        if (bar.def->name == name && index >= 0 &&
            static_cast<std::size_t>(index) < bar.buttons.size())
            return bar.buttons[static_cast<std::size_t>(index)];
    return nullptr;
}

QWidget* TF_MenuUtama::MenuColumn() const {
    return menuColumn_;
}

bool TF_MenuUtama::BarExpanded(const std::string& name) const {
    // An unknown name counts as not expanded.
    for (const Bar& bar : bars_)
        if (bar.def->name == name) return !bar.items->isHidden();
    return false;
}

void TF_MenuUtama::BarHeaderClick(const std::string& name) {
    // Closing is set once exit is confirmed, so bars no longer open during shutdown.
    if (ctx_.console.Closing) return;
    // There is no toggle: clicking an open bar's header collapses all and opens the same bar
    // again.
    CollapseAll();
    for (Bar& bar : bars_) {
        if (bar.def->name != name) continue;
        bar.items->show();
        // The operator goes on among the items just opened, not back at the top.
        for (QPushButton* item : bar.buttons)
            if (item->isEnabled() && item->focusPolicy() != Qt::NoFocus) {
                item->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    // The multi-payment header runs its bar name as an action in addition to opening the bar.
    if (name == "mnMultiPayment") RunAction("mnMultiPayment");
}

void TF_MenuUtama::MenuItemClick(const std::string& name, int index) {
    const MenuBarDef* def = FindMenuBar(name);
    // The index is checked against the definition, so a stale or out-of-range index does nothing.
    if (def == nullptr || index < 0 || static_cast<std::size_t>(index) >= def->items.size()) return;
    const MenuItemDef& item = def->items[static_cast<std::size_t>(index)];
    // Tag 2 becomes "2"; OpenProductScreen reads it for actPLNPrepaidFM to choose the notice and
    // the endpoint.
    if (ItemTagBar(name)) ctx_.console.SelectedItemTag = std::to_string(item.tag);
    RunAction(item.action);
}

// ---- Actions -------------------------------------------------------------------------------

void TF_MenuUtama::RunAction(const std::string& action) {
    // Empty actions and "actNothing" run nothing, as do all actions once the application is
    // ending.
    if (ending_ || action.empty() || action == "actNothing") return;
    // Nothing opens over a screen that must not be left, and nothing is prepared for it.
    const bool opensScreen = FindProductAction(action) != nullptr ||
                             action.rfind("imgMenu", 0) == 0 || action.rfind("actKoneksi", 0) == 0;
    // When refused, WorkAreaMayBeLeft has already raised the screen and shown its reason.
    if (opensScreen && !WorkAreaMayBeLeft()) return;
    ConsoleValues& console = ctx_.console;
    if (action == "acRefreshBlokPP") {
        acRefreshBlokPPExecute();
    } else if (action.rfind("actKoneksi", 0) == 0 && action.size() == 11) {
        const int link = action.back() - '0';
        if (link >= 1 && link <= 4) ConnectionChoice(link);
    } else if (action == "acLockSistem") {
        if (!configOnly_) {
            // IdleLocked is set before LockScreen so timerIdle does not try to lock again
            // meanwhile.
            console.IdleLocked = true;
            LockScreen();
        }
    } else if (action == "acUpdateSistem") {
        // A missing hook is only logged; the operator sees nothing.
        if (ctx_.hooks.openUpdater)
            ctx_.hooks.openUpdater(this);
        else
            ctx_.log.WriteActivityLog("[KONSOL] jendela update belum tersedia");
    } else if (action == "acGantiPass") {
        // A shown top-up popup stands in for the password change; the action ends there.
        if (showTopUp()) return;
        if (!ctx_.hooks.checkSecurityLogin) {
            ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, kMenuNotReadyText);
            return;
        }
        // A result of 2 from the security login ends the application.
        if (ctx_.hooks.checkSecurityLogin(this, true) == 2) EndApplication();
    } else if (action == "acIklan") {
        acIklanExecute();
    } else if (action == "act_sk") {
        act_skExecute();
    } else if (action == "actWebReport") {
        actWebReportExecute();
    } else if (action == "actUpgradeLoket") {
        // Only QEK partners may open the counter upgrade screen.
        if (ctx_.config.CaId != "QEK") {
            ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, kNotAllowedText);
            return;
        }
        OpenProductScreen(action);
    } else if (action == "imgPesan") {
        // Opening the messages screen resets the pictures to "PESAN" shown and "PESAN BARU"
        // hidden.
        imgPesan->show();
        imgAdaPesan->hide();
        OpenProductScreen(action);
    } else if (action == "imgMenu1") {
        console.ProductCode = "100302";
        console.SelectedItemTag = "1";
        RunAction("actPLNPrepaidFM");
    } else if (action == "imgMenu2") {
        RunAction("actPLNPostpaidFM");
    } else if (action == "imgMenu3") {
        console.ProductCode = "500511";
        console.SelectedItemTag = "1";
        RunAction("actPulsaPrabayar");
    } else if (action == "imgMenu4") {
        RunAction("actPDAM");
    } else if (action == "imgMenu5") {
        console.ProductCode = "900001";
        RunAction("actBPJSKesehatan");
    } else if (action == "imgMenu6") {
        // QDP partners get a different multi-finance product code from all others.
        console.ProductCode = ctx_.config.CaId == "QDP" ? "206111" : "204111";
        RunAction("actMultiFinance");
    } else if (action == "imgMenu7") {
        OpenQrisPage();
    } else if (FindProductAction(action) != nullptr) {
        OpenProductScreen(action);
    } else {
        ctx_.log.WriteActivityLog("[KONSOL] aksi tidak dikenal: " + action);
    }
}

bool TF_MenuUtama::ScreenAvailable(const std::string& className) const {
    // The settings screen always counts as available, as it has a hook or a built-in screen; any
    // other screen needs a registered factory.
    return className == kSettingsScreen || ctx_.screens.Find(className) != nullptr;
}

QWidget* TF_MenuUtama::CreateScreen(const std::string& className, QWidget* parent) {
    if (className == kSettingsScreen) {
        // The createSettings hook, when set, comes before the built-in Tf_konfigClient.
        if (ctx_.hooks.createSettings) return ctx_.hooks.createSettings(parent);
        return new Tf_konfigClient(ctx_, parent);
    }
    const ScreenFactory* factory = ctx_.screens.Find(className);
    // A class with no factory gives null, which OpenScreen reports to the operator.
    return factory != nullptr ? (*factory)(ctx_, parent) : nullptr;
}

void TF_MenuUtama::SelectServiceEntry(int entry) {
    // Entries outside 1 to kServiceEntries select nothing; the entry number indexes
    // ServiceEndpoint directly.
    if (entry < 1 || entry > kServiceEntries) return;
    ctx_.channel.SelectEndpoint(ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)]);
}

// The order matters: availability first, then the top-up popup, then product code, notice and
// endpoint, so a refused screen changes no console state.
bool TF_MenuUtama::OpenProductScreen(const std::string& action) {
    const ProductAction* product = FindProductAction(action);
    if (product == nullptr) return false;
    // A screen not built yet: its item stays as the rights say, but nothing is prepared.
    if (!ScreenAvailable(product->screen)) {
        ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, kMenuNotReadyText);
        return false;
    }
    if (product->depositCheck && showTopUp()) return false;

    ConsoleValues& console = ctx_.console;
    // An empty product code in the table keeps the code set earlier, e.g. by a shortcut picture.
    if (!product->productCode.empty()) console.ProductCode = product->productCode;
    int notice = product->notice;
    int endpoint = product->endpoint;
    // By tag: "1" gives notice 1 and endpoint 2, "2" endpoint 3, "3" endpoint 35; any other tag
    // keeps the table's notice and endpoint.
    if (action == "actPLNPrepaidFM") {
        if (console.SelectedItemTag == "1") notice = 1, endpoint = 2;
        if (console.SelectedItemTag == "2") endpoint = 3;
        if (console.SelectedItemTag == "3") endpoint = 35;
    }
    if (notice != 0) ShowProductNotice(notice);
    if (endpoint != 0) SelectServiceEntry(endpoint);
    return OpenScreen(product->screen);
}

bool TF_MenuUtama::OpenScreen(const std::string& className) {
    pBawah->show();
    // One screen per class: one already open is deleted and built again fresh, not reused.
    auto previous = screens_.find(className);
    if (previous != screens_.end()) {
        delete previous->second.data();
        screens_.erase(previous);
    }
    // Other screens are hidden, not deleted; they stay in screens_ and still count for hasform.
    HideProductScreens();
    // The shortcut pictures stay hidden while a product screen exists, shown or not.
    HideShortcuts();
    // The information page lies over the work area and never had the keyboard: the screen the
    // operator asked for takes its place.
    if (infoPage_) infoPage_->close();
    // pUtama as parent makes the new screen a work-area child, as hasform, HideProductScreens and
    // WorkAreaMayBeLeft expect.
    QWidget* screen = CreateScreen(className, pUtama);
    if (screen == nullptr) {
        // Nothing was opened, so the shortcut pictures come back if no other screen or product
        // code holds them.
        ShowShortcutsAgain();
        ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, kMenuNotReadyText);
        return false;
    }
    // Set again because a hook or factory may have used another parent.
    screen->setParent(pUtama);
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF4, 0xF8));
    screen->setPalette(palette);
    screens_[className] = screen;
    // Queued because the widget is still among pUtama's children when destroyed fires, and hasform
    // would still count it; the deletion of a replaced screen in OpenScreen is handled once the
    // new one exists.
    connect(screen, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // With no screen left no product is chosen, whatever code the last screen left
                // behind: the console takes back its shortcut row.
                if (!hasform()) ctx_.console.ProductCode.clear();
                ShowShortcutsAgain();
                // The keyboard went with the last screen: it comes back to the menus.
                if (isActiveWindow() && !hasform()) FocusFirstMenu();
            },
            Qt::QueuedConnection);
    });
    // Kept so buKeluarClick can offer to save unsaved settings.
    if (auto* settings = qobject_cast<Tf_konfigClient*>(screen)) settings_ = settings;
    // A screen that chose its own size keeps it.
    if (!screen->testAttribute(Qt::WA_Resized)) screen->adjustSize();
    // Placed before show so the screen appears in its final position.
    LayOutWorkArea();
    screen->raise();
    screen->show();
    return true;
}

void TF_MenuUtama::HideProductScreens() {
    // Layouts are not QWidgets, so the cast skips them; only the four fixed children are kept
    // shown.
    for (QObject* child : pUtama->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget == pBawah || widget == pnlInfo || widget == pnlMenuAtas ||
            widget == lblInfoTetap)
            continue;
        widget->hide();
    }
}

// Hidden screens are asked too; the first screen giving a non-empty reason is shown, raised and
// its reason displayed, and an empty reason means it may be left.
bool TF_MenuUtama::WorkAreaMayBeLeft() {
    for (QObject* child : pUtama->children()) {
        auto* screen = dynamic_cast<WorkAreaScreen*>(child);
        if (screen == nullptr) continue;
        const std::string why = screen->LeaveRefusal();
        if (why.empty()) continue;
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            widget->show();
            widget->raise();
        }
        ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, why);
        return false;
    }
    return true;
}

// Any widget child besides the four fixed ones counts, shown or hidden.
bool TF_MenuUtama::hasform() const {
    for (QObject* child : pUtama->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget != pBawah && widget != pnlInfo && widget != pnlMenuAtas &&
            widget != lblInfoTetap)
            return true;
    }
    return false;
}

QWidget* TF_MenuUtama::Screen(const std::string& className) const {
    const auto it = screens_.find(className);
    // Null for a class never opened.
    return it == screens_.end() ? nullptr : it->second.data();
}

QWidget* TF_MenuUtama::VisibleScreen() const {
    // The first shown screen in the map's order, or null when all are hidden.
    for (const auto& [name, screen] : screens_)
        if (screen && !screen->isHidden()) return screen.data();
    return nullptr;
}

Tf_konfigClient* TF_MenuUtama::SettingsScreen() const {
    return settings_.data();
}

void TF_MenuUtama::LayOutWorkArea() {
    constexpr int kTop = 2;
    // Activating the layout first brings pBawah's geometry up to date before it is read.
    if (pUtama->layout() != nullptr) pUtama->layout()->activate();
    // The screens lie between the top of the work area and its bottom strip.
    const int bottom = pBawah->isHidden() || pBawah->geometry().top() <= kTop
                           ? pUtama->height()
                           : pBawah->geometry().top();
    // E.g. pUtama 600 high with pBawah's top at 540 gives an area 538 high starting 2 from the
    // top; a hidden pBawah, or one at the very top, gives the whole height.
    const QSize area(pUtama->width(), std::max(0, bottom - kTop));
    // Before the window is shown the sizes mean nothing, so screens are only placed, not sized.
    const bool laidOut = isVisible() && area.width() > 0 && area.height() > 0;
    const bool narrowDesktop = ScreenRect(this).width() == 800;
    for (const auto& [name, screen] : screens_) {
        if (!screen) continue;
        // Screens that fill the work area take all of it, except on a desktop exactly 800 wide.
        if (laidOut && FillsWorkArea(screen) && !narrowDesktop) {
            screen->setGeometry(QRect(QPoint(0, kTop), area));
            continue;
        }
        if (laidOut && (screen->width() > area.width() || screen->height() > area.height()))
            screen->resize(std::min(screen->width(), area.width()),
                           std::min(screen->height(), area.height()));
        // The others are centred across the width: pUtama 1000 wide and a screen 700 wide give
        // left 150.
        const int left = std::max(0, (pUtama->width() - screen->width()) / 2);
        screen->move(left, kTop);
    }
}

bool TF_MenuUtama::showTopUp() {
    const std::string& type = ctx_.config.ConfigTypePP;
    // Only QAL with configuration type "6" or "7" and the deposit popup on can show it.
    if ((type != "6" && type != "7") || ctx_.config.CaId != "QAL" || !ctx_.session.DepositPopup)
        return false;
    // Reads the balance as displayed: a label whose digits make 0 shows the popup; any other
    // amount returns false and lets the caller go on.
    if (DigitsToNumber(DigitsOnly(FromQString(txtSisaPlafon->text()))) != 0) return false;
    auto* popup = new Tf_PopUpDeposit(ctx_, this);
    const QPoint area = pUtama->mapToGlobal(QPoint(0, 0));
    popup->adjustSize();
    // Centred over the work area, with its top at least 15.
    popup->move(area.x() + (pUtama->width() - popup->width()) / 2, std::max(area.y(), 15));
    execDialog(*popup);
    // Returning true tells callers the popup was shown, and they stop their action.
    delete popup;
    return true;
}

void TF_MenuUtama::ShowProductNotice(int kind) {
    // Kind 1 uses flag 0 and notice slot 0; any other kind uses flag 2 and slot 1.
    const std::size_t flag = kind == 1 ? 0 : 2;
    if (!ctx_.session.ProductFlags[flag]) return;
    std::string& notice = ctx_.console.ProductNotices[kind == 1 ? 0 : 1];
    // The notice is fetched once with request 630 and cached in ProductNotices; a failed request
    // leaves it empty and shows nothing.
    if (notice.empty()) {
        const AdminReply reply = Request(ZeroLeftPad(std::to_string(kind), 3), "630", false);
        if (reply.Ok()) notice = reply.Text;
    }
    if (notice.empty()) return;

    Tf_PopUpCustom popup(this);
    const QPoint area = pUtama->mapToGlobal(QPoint(0, 0));
    popup.move(area.x() + (pUtama->width() - popup.width()) / 2, std::max(area.y(), 15));
    // The notice text is also the download address; the picture is fetched only when its file is
    // missing, then reused.
    const std::string file = ctx_.programFolder + NoticeFileName(notice);
    if (!QFileInfo::exists(QString::fromStdString(file))) {
        QDir().mkpath(QString::fromStdString(ctx_.programFolder + "banner"));
        if (!ctx_.web.DownloadToFile(Trim(notice), file))
            ctx_.log.WriteActivityLog("[KONSOL] gambar pemberitahuan tidak dapat diunduh");
    }
    popup.LoadPicture(file, ScreenRect(this));
    execDialog(popup);
}

bool TF_MenuUtama::BrowserMayOpen(const std::string& address) {
    // browserShown_ is set by the first window opened, so later calls open nothing; OpenQrisPage
    // clears it first so the QRIS page always opens.
    if (Trim(address).empty() || browserShown_) return false;
    // Only http and https addresses are opened, as the log line states.
    if (!IsWebAddress(address)) {
        ctx_.log.WriteActivityLog("[WEB] alamat tidak dibuka: bukan alamat web http/https");
        return false;
    }
    browserShown_ = true;
    return true;
}

void TF_MenuUtama::showBrowser(const std::string& address, int width, int height) {
    if (!BrowserMayOpen(address)) return;
    // Modal: returns when the operator closes the window.
    ConsoleWebWindow window(this);
    PlaceWebWindow(window, width, height);
    window.Navigate(address);
    execDialog(window);
}

void TF_MenuUtama::ShowInfoPage(const std::string& address) {
    if (!BrowserMayOpen(address)) return;
    // Non-modal and deleted on close; infoPage_ lets OpenScreen close it when a screen is asked
    // for.
    auto* window = new ConsoleWebWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The page is there to be read: the keyboard stays with the console's menus.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    infoPage_ = window;
    PlaceWebWindow(*window, 0, 0);
    window->Navigate(address);
    openWindow(*window);
}

void TF_MenuUtama::PlaceWebWindow(QDialog& window, int width, int height) {
    const QPoint area = pUtama->mapToGlobal(QPoint(0, 0));
    const QRect screen = ScreenRect(this);
    // A width of 0 or less covers the work area exactly; a given width is centred from the menu
    // column's width.
    const int w = width <= 0 ? pUtama->width() : width;
    const int left =
        width <= 0 ? area.x()
                   : kMenuColumnWidth + static_cast<int>((pUtama->width() - width) / 2.0 + 0.5);
    const int h = height <= 0 ? pUtama->height() : height;
    // A given height is centred on the screen: a screen 768 high and height 600 give top 84.
    const int top = height <= 0 ? area.y() : screen.y() + (screen.height() - height) / 2;
    window.setGeometry(left, top, w, h);
}

void TF_MenuUtama::OpenQrisPage() {
    const std::string page = ctx_.site.Value("console", "qris_page");
    // The address carries a password digest: only over https.
    if (page.rfind("https://", 0) != 0) {
        ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, kMenuNotReadyText);
        return;
    }
    // The ID is trimmed, upper-cased and percent-encoded, and the user ID trimmed and encoded,
    // before they go into the query.
    const QString id = QUrl::toPercentEncoding(ToQString(UpperCase(Trim(ctx_.config.IdPP))));
    const QString user = QUrl::toPercentEncoding(ToQString(Trim(ctx_.session.UserId)));
    const std::string address = page + (page.find('?') == std::string::npos ? "?" : "&") +
                                "id_pp=" + FromQString(id) + "&username=" + FromQString(user) +
                                "&password=" + Md5HexUpper(Trim(ctx_.session.Password));
    browserShown_ = false;
    showBrowser(address, 465, 600);
}

void TF_MenuUtama::acIklanExecute() {
    if (showTopUp()) return;
    const std::string& caId = ctx_.config.CaId;
    // Only RNO and QAL show the banner picture and download picture; every other partner hides
    // them.
    if (caId == "RNO" || caId == "QAL") {
        const QString file = QString::fromStdString(
            ctx_.programFolder + AdvertisementFileName(1, ctx_.session.AdImages));
        const QPixmap picture(file);
        // scaled with its default mode ignores the aspect ratio, so the picture is stretched to
        // exactly 785x314.
        if (!picture.isNull()) imgSpanduk->setPixmap(picture.scaled(785, 314));
        imgSpanduk->setFixedSize(785, 314);
        imgSpanduk->show();
        imgDownload->show();
        // The banner appears only while the info panel is shown.
        if (!pnlInfo->isHidden()) imgBanner->show();
    } else {
        imgSpanduk->hide();
        imgDownload->hide();
    }
}

void TF_MenuUtama::act_skExecute() {
    // QAL only; the reply text of request 641 is trimmed and opened as an address.
    if (ctx_.config.CaId != "QAL") return;
    const AdminReply reply = Request("CEK", "641", false);
    if (reply.Ok()) ShellOpen(ctx_.platform, ctx_.log, Trim(reply.Text));
}

void TF_MenuUtama::actWebReportExecute() {
    // A partner-specific key "web_report_<CaId>" comes first, then the general one.
    std::string address = ctx_.site.Value("console", "web_report_" + ctx_.config.CaId);
    if (address.empty()) address = ctx_.site.Value("console", "web_report");
    if (address.empty()) {
        ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, kMenuNotReadyText);
        return;
    }
    ShellOpen(ctx_.platform, ctx_.log, address);
}

void TF_MenuUtama::ConnectionChoice(int link) {
    // Only links 1 to 4; the link is stored in ConfigLink and its server order goes to both the
    // startup and the channel settings.
    if (ending_ || link < 1 || link > 4) return;
    ctx_.config.ConfigLink = std::to_string(link);
    const std::string order = ServerOrderOfConnection(link);
    ctx_.startup.ServerOrder = order;
    ctx_.channelSettings.ServerOrder = order;
    QRadioButton* radio = rdCon[static_cast<std::size_t>(link - 1)];
    // Signals are blocked so checking the radio does not come back here; their earlier state is
    // restored after.
    const bool blocked = radio->blockSignals(true);
    radio->setChecked(true);
    radio->blockSignals(blocked);
    std::string error;
    // A failed save is logged and reported, but the link change and refresh still go on.
    if (!ctx_.store.SaveConfig(ctx_.config, &error)) {
        ctx_.log.WriteActivityLog("[KONSOL] apps.cfg tidak tersimpan: " + error);
        ShowOperatorMessage(ctx_.ui, "F02:W-TR", 100, std::string(kSettingNotSavedText));
    }
    acRefreshBlokPPExecute();
    // Screens are hidden, not deleted, after a connection change.
    HideProductScreens();
}

void TF_MenuUtama::buKeluarClick() {
    if (!configOnly_) {
        // The exit is refused while a screen must not be left.
        if (!WorkAreaMayBeLeft()) return;
        std::string error;
        if (!ctx_.store.SaveConfig(ctx_.config, &error)) {
            ctx_.log.WriteActivityLog("[KONSOL] apps.cfg tidak tersimpan: " + error);
            ShowOperatorMessage(ctx_.ui, "F02:W-TR", 100, std::string(kSettingNotSavedText));
        }
        bool leave = false;
        if (ctx_.hooks.confirmLogout) {
            leave = ctx_.hooks.confirmLogout(this);
        } else {
            ctx_.log.WriteActivityLog("[KONSOL] konfirmasi keluar belum tersedia");
            leave = ShowOperatorMessage(ctx_.ui, "F02:C-TR", 100,
                                        "APAKAH ANDA INGIN MENUTUP APLIKASI  ?") == kResultYes;
        }
        // MayClose follows the answer, so closeEvent and reject let the window close only after a
        // yes.
        ctx_.console.MayClose = leave;
        if (leave) {
            ctx_.console.Closing = true;
            // Closing stops bar clicks; Timer2 stops so no status tick runs while the dialog
            // closes.
            Timer2->stop();
            accept();
        }
        return;
    }
    Tf_konfigClient* settings = settings_.data();
    // buSimpan being enabled marks unsaved settings; they are saved only on a yes.
    if (settings != nullptr && settings->buSimpan->isEnabled() &&
        ShowOperatorMessage(ctx_.ui, "F02:C-TR", 100,
                            "Anda belum menyimpan perubahan konfigurasi Anda\r\n\r\nApakah anda "
                            "ingin menyimpannya ?") == kResultYes)
        settings->buSimpanClick();
    ctx_.console.MayClose = true;
    // The settings-only console always restarts the program and closes, saved or not.
    ctx_.platform.RestartProgram();
    accept();
}

void TF_MenuUtama::closeEvent(QCloseEvent* event) {
    // A close not confirmed is ignored; the settings-only console runs its exit rule instead.
    if (!ctx_.console.MayClose) {
        event->ignore();
        // The configuration-only console is left by its exit rule however it is closed.
        if (configOnly_ && !ending_) buKeluarClick();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and window close come here; without MayClose the normal console just stays open.
void TF_MenuUtama::reject() {
    // Escape and the window system close the console only when leaving was confirmed; the
    // configuration-only console then follows its exit rule.
    if (ctx_.console.MayClose)
        QDialog::reject();
    else if (configOnly_ && !ending_)
        buKeluarClick();
}

bool TF_MenuUtama::eventFilter(QObject* watched, QEvent* event) {
    // Sees every event in the application; it never consumes one, always passing it on.
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            lastInput_ = ctx_.clock.Now();
            break;
        case QEvent::MouseButtonRelease:
            lastInput_ = ctx_.clock.Now();
            // A click on the balance caption or value runs a refresh on release.
            if (watched == labelInfoPlafon || watched == txtSisaPlafon)
                RunAction("acRefreshBlokPP");
            break;
        case QEvent::Resize:
        case QEvent::Move:
            // Any resize or move of the work area or its bottom strip lays the screens out again.
            if (watched == pUtama || watched == pBawah) LayOutWorkArea();
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

qint64 TF_MenuUtama::IdleMs() const {
    // The desktop's idle time, when the platform gives one, wins over the application's own input
    // time.
    if (const std::optional<qint64> desktop = ctx_.platform.DesktopIdleMs()) return *desktop;
    // Clamped at zero so a clock that moved back, e.g. set from the host in ApplyStatusFields,
    // never gives a negative idle time.
    return std::max<qint64>(0, lastInput_.msecsTo(ctx_.clock.Now()));
}

// ---- Status --------------------------------------------------------------------------------

void TF_MenuUtama::ShowBalance() {
    // The settings-only console always shows the "0" set earlier.
    if (configOnly_) return;
    const SessionState& s = ctx_.session;
    txtSisaPlafon->setText(ToQString(FormatRupiah(s.DepositBalance)));
    txtSisaPlafonQris->setText(ToQString(FormatRupiah(s.QrisBalance)));
    pInfoPlafon->setVisible(s.LowBalanceWarning);
    txtInfoPlafon->setText(DisplayText(s.LowBalanceText));
}

void TF_MenuUtama::SetGauge(int value) {
    // Ignored in the settings-only console; otherwise each step also shows the gauge.
    if (configOnly_) return;
    Gauge1->setValue(value);
    Gauge1->show();
}

void TF_MenuUtama::HideGauge() {
    Gauge1->hide();
}

AdminReply TF_MenuUtama::Request(const std::string& data, const std::string& code, bool checked) {
    const std::string response = ctx_.engine.AdminRequest(data, code);
    // checked asks ReadAdminReply to check this point and the token; unchecked requests take the
    // reply as it is.
    return ctx_.engine.ReadAdminReply(response,
                                      checked ? ReplyCheck::ThisPointAndToken : ReplyCheck::None);
}

void TF_MenuUtama::acRefreshBlokPPExecute() {
    // Never runs twice at once, while ending, or while another exchange is in flight; busy resets
    // refreshing_ on every return.
    if (ending_ || refreshing_ || ctx_.channel.InFlight()) return;
    FlagScope busy(refreshing_);
    // Without the service list no request can be made: the operator is told and the gauge hidden.
    if (!ctx_.EnsureServiceList()) {
        ShowOperatorMessage(ctx_.ui, "F02:W-TR", 100,
                            HostUnreachableText("SAAT REFRESH BERIKUTNYA"));
        HideGauge();
        return;
    }
    // A hidden gauge means the refresh came from a click, not prepare_menu: the menus are disabled
    // while it runs.
    if (Gauge1->isHidden()) {
        CollapseAll();
        menuColumn_->setEnabled(false);
        SetGauge(90);
    }
    CollapseAll();
    // Kept so the line can be restored after the waiting suffix is shown.
    const QString status = txtTgl->text();

    // Request 501 with the device key; a failure leaves the last rights in place and the menus
    // re-enabled at the end.
    const AdminReply reply = Request(ctx_.startup.DeviceKey, "501", true);
    if (!reply.Ok()) {
        SetGauge(100);
        HideGauge();
    } else {
        ApplyStatusFields(reply.Text);
        // false when the block check stops the refresh; the rights then follow that block below.
        bool go = InformationUpdate();
        if (ending_) return;
        if (go && !configOnly_) {
            SetGauge(92);
            txtTgl->setText(status + " (tunggu ... sedang refresh !!!)");
            ctx_.FetchServiceList(false);
            // The block check runs again with the service list just fetched; only its go result
            // decides the rest.
            go = proses_cek_blokir("blok_pp");
            if (go) {
                SetGauge(93);
                proses_cek_blokir("cetak_bs");
                SetGauge(94);
                // Rights that cannot be applied end the application; returning skips re-enabling
                // the menus.
                if (!ApplyMenuRights()) return;
                SetGauge(96);
                // Request 642 reports the server order, host label and device key; its reply is
                // not read.
                ctx_.engine.AdminRequest(ctx_.channelSettings.ServerOrder + "|" +
                                             ctx_.channelState.HostLabel + "|" +
                                             ctx_.startup.DeviceKey,
                                         "642");
                SetGauge(98);
            }
            txtTgl->setText(status);
            SetGauge(100);
            HideGauge();
        }
        if (!go) {
            // A counter locked by an unknown status: the menus follow the block at once
            // instead of keeping what the last refresh enabled.
            if (!configOnly_ && !ApplyMenuRights()) return;
            HideGauge();
        } else {
            const std::string& caId = ctx_.config.CaId;
            if (caId == "RNO" || caId == "QAL") {
                imgIklan->setFixedSize(785, 314);
                imgDownload->hide();
                // Placeholders in the page address are replaced: "…?pp=ID-PP&m=MITRA-ID" with IdPP
                // "X1" and CaId "QAL" becomes "…?pp=X1&m=QAL".
                std::string page = ReplaceAll(ctx_.session.InfoPageUrl, "ID-PP", ctx_.config.IdPP);
                page = ReplaceAll(page, "MITRA-ID", ctx_.config.CaId);
                // The page stays over the console while the menus open and the balance below
                // is fetched: the cashier can read both.
                menuColumn_->setEnabled(ctx_.console.MenuEnabled);
                ShowInfoPage(page);
            }
            // The engine's balance view then calls ShowBalance with the new figures.
            ctx_.engine.RefreshBalance();
        }
    }
    // Every path that does not end the application leaves the menus enabled as MenuEnabled says.
    menuColumn_->setEnabled(ctx_.console.MenuEnabled);
}

void TF_MenuUtama::ApplyStatusFields(const std::string& text) {
    ConsoleValues& console = ctx_.console;
    // Pipe fields: 1 date, 2 time, 3 '#' parameters, 4 deposit deadline, 5 menu rights.
    const QDate date = QDate::fromString(ToQString(PipeField(text, 1)), "yyyy-MM-dd");
    const QTime time = QTime::fromString(ToQString(PipeField(text, 2)), "hh:mm:ss");
    // The local clock is set only when both date and time parse; milliseconds are kept from the
    // local clock.
    if (date.isValid() && time.isValid())
        SetLocalClock(ctx_.platform, ctx_.site, ctx_.log, date.year(), date.month(), date.day(),
                      time.hour(), time.minute(), time.second(), ctx_.clock.Now().time().msec());
    else
        ctx_.log.WriteActivityLog("[STATUS] jam host tidak terbaca: jam komputer tidak diubah");

    const TExplodeArray pieces = Explode("#", PipeField(text, 3));
    // Only pieces 0, 2, 3, 4, 5, 6, 8 and 9 are taken from the host; the others keep their stored
    // values, e.g. "a#b#c" sets pieces 0 and 2 and leaves piece 1 as it was.
    for (std::size_t piece : {0, 2, 3, 4, 5, 6, 8, 9})
        if (piece < pieces.size()) console.InfoParamPieces[piece] = pieces[piece];
    std::string joined;
    // All stored pieces are joined back with '#' into InfoParams, whether or not the host sent
    // them.
    for (std::size_t i = 0; i < console.InfoParamPieces.size(); ++i)
        joined += (i == 0 ? "" : "#") + console.InfoParamPieces[i];
    console.InfoParams = joined;
    console.DepositDeadline = PipeField(text, 4);
    console.MenuRights = PipeField(text, 5);
}

bool TF_MenuUtama::InformationUpdate() {
    // Stopped during the update and restarted below with the current interval.
    updateMsgInfo->stop();
    SetGauge(20);
    const AdminReply reply = Request("||", "504", true);
    if (reply.Ok()) {
        // A message count below 1 in bit 63 (or one that is not a number) shows "PESAN"; otherwise
        // "PESAN BARU".
        const bool none = ToIntOrZero(reply.Message.GetBit(63)) < 1;
        imgPesan->setVisible(none);
        imgAdaPesan->setVisible(!none);
    }
    // A failed request or blank text clears the header text.
    if (reply.Ok() && !Trim(reply.Text).empty())
        txtMsgInfo->setText(ToQString(reply.Text));
    else
        txtMsgInfo->clear();
    SetInfoInterval(infoIntervalMinutes_);
    SetGauge(35);
    SetGauge(50);
    SetGauge(80);
    // While blocked by deposit the status block check is skipped; otherwise a stopping block
    // returns false before the deadline check.
    if (!ctx_.console.BlockedByDeposit && !proses_cek_blokir("blok_pp")) return false;
    CheckDeadline();
    SetGauge(90);
    SetGauge(100);
    HideGauge();
    return true;
}

void TF_MenuUtama::CheckDeadline() {
    // An unreadable deadline is only logged, and no deposit check runs.
    const QDate deadline = ReadDepositDeadline(ctx_.console.DepositDeadline);
    if (!deadline.isValid()) {
        ctx_.log.WriteActivityLog("8576745 : batas waktu setor bukan tanggal");
        return;
    }
    const QDateTime now = ctx_.clock.Now();
    const int time = TimeOfDayNumber(now.time());
    // Up to the deadline day, a time number of 235000 or more runs the deposit check; after that
    // day, a time number of 1500 or less runs it.
    if (now.date() <= deadline && time >= 235000) proses_cek_blokir("cetak_bs");
    if (now.date() > deadline && time <= 1500) proses_cek_blokir("cetak_bs");
}

void TF_MenuUtama::SetInfoInterval(int minutes) {
    // Clamped so minutes * 60000 fits an int: 35791 * 60000 = 2,147,460,000, just below
    // 2,147,483,647.
    infoIntervalMinutes_ = std::clamp(minutes, 0, kMaxInfoMinutes);
    // The interval is kept even when the timer is not started here.
    if (configOnly_ || ending_) return;
    // No interval: the information timer does not run (it would fire without pause).
    if (infoIntervalMinutes_ > 0)
        updateMsgInfo->start(infoIntervalMinutes_ * 60000);
    else
        updateMsgInfo->stop();
}

// "blok_pp" reads the status block; any other kind reads the block info and runs the deposit
// check; only "blok_pp" can return false.
bool TF_MenuUtama::proses_cek_blokir(const std::string& kind) {
    ConsoleValues& console = ctx_.console;
    SessionState& session = ctx_.session;
    bool go = true;
    if (kind == "blok_pp") {
        const BlockStatusCheck check = CheckBlockStatus(session.BlockStatus);
        // Either both notice labels are cleared or the block text replaces KetBlok.
        if (check.clearTexts) {
            Ket->clear();
            KetBlok->clear();
        } else {
            KetBlok->setText(DisplayText(check.blockText));
        }
        console.BlockedByStatus = check.blockedByStatus;
        console.TransactionMenusEnabled = check.transactionMenusEnabled;
        go = !check.stopRefresh;
    } else {
        // Missing block info is reported and logged, and the deposit check is forced on.
        if (!session.BlockInfo.empty()) {
            const BlockInfoParts parts = ReadBlockInfo(session.BlockInfo);
            console.DepositCheckOn = parts.depositCheckOn;
            if (parts.intervalMinutes)
                SetInfoInterval(*parts.intervalMinutes);
            else
                ctx_.log.WriteActivityLog(
                    "[STATUS] interval info bukan angka: interval tidak diubah");
        } else {
            ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, kBlockInfoMissingText);
            ctx_.log.WriteActivityLog("gagal proses akses info Blokir PP dari server");
            console.DepositCheckOn = true;
        }
        // The deposit request 500 runs only with the check on and the counter not blocked by
        // status.
        if (console.DepositCheckOn && !console.BlockedByStatus) {
            const AdminReply reply = Request(".", "500", true);
            if (!reply.Ok()) {
                // An exchange that failed has been reported by the channel already.
                if (reply.Answered) ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, reply.Text);
            } else {
                console.DepositId = PipeField(reply.Text, 4);
                const std::string shortfall = PipeField(reply.Text, 2);
                const std::string& caId = ctx_.config.CaId;
                // A positive shortfall blocks transactions only for RNO and QAL; other partners
                // stay open.
                if (ParseRupiah(shortfall) > 0) {
                    if (caId != "RNO" && caId != "QAL") {
                        // A single space, not empty, so the expired-password notice below does not
                        // replace it.
                        KetBlok->setText(" ");
                        console.BlockedByDeposit = false;
                        console.TransactionMenusEnabled = true;
                    } else {
                        console.BlockedByDeposit = true;
                        console.TransactionMenusEnabled = false;
                        const std::string version = ctx_.startup.AppVersion.empty()
                                                        ? ProgramVersion()
                                                        : ctx_.startup.AppVersion;
                        KetBlok->setText(DisplayText(ShortfallText(version, shortfall)));
                    }
                } else {
                    Ket->clear();
                    KetBlok->clear();
                    console.BlockedByDeposit = false;
                    console.TransactionMenusEnabled = true;
                }
            }
        }
    }
    // The expired-password notice shows only when no block text is set.
    if (KetBlok->text().isEmpty() && session.SecurityLoginChecked)
        KetBlok->setText(DisplayText(ExpiredPasswordText(session.UserId)));
    return go;
}

bool TF_MenuUtama::ApplyMenuRights() {
    ConsoleValues& console = ctx_.console;
    // Set true first so any path that fails below turns it false.
    console.MenuEnabled = true;
    // Except for configuration type "6", the low-balance text and deposit labels go back to their
    // standard state on every refresh.
    if (!configOnly_ && ctx_.config.ConfigTypePP != "6") {
        ctx_.session.LowBalanceText = std::string(kLowBalanceNotice);
        lblIdSetor->hide();
        lblRekeningSetor->hide();
        lblIdSetor->setText("ID SETOR : XXXXX");
    }
    const MenuRights rights = CekMenuUtama(console.MenuRights, console.TransactionMenusEnabled,
                                           !console.ProductCode.empty() || hasform());
    if (!rights.ok) {
        ShowOperatorMessage(ctx_.ui, "F02:I-TR", 100, kMenuRightsFailedText);
        console.MenuEnabled = false;
        EndApplication();
        return false;
    }
    for (std::size_t b = 0; b < bars_.size(); ++b) {
        Bar& bar = bars_[b];
        const BarRights& r = rights.bars[b];
        // Keep leaves the bar as it was; only Show and Hide change it.
        if (r.visibility == BarVisibility::Show) bar.container->show();
        if (r.visibility == BarVisibility::Hide) bar.container->hide();
        bar.header->setEnabled(r.enabled);
        for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
            bar.buttons[i]->setVisible(r.items[i].visible);
            // Blank items stay disabled whatever the rights say.
            bar.buttons[i]->setEnabled(r.items[i].enabled && !BlankItem(bar.def->items[i]));
        }
    }
    console.ReportOption = rights.reportOption;
    ApplyShortcuts(rights);
    return true;
}

void TF_MenuUtama::ApplyShortcuts(const MenuRights& rights) {
    // The strip is only ever shown here, never hidden.
    if (rights.shortcutStrip) pnlMenuAtas->show();
    for (std::size_t n = 0; n < imgMenu.size(); ++n) {
        // Pictures the rights leave as they were come back as they were before a screen hid
        // them.
        const bool shown = rights.shortcuts[n] ? *rights.shortcuts[n]
                           : shortcutsHeld_    ? shortcutsBefore_[n]
                                               : !imgMenu[n]->isHidden();
        imgMenu[n]->setVisible(shown);
    }
    // Once the strip is shown the saved states are no longer needed.
    if (rights.shortcutStrip) shortcutsHeld_ = false;
}

void TF_MenuUtama::HideShortcuts() {
    // The states are saved only on the first hide, so a second screen does not save the all-hidden
    // state over them.
    if (!shortcutsHeld_)
        for (std::size_t n = 0; n < imgMenu.size(); ++n)
            shortcutsBefore_[n] = !imgMenu[n]->isHidden();
    shortcutsHeld_ = true;
    for (QToolButton* picture : imgMenu)
        picture->hide();
}

void TF_MenuUtama::ShowShortcutsAgain() {
    // Only when held and no screen or product code remains; the rights are worked out again as for
    // a console with no product.
    if (ending_ || configOnly_ || !shortcutsHeld_ || hasform() || !ctx_.console.ProductCode.empty())
        return;
    const MenuRights rights =
        CekMenuUtama(ctx_.console.MenuRights, ctx_.console.TransactionMenusEnabled, false);
    // Rights that cannot be read are the next refresh's to report.
    if (rights.ok) ApplyShortcuts(rights);
}

void TF_MenuUtama::FitToScreen() {
    // Fills the available area of the console's screen, or of the primary one, and is then
    // maximised.
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shown == nullptr) return;
    const QRect area = shown->availableGeometry();
    setMaximumSize(area.size());
    setGeometry(area);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_MenuUtama::EndApplication() {
    // ending_ comes first so every handler that still runs returns early; all timers stop before
    // exit code 1.
    ending_ = true;
    Timer2->stop();
    timerIdle->stop();
    updateMsgInfo->stop();
    Timer1->stop();
    ctx_.platform.ExitProgram(1);
}

// ---- Timers --------------------------------------------------------------------------------

void TF_MenuUtama::Timer2Timer() {
    // Does nothing once ending; the status line still updates while a refresh waits on the host.
    if (ending_) return;
    ConsoleValues& console = ctx_.console;
    const SessionState& s = ctx_.session;
    const QDateTime now = ctx_.clock.Now();
    // The clock line keeps ticking while a slow host is waited for (a refresh writes its own
    // line meanwhile); the rest of the tick waits for the exchange to end.
    if (!refreshing_ || !ctx_.channel.InFlight())
        txtTgl->setText(ToQString(StatusLineText(now, s.UserId, ctx_.config.IdPP, s.TerminalId,
                                                 s.PPName, ctx_.channelState.HostLabel)));
    if (ctx_.channel.InFlight()) return;
    // After 60 ticks, about a minute outside exchanges, the balance is shown again from the
    // session.
    if (++console.RefreshTickCount >= 60) {
        txtSisaPlafon->setText(ToQString(FormatRupiah(s.DepositBalance)));
        pInfoPlafon->setVisible(s.LowBalanceWarning);
        txtInfoPlafon->setText(DisplayText(s.LowBalanceText));
        console.RefreshTickCount = 0;
    }
    // Once the time number reaches PaymentCutoff, for partners the cut-off applies to,
    // transactions close once and this is logged once.
    if (TimeOfDayNumber(now.time()) >= console.PaymentCutoff &&
        CutoffApplies(ctx_.config.CaId, s.PPKind2) && ctx_.session.TransactionsAllowed) {
        ctx_.session.TransactionsAllowed = false;
        ctx_.log.WriteActivityLog("[STATUS] batas waktu pembayaran: transaksi ditutup");
    }
}

void TF_MenuUtama::timerIdleTimer() {
    // A lock opened in the middle of an exchange would hold the payment up: next tick.
    if (ending_ || configOnly_ || lockOpen_ || refreshing_ || ctx_.channel.InFlight()) return;
    // A logoff time of 2 minutes or less is raised to 5, e.g. 0 becomes 5.
    SessionState& s = ctx_.session;
    if (s.AutoLogoffMinutes <= 2) s.AutoLogoffMinutes = 5;
    // Whole minutes: 299,999 ms gives 4, so a 5-minute limit is not yet reached.
    const qint64 idleMinutes = IdleMs() / 1000 / 60;
    if (idleMinutes < s.AutoLogoffMinutes || ctx_.console.IdleLocked) return;
    // Starting a running timer restarts it, so the status tick begins again from now.
    Timer2->start();
    // The collective sync runs once per SyncWhenIdle, followed by request 510.
    if (s.SyncWhenIdle) {
        s.SyncWhenIdle = false;
        if (ctx_.hooks.syncCollectiveWhenIdle)
            ctx_.hooks.syncCollectiveWhenIdle();
        else
            ctx_.log.WriteActivityLog("[KONSOL] sinkronisasi kolektif belum tersedia");
        ctx_.engine.AdminRequest("009", "510");
    }
    // Set before LockScreen so the next ticks do not lock again.
    ctx_.console.IdleLocked = true;
    LockScreen();
}

void TF_MenuUtama::LockScreen() {
    if (configOnly_) return;
    // Without a lock hook nothing locks: the flag and idle clock are reset, so the lock is tried
    // again only after another idle period.
    if (!ctx_.hooks.openLock) {
        ctx_.log.WriteActivityLog("[KONSOL] layar kunci belum tersedia");
        ctx_.console.IdleLocked = false;
        lastInput_ = ctx_.clock.Now();
        return;
    }
    // The idle timer is stopped and lockOpen_ set while the lock is open; both end when the hook
    // returns.
    timerIdle->stop();
    {
        FlagScope open(lockOpen_);
        ctx_.hooks.openLock(this);
    }
    ctx_.console.IdleLocked = false;
    // The idle clock starts again from the moment the lock closes.
    lastInput_ = ctx_.clock.Now();
    if (!ending_) timerIdle->start();
}

void TF_MenuUtama::updateMsgInfoTimer() {
    // A busy tick is skipped; the timer keeps running, so the next interval tries again.
    if (ending_ || refreshing_ || ctx_.channel.InFlight()) return;
    FlagScope busy(refreshing_);
    InformationUpdate();
}

void TF_MenuUtama::Timer1Timer() {
    // When busy it returns before stopping, so it retries on the next second.
    if (ending_ || refreshing_ || ctx_.channel.InFlight()) return;
    Timer1->stop();
    if (adKind_ != 0) ShowAdvertisement(adKind_);
    const SessionState& s = ctx_.session;
    // Picture cleanup is given the current advertisement and info file names; old log folders are
    // cleared against today's date.
    CleanUpPictures(ctx_.programFolder, AdvertisementFileName(1, s.AdImages),
                    AdvertisementFileName(2, s.InfoKey), ctx_.log);
    CleanUpLogFolders(ctx_.programFolder, ctx_.clock.Now().date(), ctx_.log);
}

void TF_MenuUtama::ShowAdvertisement(int kind) {
    // Kind 1 uses AdImages and imgIklan; any other kind uses InfoKey and imgIklan2.
    const std::string& address = kind == 1 ? ctx_.session.AdImages : ctx_.session.InfoKey;
    const std::string prefix = kind == 1 ? "E256325 " : "E256328 ";
    const std::string file = ctx_.programFolder + AdvertisementFileName(kind, address);
    const QString path = QString::fromStdString(file);
    // Downloaded only when the file is missing; a failed download is logged and nothing is shown.
    if (!QFileInfo::exists(path) && !ctx_.web.DownloadToFile(Trim(address), file))
        ctx_.log.WriteActivityLog(prefix + "gambar iklan tidak dapat diunduh");
    if (!QFileInfo::exists(path)) return;
    const QPixmap picture(path);
    if (picture.isNull()) {
        ctx_.log.WriteActivityLog(prefix + "gambar iklan tidak terbaca");
        return;
    }
    QLabel* target = kind == 1 ? imgIklan : imgIklan2;
    // Scaled to fit within 785x314, keeping its aspect ratio.
    target->setPixmap(picture.scaled(785, 314, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    target->show();
}

}  // namespace tago
