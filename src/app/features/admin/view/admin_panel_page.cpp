/*
 * Shows the admin panel, or a short-lived redirect when the rights are missing. The first show
 * event decides which, then builds the top bar and the body in one column. From then on the two
 * are replaced separately: the bar when the admin session or the snapshot changes, the body when
 * the width crosses the layout limit. The selected section is kept in the page, so it survives a
 * rebuilt body. Closing the page, by whatever path, ends the admin session through the destructor.
 */
#include "features/admin/view/admin_panel_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/admin/view/widgets/admin_section_detail.h"
#include "features/admin/view/widgets/admin_section_list.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "features/admin/view/widgets/shared/admin_pills.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/app_bar/vanto_icon_button.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/app_modal.h"

namespace {

// The page shown without admin rights: a ring on the surface; after its first frame it closes
// its route and opens the credentials modal.
class AdminAccessRedirect : public QWidget {
public:
    explicit AdminAccessRedirect(std::shared_ptr<AdminSessionBloc> admin) : admin_(std::move(admin)) {
        setObjectName(QStringLiteral("adminAccessRedirect"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new AppSpinner(32, 3), 0, Qt::AlignCenter);
        // A zero timer runs once control is back in the event loop, so the route is not popped
        // while it is still being shown. With this as context object, the call is dropped if the
        // widget is destroyed first.
        QTimer::singleShot(0, this, [this] { handOver(); });
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ctx::colorScheme(this).surface); }

private:
    void handOver() {
        // A redirect that is already hidden neither pops a route nor opens a modal.
        if (!isVisible()) return;
        // Looked up before the pop, while this widget still stands in its route.
        QPointer<AppRouter> router = AdminAccessGuard::routerOf(this);
        QPointer<QWidget> self(this);
        if (router && router->canPop()) router->maybePop();
        // The page is on its way out: the guard opens from the navigator, which stays.
        QWidget* context = router ? static_cast<QWidget*>(router.data()) : self.data();
        if (context) detached(AdminAccessGuard::openAdminPanel(context, admin_));
    }

    std::shared_ptr<AdminSessionBloc> admin_;
};

// The wide layout's rail: its own background and a border at its end side.
class RailPane : public QWidget {
public:
    RailPane() {
        setObjectName(QStringLiteral("adminRailPane"));
        setFixedWidth(320);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const ColorScheme& s = ctx::colorScheme(this);
        p.fillRect(rect(), s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface);
        // The end side is the left edge in right-to-left layouts, so the line is at x = 0 there,
        // and at x = 319 of the 320 wide rail otherwise.
        const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - 1;
        p.fillRect(QRect(x, 0, 1, height()), withAlpha(s.outlineVariant, 0.6));
    }
};

// The holder between scroll area and content carries the padding, so the padding scrolls along. It
// also lets selectSection swap the content inside the holder's layout and leave the scroll area in
// place.
QScrollArea* scrolling(QWidget* content, const QMargins& padding) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(padding);
    layout->addWidget(content);
    auto* scroll = seeThroughScrollArea(holder);
    scroll->setObjectName(QStringLiteral("adminDetailScroll"));
    return scroll;
}

}  // namespace

