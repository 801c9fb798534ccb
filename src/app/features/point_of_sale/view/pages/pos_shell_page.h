#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/helpers/clock.h"
#include "core/helpers/result.h"
#include "core/routing/app_route.h"
#include "features/point_of_sale/view/bootstrap_phase_source.h"
#include "features/point_of_sale/view/pages/pos_main_view.h"
#include "features/point_of_sale/view/widgets/pos_settings_menu.h"
#include "features/point_of_sale/view/widgets/reload_data_overlay.h"

class AppPageFrame;
class CatalogPane;
class OrderPane;
class PosCatalogBloc;
class PosCustomersBloc;
class PosOrderDrawer;
class PosOrderTabSelector;
class PosOrderTabStrip;
class PosOrdersBloc;
class PosScannerBloc;
class PosSessionGateBloc;
class PosShellBody;
class TextController;
class WideAppBar;
struct PosOrdersState;

// What the shell is built from: the app-wide state holders, its readings of the database, the
// panes other screens provide and where its actions lead.
class ThermalPrinterServiceContract;

struct PosShellDependencies {
    PosOrdersBloc* orders = nullptr;
    PosCatalogBloc* catalog = nullptr;
    PosCustomersBloc* customers = nullptr;
    PosScannerBloc* scanner = nullptr;
    PosSessionGateBloc* sessionGate = nullptr;
    // The receipt printer the success pane prints on; none: receipts say the printer is not configured.
    ThermalPrinterServiceContract* printer = nullptr;
    // Today's highest order-reference sequence; a failure leaves the counter as it is.
    std::function<QCoro::Task<Result<qint64>>()> lastSequence;
    // The open session's cashier information text, or none; a failure shows no cashier.
    std::function<QCoro::Task<Result<std::optional<QString>>>()> cashierInfo;
    ReloadDataSource reload;
    BootstrapPhaseSource bootstrapPhase;
    // The panes of the payment steps and the scanner view; a named placeholder stands in for
    // one that is not given.
    std::function<QWidget*(QWidget* parent)> paymentPane;
    std::function<QWidget*(QWidget* parent)> collectionPane;
    std::function<QWidget*(QWidget* parent, bool narrow)> scannerView;
    // Opens the close-session sheet; completes once it is on screen (at once without a session).
    std::function<QCoro::Task<>(QWidget* context)> closeSession;
    std::function<QCoro::Task<>(QWidget* context)> printerSettings;
    std::function<void()> popRoute;
    std::function<void(AppRoute)> go;
    Clock* clock = nullptr;  // the run's; required
};

// The point of sale of a store device: the top bar with the order tabs, the catalog or scanner
// beside the cart (or over the cart drawer in narrow windows), the payment panes of the shown
// tab, the settings menu, the reload overlay and the busy scrim of a close-session start.
class PosShellPage : public QWidget {
public:
    static constexpr int kWideFrom = 1180;
    static constexpr int kTwoPanesFrom = 920;
    static constexpr int kFixedOrderPaneWidth = 380;

    explicit PosShellPage(PosShellDependencies dependencies, QWidget* parent = nullptr);
    ~PosShellPage() override;

    PosMainView activeView() const { return activeView_; }
    const std::optional<QString>& cashierName() const { return cashierName_; }
    const std::optional<QString>& cashierRole() const { return cashierRole_; }
    bool showReloadOverlay() const { return showReloadOverlay_; }
    void setShowReloadOverlay(bool show);
    bool isPreparingCloseSession() const { return isPreparingCloseSession_; }
    void setPreparingCloseSession(bool preparing);

    void toggleScanner();
    void switchMainView();
    void handleReloadData();
    void handlePosBack();
    // Asks to delete the tab with the order id, as its close icon does.
    void confirmDeleteTab(qint64 orderId);
    // Opens the compact tabs menu under the selector.
    void showOrderTabsMenu();
    // The settings tap: the compact drawer when narrow, else the settings menu.
    void openSettings();
    // "Close Session": refused while a tab collects or holds an approved card.
    void closeSession();

