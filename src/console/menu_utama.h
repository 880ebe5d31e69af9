// The main console: the menu bars on the left, the deposit and block status, the status line
// with the connection choice, and the work area in which the product screens open. Its four
// timers keep the payment point's state in step with the host.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include "console/menu_rights.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;
class QToolButton;

namespace tago {

class AppContext;
class Tf_konfigClient;
struct AdminReply;

class TF_MenuUtama : public QDialog {
    Q_OBJECT
  public:
    // The configuration-only console when no operator is logged in (ctx.session.ConfigOnly).
    explicit TF_MenuUtama(AppContext& ctx, QWidget* parent = nullptr);
    ~TF_MenuUtama() override;

    bool ConfigOnly() const { return configOnly_; }
    // The console as it opens: the whole screen it is on (maximised where a window manager
    // does that), never larger.
    void FitToScreen();

    // After the window has appeared: the connection of the settings, then prepare_menu. Runs
    // once; showing the console posts it.
    void RunAfterShow();
    void prepare_menu();
    // Open unknown payments: asks whether to settle them now and opens their screen.
    void OfferUnknownPayments();
    // The keyboard on the first menu the operator may open.
    void FocusFirstMenu();
    // The status refresh.
    void acRefreshBlokPPExecute();
    // The timers' handlers; none runs while an exchange is in flight.
    void Timer2Timer();
    void timerIdleTimer();
    void updateMsgInfoTimer();
    void Timer1Timer();

    // Runs a console action by name ("actPDAM", "actKoneksi3", ...).
    void RunAction(const std::string& action);
    // The deposit check before an action: true when the deposit pop-up showed and the action
    // must stop.
    bool showTopUp();
    void ShowProductNotice(int kind);
    void showBrowser(const std::string& address, int width, int height);
    // The partner's information page after a refresh: over the console, not modal.
    void ShowInfoPage(const std::string& address);
    void ConnectionChoice(int link);
    void buKeluarClick();

    // The work area.
    QWidget* Screen(const std::string& className) const;  // the newest instance, if any
    QWidget* VisibleScreen() const;
    bool hasform() const;
    Tf_konfigClient* SettingsScreen() const;

    // The bars.
    QWidget* BarContainer(const std::string& bar) const;
    QPushButton* BarHeader(const std::string& bar) const;
    QPushButton* MenuItem(const std::string& bar, int index) const;
    bool BarExpanded(const std::string& bar) const;
    QWidget* MenuColumn() const;
    void BarHeaderClick(const std::string& bar);
    void MenuItemClick(const std::string& bar, int index);

    // Modal windows go through this, so tests can look at them instead of waiting.
    std::function<int(QDialog&)> execDialog;
    // Windows that stay over the console without holding it up (the partner's information
    // page) go through this.
    std::function<void(QDialog&)> openWindow;

    // The idle time as the console measures it: the desktop's where the platform tells it,
    // else since the last key or mouse input of this application.
    qint64 IdleMs() const;

    // Regions and controls, by their names on the screen.
    QWidget* pkiri;
    QWidget* panelPlafon;
    QLabel* labelInfoPlafon;
    QLabel* txtSisaPlafon;
    QLabel* Label3;
    QLabel* txtSisaPlafonQris;
    QLabel* Ket;
    QLabel* KetBlok;
    QPushButton* btnRefresh;
    QLabel* lblVersi;
    QLabel* lblHelpdesk;
    QPushButton* buKeluar;

    QWidget* pAtas;
    QLabel* txtTgl;
    QLabel* lblKoneksi;
    std::array<QRadioButton*, 4> rdCon;
    QProgressBar* Gauge1;

    QWidget* Panel1;
    QLabel* imHead1;
    QLabel* txtMsgInfo;
    QLabel* imgBanner;
    QLabel* lblIdSetor;
    QLabel* lblRekeningSetor;

    QWidget* ptengah;
    QWidget* pUtama;
    QWidget* pBawah;
    QWidget* pInfoPlafon;
    QLabel* txtInfoPlafon;
    QWidget* pnlPesan;
    QToolButton* imgPesan;
    QToolButton* imgAdaPesan;
    QWidget* pnlInfo;
    QLabel* imgIklan;
    QLabel* imgIklan2;
    QLabel* imgSpanduk;
    QLabel* imgDownload;
    QPushButton* btnIklanAksi;
    QWidget* pnlMenuAtas;
    std::array<QToolButton*, kShortcutPictures> imgMenu;
    QLabel* lblInfoTetap;

    QTimer* Timer2;
    QTimer* timerIdle;
    QTimer* updateMsgInfo;
    QTimer* Timer1;
    int AdvertisementKind() const { return adKind_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Bar {
        const MenuBarDef* def = nullptr;
        QWidget* container = nullptr;
        QPushButton* header = nullptr;
        QWidget* items = nullptr;
        std::vector<QPushButton*> buttons;
    };

    void BuildLeftColumn();
    void BuildTop();
    void BuildWorkArea();
    void ApplyPartnerLooks();
    void ShowBalance();
    void CollapseAll();
    void SetGauge(int value);
    void HideGauge();
    void LayOutWorkArea();
    void ApplyShortcuts(const MenuRights& rights);
    void HideShortcuts();
    void ShowShortcutsAgain();

    bool OpenProductScreen(const std::string& action);
    bool OpenScreen(const std::string& className);
    void HideProductScreens();
    // False, with the screen shown again and the operator told why, while a screen of the work
    // area must not be left (a booking waiting for its payment).
    bool WorkAreaMayBeLeft();
    QWidget* CreateScreen(const std::string& className, QWidget* parent);
    bool ScreenAvailable(const std::string& className) const;
    void SelectServiceEntry(int entry);
    void PrepareAndOpen(const std::string& action);

    AdminReply Request(const std::string& data, const std::string& code, bool checked);
    void ApplyStatusFields(const std::string& text);
    bool InformationUpdate();
    bool proses_cek_blokir(const std::string& kind);
    bool ApplyMenuRights();
    void CheckDeadline();
    void SetInfoInterval(int minutes);
    void LockScreen();
    void EndApplication();
    void ShowAdvertisement(int kind);
    void acIklanExecute();
    void act_skExecute();
    void actWebReportExecute();
    void OpenQrisPage();
    bool BrowserMayOpen(const std::string& address);
    void PlaceWebWindow(QDialog& window, int width, int height);
    void MessageIconClick();

    AppContext& ctx_;
    const bool configOnly_;
    std::vector<Bar> bars_;
    QScrollArea* menuColumn_ = nullptr;
    std::map<std::string, QPointer<QWidget>> screens_;  // class name -> newest instance
    QPointer<Tf_konfigClient> settings_;
    QPointer<QDialog> infoPage_;  // the information page over the work area, while it is open
    bool afterShowDone_ = false;
    bool afterShowPosted_ = false;
    bool refreshing_ = false;
    bool lockOpen_ = false;
    bool ending_ = false;
    bool browserShown_ = false;
    int adKind_ = 0;
    int infoIntervalMinutes_ = 0;
    // Whether a product screen hid the shortcut pictures, and which showed before.
    bool shortcutsHeld_ = false;
    std::array<bool, kShortcutPictures> shortcutsBefore_{};
    QDateTime lastInput_;
};

}  // namespace tago