AdminPanelPage::AdminPanelPage(AdminPanelServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("adminPanelPage"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

AdminPanelPage::~AdminPanelPage() {
    // However the page goes (exit pill, back, Esc, another route), the elevation goes with it.
    if (authorised_.value_or(false) && admin_) admin_->add(AdminSessionEndRequested{});
}

void AdminPanelPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ensureDecided();
}

void AdminPanelPage::ensureDecided() {
    // Tests whether a decision exists, not its value: a stored false returns here as well, so a
    // refused page does not create a second redirect when shown again.
    if (authorised_) return;
    admin_ = services_.admin ? services_.admin() : nullptr;
    // The snapshot is found through the widget's surroundings, which is why this waits for the
    // first show and is not done in the constructor.
    authorised_ = AdminAccessGuard::hasAdminRights(admin_.get(), AdminAccessGuard::snapshotOf(this));
    if (!*authorised_) {
        auto* redirect = new AdminAccessRedirect(admin_);
        column_->addWidget(redirect);
        // Widgets added to a parent that is already showing stay hidden until shown explicitly.
        // The bar, body and detail pane need the same call.
        redirect->show();
        return;
    }
    if (admin_) {
        activeFlag_ = admin_->isActive();
        connect(admin_.get(), &BlocBase::stateChanged, this, [this] {
            // Only a change between active and not active rebuilds the bar. Going from idle to
            // authenticating leaves the flag false and the bar as it is.
            if (admin_->isActive() != activeFlag_) buildTopBar();
        });
    }
    // A new snapshot may bring another device mode, which changes the bar's buttons. The rights
    // are not decided again.
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this))
        connect(scope, &AppSessionScope::snapshotChanged, this, [this] { buildTopBar(); });
    buildTopBar();
    buildBody();
}

void AdminPanelPage::buildTopBar() {
    activeFlag_ = admin_ && admin_->isActive();
    const AppSessionSnapshotPtr snapshot = AdminAccessGuard::snapshotOf(this);
    // The flag picks the way out that the bar offers: a back button in the two personal modes, the
    // exit pill otherwise. Without a snapshot the device counts as not personal.
    personalFlag_ = snapshot && (snapshot->deviceMode == DeviceMode::personal ||
                                 snapshot->deviceMode == DeviceMode::locationPersonal);
    WideAppBar::Options o;
    o.showBack = personalFlag_;
    // Back only leaves the page; the admin session then ends in the destructor.
    o.onBack = [this] { leave(); };
    o.logoVariant = WideAppBarLogoVariant::tenant;
    o.showNotifications = false;
    o.showSettings = false;
    o.actions.push_back(new AdminModePill(this));
    if (!personalFlag_) {
        auto* gap = new QWidget;
        gap->setFixedWidth(8);
        o.actions.push_back(gap);
        o.actions.push_back(new ExitAdminPill(this, [this] { exitAdmin(); }));
    }
    auto* bar = new WideAppBar(std::move(o));
    if (bar_) {
        // The new bar takes the old one's place in the column. Deletion waits for the event loop,
        // so the old bar stays valid if the change began with a click on its own exit pill.
        column_->replaceWidget(bar_, bar);
        bar_->hide();  // not painted over the new bar until it is deleted
        bar_->deleteLater();
    } else {
        column_->insertWidget(0, bar);
    }
    bar->show();
    bar_ = bar;
    column_->activate();
}

void AdminPanelPage::buildBody() {
    const bool wide = ctx::isWide(this);
    // Remembers which layout was built, for resizeEvent to compare with the current width.
    wideBuilt_ = wide;
    QWidget* body = nullptr;
    if (wide) {
        body = new QWidget;
        body->setObjectName(QStringLiteral("adminDesktopSplit"));
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* rail = new RailPane;
        auto* railLayout = new QVBoxLayout(rail);
        // One pixel on the right keeps the list off the border that the rail paints at x = 319 in
        // left-to-right layouts.
        railLayout->setContentsMargins(0, 0, 1, 0);
        list_ = new AdminSectionList([this](AdminSection s) { selectSection(s); }, selected_, true, this);
        railLayout->addWidget(list_);
        row->addWidget(rail);
        // Starts from the stored selection, so widening a narrow window brings back the section
        // last chosen on the rail.
        detail_ = new AdminSectionDetail(selected_, this, services_);
        auto* scroll = scrolling(detail_, QMargins(32, 28, 32, 28));
        detailHolder_ = scroll;
        row->addWidget(scroll, 1);
    } else {
        // Cards carry no selection: a tap opens a sheet and leaves selected_ alone. With no detail
        // pane, both detail pointers are cleared so that selectSection stops early.
        list_ = new AdminSectionList([this](AdminSection s) { showSectionSheet(s); }, std::nullopt, false, this);
        detail_ = nullptr;
        detailHolder_ = nullptr;
        body = list_;
    }
    if (body_) {
        // Replacing in place keeps the stretch of 1 given when the first body was added, so the
        // new body still fills the height under the bar.
        column_->replaceWidget(body_, body);
        body_->deleteLater();
    } else {
        column_->addWidget(body, 1);
    }
    body->show();
    body_ = body;
    column_->activate();
}