    SettingProfileConfig settingsProfile() const;
    std::vector<SettingOptionConfig> settingsOptions();
    std::vector<SettingOptionConfig> drawerOnlyOptions();

    AppPageFrame* frame() const { return frame_; }
    WideAppBar* topBar() const { return bar_; }
    PosShellBody* body() const { return body_; }
    PosOrderTabStrip* tabStrip() const { return strip_; }
    PosOrderTabSelector* tabSelector() const { return selector_; }
    QWidget* viewPill() const { return pill_; }
    QWidget* newOrderButton() const { return newOrder_; }
    ReloadDataOverlay* reloadOverlay() const { return overlay_; }
    QWidget* busyScrim() const { return scrim_; }
    TextController* searchController() const { return searchCtrl_.get(); }
    // The starting tasks have finished.
    bool startupDone() const { return counterDone_ && cashierDone_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QCoro::Task<> initOrderCounter();
    QCoro::Task<> loadCashierInfo();
    QCoro::Task<> runCloseSession();
    void buildTopBar();
    QWidget* buildSettingsButton(bool compact, std::function<void()> barTap);
    void closeMenu();
    void refreshCompactChrome();
    void onOrdersState();
    void onCatalogState();
    void renderTopBar(const PosOrdersState& state);
    PosSettingsActions settingsActions();

    PosShellDependencies deps_;
    Clock& clock_;
    std::unique_ptr<TextController> searchCtrl_;
    PosMainView activeView_ = PosMainView::catalog;
    std::optional<QString> cashierName_;
    std::optional<QString> cashierRole_;
    bool showReloadOverlay_ = false;
    bool isPreparingCloseSession_ = false;
    bool counterDone_ = false;
    bool cashierDone_ = false;
    std::optional<int> lastActiveTabIndex_;
    std::optional<qint64> lastCategoryId_;
    QString lastSearchQuery_;
    bool catalogSeen_ = false;
    std::optional<bool> compactChrome_;

    AppPageFrame* frame_ = nullptr;
    WideAppBar* bar_ = nullptr;
    PosShellBody* body_ = nullptr;
    QWidget* tabsSlot_ = nullptr;
    PosOrderTabStrip* strip_ = nullptr;
    PosOrderTabSelector* selector_ = nullptr;
    QWidget* pillSlot_ = nullptr;
    QWidget* pill_ = nullptr;
    QWidget* newOrder_ = nullptr;
    QPointer<ReloadDataOverlay> overlay_;
    QWidget* scrim_ = nullptr;
};

// The body of the shell: the payment panes of the shown tab, or the main pane beside the order
// pane, or over the order drawer, by the body's own width.
class PosShellBody : public QWidget {
public:
    enum class Layout { payment, collecting, twoPanes, drawer };
    PosShellBody(PosShellPage& page, PosShellDependencies& deps, TextController* search, QWidget* parent);

    Layout layoutKind() const { return layout_; }
    int orderPaneWidth() const;
    QWidget* mainPane() const { return main_; }
    CatalogPane* catalogPane() const;
    OrderPane* orderPane() const { return orderPane_; }
    PosOrderDrawer* drawer() const { return drawer_; }
    QWidget* paymentHost() const { return payment_; }
    // Re-reads the shown tab and the width.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildMain(bool narrow);
    void relayout();

    PosShellPage& page_;
    PosShellDependencies& deps_;
    TextController* search_;
    Layout layout_ = Layout::twoPanes;
    std::optional<bool> builtNarrow_;
    std::optional<PosMainView> builtView_;
    QWidget* main_ = nullptr;
    OrderPane* orderPane_ = nullptr;
    QWidget* narrow_ = nullptr;
    PosOrderDrawer* drawer_ = nullptr;
    QWidget* payment_ = nullptr;
    std::optional<Layout> paymentKind_;
};