void AdminPanelPage::selectSection(AdminSection section) {
    selected_ = section;
    if (list_) list_->setSelected(section);
    // In the narrow layout only the stored selection changes; it shows when the wide body is next
    // built.
    if (!detailHolder_) return;
    // The cast holds because buildBody sets detailHolder_ only to the result of scrolling(), or to
    // null.
    auto* scroll = static_cast<QScrollArea*>(detailHolder_.data());
    auto* detail = new AdminSectionDetail(section, this, services_);
    QWidget* holder = scroll->widget();
    QLayout* layout = holder->layout();
    if (detail_) {
        layout->replaceWidget(detail_, detail);
        delete detail_;
    } else {
        layout->addWidget(detail);
    }
    detail->show();
    detail_ = detail;
}

void AdminPanelPage::showSectionSheet(AdminSection section) {
    QColor scrim = ctx::colors(this).scrim;
    if (!scrim.isValid()) scrim = QColor(0, 0, 0, 0x99);
    // The sheet takes at least 80 percent of the height, with the fraction dropped: 901 gives
    // 720.8 and so 720.
    const int height = static_cast<int>(ctx::deviceSizeHeight(this) * 0.8);
    // The builder copies the section, height and services and captures no page pointer, so it does
    // not depend on this page being alive.
    AppModal::PageListBuilder pages = [section, height, services = services_](QWidget* context) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("adminSectionSheet"));
        page->setMinimumHeight(height);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* top = new QWidget;
        auto* row = new QHBoxLayout(top);
        row->setContentsMargins(20, 12, 8, 12);
        auto* title = new KitText(admin_sections::title(section, admin_ui::arabicLabels(context)), TextRole::titleMedium);
        title->setObjectName(QStringLiteral("adminSectionSheetTitle"));
        title->setWeight(700);
        row->addWidget(title, 1);
        auto* close = WideAppBar::buildIconButton(QStringLiteral("x"), [page] { ctx::safePop(page); },
                                                  admin_ui::tr(context, "Close", "إغلاق"));
        close->setObjectName(QStringLiteral("adminSectionSheetClose"));
        row->addWidget(close);
        column->addWidget(top);
        column->addWidget(scrolling(new AdminSectionDetail(section, context, services), QMargins(20, 8, 20, 24)), 1);
        return std::vector<QWidget*>{page};
    };
    // Runs detached, so showSectionSheet returns while the sheet is still open. Its values are
    // passed as parameters to keep them in the coroutine frame, and a page destroyed before the
    // body runs opens nothing.
    detached([](QPointer<QWidget> context, QColor color, AppModal::PageListBuilder list) -> QCoro::Task<> {
        if (!context) co_return;
        QCoro::Task<AppModal::Result> shown = AppModal::layeredSheet(context, color, std::move(list));
        co_await std::move(shown);
    }(this, scrim, std::move(pages)));
}

void AdminPanelPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes before the first build, or on a refused page, are ignored. With the limit at 920,
    // going from 1000 to 1100 keeps the body, while going from 900 to 940 replaces the cards with
    // the rail.
    if (authorised_.value_or(false) && wideBuilt_ && ctx::isWide(this) != *wideBuilt_) buildBody();
}

void AdminPanelPage::exitAdmin() {
    // Ends the session before the page closes. The destructor sends the same request again, which
    // just sets idle once more.
    if (activeFlag_ && admin_) admin_->add(AdminSessionEndRequested{});
    leave();
}

void AdminPanelPage::leave() {
    if (AppRouter* router = AdminAccessGuard::routerOf(this)) router->maybePop();
}
