/*
 * Lays out the wide top bar as one disposable row that rebuild() deletes and makes again whenever
 * something it depends on changes. bind() finds the window, theme holder, session scope and chrome
 * hooks around the bar and routes their changes to rebuild(), which picks buildDefault() or
 * buildSearch(). The caller's widgets and the text controller belong to the bar and outlive the
 * rows, while the bell, the texts and the buttons live and die with a row. Taps go out through the
 * chrome hooks, the caller's callbacks, the page's end drawer or the settings modal.
 */
#include "ui_kit/widgets/app_bar/wide_app_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/app_bar/dot_divider.h"
#include "ui_kit/widgets/app_bar/mode_pill.h"
#include "ui_kit/widgets/app_bar/notification_bell.h"
#include "ui_kit/widgets/app_bar/vanto_icon_button.h"
#include "ui_kit/widgets/app_bar/vanto_language_button.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_dot.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/setting_modal.h"
#include "ui_kit/widgets/painters/box_shadow.h"
#include "ui_kit/widgets/search/app_search_bar.h"

namespace {

using namespace std::chrono_literals;

// A bound device's green dot: 7.5 wide with a surface-coloured ring over a halo that grows from 8
// to 12 while it fades from 0.18, 1600 ms out and 1600 ms back, eased in and out.
AppDot* liveStatusDot(QWidget* parent) {
    AppDot::Options options;
    options.diameter = 7.5;
    options.color = [](const QWidget*) { return QColor(0x4C, 0xAF, 0x50); };
    // Leaves room for the halo at its widest, 12. LogoBadge::place() counts on this 14 and on its
    // half, 7, so change them together.
    options.box = 14;
    options.pulse = AppDot::Pulse{1600ms, QEasingCurve::InOutQuad, 0.18, 0, 1, 1.5, 0, 8};
    options.ring = AppDot::Ring{[](const QWidget* w) { return ctx::colorScheme(w).surface; }, 1.5};
    auto* dot = new AppDot(std::move(options), parent);
    dot->setObjectName(QStringLiteral("liveStatusDot"));
    return dot;
}

// A new layout takes its margins and spacing from the style; both are set here so that the gaps
// are just those the builders add.
QHBoxLayout* hbox(QWidget* owner, QMargins margins = {}) {
    auto* l = new QHBoxLayout(owner);
    l->setContentsMargins(margins);
    l->setSpacing(0);
    return l;
}

// The logo badge: a square on the on-primary colour with a soft primary shadow and the logo
// inside; the live dot overlaps its bottom end corner on a bound device.
class LogoBadge : public QWidget {
public:
    // The widget is 2 larger than the badge to give the dot room past the corner. With a side of
    // 34 the widget is 36 and the logo gets 28, the same side - 6 that identity() asks logo() for.
    // The logo becomes a child and is deleted with the badge.
    LogoBadge(double side, double radius, QWidget* logo, bool live) : side_(side), radius_(radius) {
        setObjectName(QStringLiteral("logoBadge"));
        setFixedSize(int(side) + 2, int(side) + 2);
        logo->setParent(this);
        logo->setGeometry(QRect(3, 3, int(side) - 6, int(side) - 6));
        if (live) {
            dot_ = liveStatusDot(this);
            place();
        }
    }
    AppDot* dot() const { return dot_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const QRectF box = badgeBox();
        BoxShadow{withAlpha(s.primary, 0.18), QPointF(0, 1), 3}.paint(p, box, radius_);
        p.setPen(Qt::NoPen);
        p.setBrush(s.onPrimary);
        p.drawRoundedRect(box, radius_, radius_);
    }
    // The dot is placed by hand and not by a layout, so a change of direction has to move it to
    // the other corner.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LayoutDirectionChange) place();
        QWidget::changeEvent(e);
    }

private:
    // The 2 spare units lie on the end side: right of the square in left to right, left of it in
    // right to left.
    QRectF badgeBox() const {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        return QRectF(rtl ? 2 : 0, 0, side_, side_);
    }
    void place() {
        if (!dot_) return;
        // One unit outward on both axes from the bottom end corner.
        const QRectF b = badgeBox();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The 7 is half of the dot's box, so this aims the dot's centre one unit past the edge.
        const int x = rtl ? int(b.left()) - 1 - 7 : int(b.right()) + 1 - 7;
        // Clamped so that the 14 wide box stays within the widget's width. For a side of 34, left
        // to right gives 34 + 1 - 7 = 28, held to 36 - 14 = 22; right to left gives 2 - 1 - 7 =
        // -6, held to 0.
        dot_->move(std::clamp(x, 0, width() - 14), int(b.bottom()) + 1 - 14 + 2);
        dot_->raise();
    }
    double side_;
    double radius_;
    AppDot* dot_ = nullptr;
};

// A strip of the surface colour with a bottom border and a soft shadow.
void paintStrip(QPainter& p, const QWidget* w, double borderWidth) {
    const ColorScheme& s = ctx::colorScheme(w);
    p.fillRect(w->rect(), s.surface);
    const QColor shadow = ctx::isDark(w) ? QColor(0, 0, 0, 64) : QColor(0, 0, 0, 10);
    QLinearGradient g(0, w->height() - 4, 0, w->height());
    g.setColorAt(0, Qt::transparent);
    g.setColorAt(1, shadow);
    p.fillRect(QRectF(0, w->height() - 4, w->width(), 4), g);
    p.fillRect(QRectF(0, w->height() - borderWidth, w->width(), borderWidth), withAlpha(s.outlineVariant, 0.4));
}

}  // namespace

// The order matters: the caller's widgets are adopted first, the column layout must exist before
// rebuild() adds a row to it, and bind() comes last because it may itself call rebuild(). A bar
// constructed under chrome hooks therefore builds twice.
WideAppBar::WideAppBar(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), controller_(std::make_unique<TextController>()) {
    setObjectName(QStringLiteral("wideAppBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QWidget* w : options_.leading)
        if (w) w->setParent(this);
    for (QWidget* w : options_.actions)
        if (w) w->setParent(this);
    if (options_.titleWidget) options_.titleWidget->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    bind();
}

// Defined here because the header only forward-declares TextController, and the unique_ptr needs
// the full type to delete it.
WideAppBar::~WideAppBar() = default;

// The width follows the row's content, but the height is the one reported to the page frame; with
// the Fixed vertical policy a layout keeps to it.
QSize WideAppBar::sizeHint() const { return QSize(QWidget::sizeHint().width(), preferredHeight()); }

VantoIconButton* WideAppBar::buildIconButton(const QString& icon, std::function<void()> onTap, const QString& tooltip,
                                             bool isCompact) {
    return new VantoIconButton(icon, std::move(onTap), tooltip, isCompact);
}

AppCompactSettingsDrawer* WideAppBar::buildAppCompactSettingsDrawer(
    QWidget* context, std::optional<SettingProfileConfig> settingsProfile,
    std::optional<std::vector<SettingOptionConfig>> settingsOptions,
    std::optional<std::vector<SettingOptionConfig>> drawerOnlyOptions) {
    // Returns null in a wide window, so a caller has to allow for having no drawer.
    if (ctx::isWide(context)) return nullptr;
    return new AppCompactSettingsDrawer(
        AppCompactSettingsDrawer::Options{std::move(settingsProfile), std::move(settingsOptions), std::move(drawerOnlyOptions)},
        context);
}

// Can be called any number of times: a source that has not changed is skipped, and an old one is
// disconnected before the new one is connected, so one change does not arrive twice. The members
// are QPointers, so a source that was destroyed reads as null here.
void WideAppBar::bind() {
    if (QWidget* w = window(); w != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        // A bar that is its own window installs no filter on itself, so eventFilter() sees no
        // resizes for it.
        if (w && w != this) w->installEventFilter(this);
    }
    if (KitThemeHolder* holder = KitThemeHolder::maybeOf(this); holder != themeHolder_) {
        if (themeHolder_) disconnect(themeHolder_, nullptr, this, nullptr);
        themeHolder_ = holder;
        if (holder) connect(holder, &KitThemeHolder::changed, this, &WideAppBar::rebuild);
    }
    if (AppSessionScope* session = AppSessionScope::maybeOf(this); session != session_) {
        if (session_) disconnect(session_, nullptr, this, nullptr);
        session_ = session;
        if (session) connect(session, &AppSessionScope::snapshotChanged, this, &WideAppBar::rebuild);
    }
    if (ChromeHooks* hooks = ChromeHooks::maybeOf(this); hooks != hooks_) {
        if (hooks_) disconnect(hooks_, nullptr, this, nullptr);
        hooks_ = hooks;
        if (hooks) connect(hooks, &ChromeHooks::snapshotChanged, this, &WideAppBar::rebuild);
        // New hooks rebuild at once, since the row reads its names, logo and device state from
        // their snapshot. A new window, theme holder or session scope is just connected.
        rebuild();
    }
}

// Looks the sources up again, because moving an ancestor to another parent sends this widget no
// ParentChange. The width is compared too, as it may have changed while no window was being
// watched.
void WideAppBar::showEvent(QShowEvent* event) {
    bind();
    // The two flags are opposites, so being equal means the row is out of date. With the limit at
    // 920, a row built at 800 has narrow_ true; at 1000 isWide is true as well and the row is
    // remade. Going from 1000 to 1100 leaves them different and nothing happens.
    if (narrow_ == ctx::isWide(this)) rebuild();
    QWidget::showEvent(event);
}

bool WideAppBar::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) bind();
    return QWidget::event(event);
}

// Rebuilds only when a resize crosses the limit, not at each step of a drag. The event is passed
// on, so the window still handles its own resize.
bool WideAppBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize && narrow_ == ctx::isWide(this)) rebuild();
    return QWidget::eventFilter(watched, event);
}

// Takes the caller's widgets back out of the current row. Adding them to a layout made them
// children of that row, so deleting it first would delete them too and leave dangling pointers in
// options_. Null entries are allowed.
void WideAppBar::keepCallerWidgets() {
    auto keep = [this](QWidget* w) {
        if (!w) return;
        w->setParent(this);
        w->hide();
    };
    for (QWidget* w : options_.leading) keep(w);
    for (QWidget* w : options_.actions) keep(w);
    keep(options_.titleWidget);
}

void WideAppBar::rebuild() {
    // A change noticed while building (a child's first show) builds once more afterwards.
    if (rebuilding_) {
        // However many requests come in during a build, they end in a single further one.
        pending_ = true;
        return;
    }
    rebuilding_ = true;
    narrow_ = !ctx::isWide(this);
    // Set before the row is made, so that its children inherit the direction and the layouts
    // mirror themselves.
    setLayoutDirection(ctx::isAr(this) ? Qt::RightToLeft : Qt::LeftToRight);
    keepCallerWidgets();
    // Finds the old row by name among the direct children, so both builders must name their row
    // appBarRow; a row under another name would stay beside the new one.
    for (QWidget* old : findChildren<QWidget*>(QStringLiteral("appBarRow"), Qt::FindDirectChildrenOnly)) {
        layout()->removeWidget(old);
        delete old;
    }
    // These pointed into the deleted row. Those the new row does not set stay null, such as the
    // texts in a narrow default bar, so users of bell() must allow for null.
    row_ = nullptr;
    bell_ = nullptr;
    company_ = location_ = nullptr;
    row_ = options_.searchLayout ? buildSearch() : buildDefault();
    layout()->addWidget(row_);
    row_->show();
    // keepCallerWidgets() hid these explicitly, and a widget hidden that way does not reappear
    // with its parent.
    for (QWidget* w : options_.leading)
        if (w) w->show();
    for (QWidget* w : options_.actions)
        if (w) w->show();
    if (options_.titleWidget) options_.titleWidget->show();
    ++builds_;
    layout()->activate();
    update();
    rebuilding_ = false;
    // The guard is released and the flag cleared before the call; otherwise the nested rebuild()
    // would just mark itself pending again and build nothing.
    if (pending_) {
        pending_ = false;
        rebuild();
    }
}

// The first text that is not empty wins: the caller's title, then the title in the session's
// identity, then the placeholder. A missing session and an empty title both end at the
// placeholder. locationName() follows the same steps with the subtitle.
QString WideAppBar::companyName() const {
    if (!options_.title.isEmpty()) return options_.title;
    if (AppSessionSnapshotPtr s = chrome::snapshotOf(this)) {
        const QString t = s->headerIdentity(ctx::locale(this) == QLatin1String("en")).title;
        if (!t.isEmpty()) return t;
    }
    return ctx::tr2(this, QStringLiteral("Not Defined"), QStringLiteral("غير معرف"));
}

QString WideAppBar::locationName() const {
    if (!options_.subtitle.isEmpty()) return options_.subtitle;
    if (AppSessionSnapshotPtr s = chrome::snapshotOf(this)) {
        const QString t = s->headerIdentity(ctx::locale(this) == QLatin1String("en")).subtitle;
        if (!t.isEmpty()) return t;
    }
    return ctx::tr2(this, QStringLiteral("Not Defined"), QStringLiteral("غير معرف"));
}

// Returned without a parent; LogoBadge or the logo box's layout adopts it. The product logo needs
// no session, while the tenant logo gets an empty path when there is no session or no active
// tenant.
QWidget* WideAppBar::logo(double size) {
    if (options_.logoVariant == WideAppBarLogoVariant::vanto) return new ProductLogo(size);
    const AppSessionSnapshotPtr s = chrome::snapshotOf(this);
    const QString url = s && s->activeTenant ? s->activeTenant->logoSquarePath : QString();
    return new TenantLogo(url, size, 0);
}

QWidget* WideAppBar::backButton() {
    const bool rtl = ctx::isAr(this);
    auto onBack = options_.onBack;
    auto* b = buildIconButton(rtl ? QStringLiteral("arrow-right") : QStringLiteral("arrow-left"),
                              [this, onBack] {
                                  // The caller's onBack replaces the default completely. Without
                                  // it the tap goes to the landing page, unless there is no
                                  // session or the device is unclaimed, when it does nothing. The
                                  // session is read at the tap and not when the button is built.
                                  if (onBack) return onBack();
                                  const AppSessionSnapshotPtr s = chrome::snapshotOf(this);
                                  if (s && s->deviceMode != DeviceMode::unClaimed)
                                      chrome::call(this, &ChromeHooks::goLanding, this);
                              },
                              ctx::tr2(this, QStringLiteral("Back"), QStringLiteral("العودة")), narrow_);
    b->setObjectName(QStringLiteral("appBarBack"));
    return b;
}

// Makes the badge and, in a wide bar, the company, the divider, the location and the optional
// pill. One snapshot serves both the live dot and the pill, so they agree within a row; without a
// session there is no dot.
QWidget* WideAppBar::identity() {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("appBarIdentity"));
    auto* row = hbox(block);
    const AppSessionSnapshotPtr s = chrome::snapshotOf(this);
    const double side = narrow_ ? 30 : 34;
    auto* badge = new LogoBadge(side, narrow_ ? 9 : 10, logo(side - 6), s && s->isDeviceBound());
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // A narrow bar stops at the badge, which leaves company_ and location_ null.
    if (narrow_) {
        row->addStretch(1);
        return block;
    }
    row->addSpacing(10);
    company_ = new KitText(companyName(), TextRole::titleSmall);
    company_->setObjectName(QStringLiteral("appBarCompany"));
    company_->setWeight(800);
    company_->setLetterSpacing(-0.3);
    company_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    company_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    company_->setMinimumWidth(0);
    row->addWidget(company_, 0, Qt::AlignVCenter);
    row->addWidget(new DotDivider([](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; }), 0, Qt::AlignVCenter);
    location_ = new KitText(locationName(), TextRole::labelMedium);
    location_->setObjectName(QStringLiteral("appBarLocation"));
    location_->setWeight(500);
    location_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    location_->setMinimumWidth(0);
    row->addWidget(location_, 0, Qt::AlignVCenter);
    if (options_.showModePill) {
        row->addSpacing(8);
        row->addWidget(new ModePill(s), 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return block;
}

QWidget* WideAppBar::settingsButton() {
    std::function<void()> tap = [this] { onSettingsTap(); };
    // The builder replaces the whole button but is handed the same tap, so its button can still
    // open the drawer or the modal. Its result goes straight into the row's layout, which takes
    // ownership.
    if (options_.settingsButtonBuilder) return options_.settingsButtonBuilder(this, tap, narrow_);
    // The menu look needs both a narrow bar and the option; the tap is the same either way.
    const bool menu = narrow_ && options_.compactMenuIcon;
    auto* b = buildIconButton(menu ? QStringLiteral("menu-2") : QStringLiteral("settings"), tap,
                              menu ? ctx::tr2(this, QStringLiteral("Menu"), QStringLiteral("القائمة"))
                                   : ctx::tr2(this, QStringLiteral("Settings"), QStringLiteral("الإعدادات")),
                              narrow_);
    b->setObjectName(QStringLiteral("appBarSettings"));
    return b;
}

QWidget* WideAppBar::languageButton() {
    const bool ar = ctx::isAr(this);
    // Label and action both come from the language at build time, so the button does what it says:
    // in Arabic it reads EN and asks for English. The tap only passes the request to the hooks;
    // the new label and direction come with a later rebuild().
    auto* b = new VantoLanguageButton(ar ? QStringLiteral("EN") : QStringLiteral("AR"), narrow_, [this, ar] {
        chrome::call(this, &ChromeHooks::setLocale, QLocale(ar ? QLocale::English : QLocale::Arabic));
    });
    return b;
}

QWidget* WideAppBar::themeButton() {
    const bool dark = ctx::isDark(this);
    auto* b = buildIconButton(dark ? QStringLiteral("sun") : QStringLiteral("moon"),
                              [this] {
                                  // The mode is read at the tap: light turns to dark, and any
                                  // other mode turns to light.
                                  const ThemeMode next = ctx::themeMode(this) == ThemeMode::light ? ThemeMode::dark : ThemeMode::light;
                                  chrome::call(this, &ChromeHooks::setThemeMode, next);
                              },
                              dark ? QStringLiteral("Switch to light mode") : QStringLiteral("Switch to dark mode"), narrow_);
    b->setObjectName(QStringLiteral("appBarTheme"));
    return b;
}

QWidget* WideAppBar::buildDefault() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("appBarRow"));
    auto* l = hbox(row, narrow_ ? QMargins(16, 10, 16, 10) : QMargins(24, 12, 24, 12));
    if (options_.showBack) l->addWidget(backButton(), 0, Qt::AlignVCenter);
    for (QWidget* w : options_.leading)
        if (w) l->addWidget(w, 0, Qt::AlignVCenter);
    // A title widget takes the whole middle of the row, so the logo, the names and the spacing
    // before them are left out.
    if (options_.titleWidget) {
        l->addWidget(options_.titleWidget, 1);
    } else {
        l->addSpacing(narrow_ ? 8 : 12);
        if (options_.showLogo) l->addWidget(identity(), 1);
        else l->addStretch(1);
        // Shares the free width equally with the identity's own stretch factor of 1, as the badge
        // alone needs little of it.
        if (narrow_) l->addStretch(1);
    }
    for (QWidget* w : options_.actions)
        if (w) l->addWidget(w, 0, Qt::AlignVCenter);
    if (options_.showNotifications) {
        bell_ = new NotificationBell(row);
        l->addWidget(bell_, 0, Qt::AlignVCenter);
        // The gap belongs to the pair, so a bell with no settings button after it leaves none.
        if (options_.showSettings) l->addSpacing(narrow_ ? 6 : 8);
    }
    if (options_.showSettings) l->addWidget(settingsButton(), 0, Qt::AlignVCenter);
    return row;
}

// Divides the row 2 : 3 : 2 between profile, search field and actions, with equal shares at the
// sides to hold the field near the middle. At 1400 wide without a back button, 40 of margins and
// 40 of gaps leave 1320, or about 377, 566 and 377 if the contents allow it.
QWidget* WideAppBar::buildSearch() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("appBarRow"));
    auto* l = hbox(row, QMargins(20, 10, 20, 10));
    if (options_.showBack) {
        l->addWidget(backButton(), 0, Qt::AlignVCenter);
        l->addSpacing(12);
    }
    // The search profile: logo box, company name over location name and a chevron.
    auto* profile = new QWidget;
    profile->setObjectName(QStringLiteral("appBarSearchProfile"));
    auto* pl = hbox(profile);
    auto* box = new QWidget;
    box->setFixedSize(42, 42);
    box->setObjectName(QStringLiteral("appBarLogoBox"));
    // Margins of 8 in a box of 42 leave the 26 that the logo is built at.
    auto* bl = hbox(box, QMargins(8, 8, 8, 8));
    bl->addWidget(logo(26));
    box->setAutoFillBackground(false);
    box->setAttribute(Qt::WA_StyledBackground, false);
    // Paints the box's background without a widget subclass. The filter runs before the box
    // handles its paint event, and returning false lets that event go on; the logo is a child and
    // so is drawn on top.
    struct BoxPainter : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint) {
                auto* w = static_cast<QWidget*>(o);
                QPainter p(w);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(ctx::colorScheme(w).surfaceContainerLow);
                p.drawRoundedRect(QRectF(w->rect()), 8, 8);
            }
            return false;
        }
    };
    // The filter is a child of the box and is deleted with it.
    box->installEventFilter(new BoxPainter(box));
    pl->addWidget(box, 0, Qt::AlignVCenter);
    pl->addSpacing(12);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    company_ = new KitText(companyName(), TextRole::titleMedium);
    company_->setObjectName(QStringLiteral("appBarCompany"));
    company_->setWeight(500);
    company_->setMinimumWidth(0);
    company_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    names->addWidget(company_);
    auto* locRow = new QHBoxLayout;
    locRow->setSpacing(4);
    location_ = new KitText(locationName(), TextRole::labelMedium);
    location_->setObjectName(QStringLiteral("appBarLocation"));
    location_->setMinimumWidth(0);
    location_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    locRow->addWidget(location_, 0);
    auto* chevron = new QWidget;
    chevron->setFixedSize(12, 12);
    // Works like BoxPainter. The colour is looked up at each paint, so a repaint is enough to
    // follow the scheme.
    struct ChevronPainter : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint) {
                auto* w = static_cast<QWidget*>(o);
                QPainter p(w);
                KitIcons::paint(p, QRectF(w->rect()), QStringLiteral("chevron-down"), ctx::colorScheme(w).onSurfaceVariant);
            }
            return false;
        }
    };
    chevron->installEventFilter(new ChevronPainter(chevron));
    locRow->addWidget(chevron, 0, Qt::AlignVCenter);
    locRow->addStretch(1);
    names->addLayout(locRow);
    pl->addLayout(names, 1);
    l->addWidget(profile, 2);
    l->addSpacing(20);

    AppSearchBar::Options so;
    so.semanticLabel = ctx::tr2(this, QStringLiteral("search"), QStringLiteral("بحث"));
    so.hintText = AppSearchBar::standardHint(this);
    so.height = 40;
#ifdef Q_OS_MACOS
    so.shortcutHint = QStringLiteral("⌘K");
#else
    so.shortcutHint = QStringLiteral("Ctrl K");
#endif
    so.showClearButton = false;
    so.onTap = [this] { chrome::call(this, &ChromeHooks::showGlobalSearch, this); };
    // The controller belongs to the bar and not to the row, so the pointer from searchController()
    // stays valid across rebuilds.
    auto* search = new AppSearchBar(controller_.get(), so);
    search->setObjectName(QStringLiteral("appBarSearch"));
    l->addWidget(search, 3, Qt::AlignVCenter);
    l->addSpacing(20);

    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("appBarActions"));
    auto* al = hbox(actions);
    // A stretch in front pushes the buttons to the end side of their share.
    al->addStretch(1);
    bool any = false;
    for (QWidget* w : options_.actions)
        if (w) {
            al->addWidget(w, 0, Qt::AlignVCenter);
            any = true;
        }
    // One gap after the caller's widgets as a group, not between them; it is skipped when there
    // are none, including when all entries are null.
    if (any) al->addSpacing(10);
    if (options_.showLanguageButton) {
        al->addWidget(languageButton(), 0, Qt::AlignVCenter);
        al->addSpacing(10);
    }
    if (options_.showThemeButton) {
        al->addWidget(themeButton(), 0, Qt::AlignVCenter);
        al->addSpacing(10);
    }
    if (options_.showNotifications) {
        bell_ = new NotificationBell(row);
        al->addWidget(bell_, 0, Qt::AlignVCenter);
        if (options_.showSettings) al->addSpacing(10);
    }
    if (options_.showSettings) al->addWidget(settingsButton(), 0, Qt::AlignVCenter);
    l->addWidget(actions, 2);
    return row;
}

// Prefers the drawer in a narrow bar, but falls through to the modal when there is no page frame
// or the frame has no end drawer, so a tap still opens the settings. The options are copied into
// the modal, which leaves options_ intact for the next tap.
void WideAppBar::onSettingsTap() {
    if (narrow_) {
        if (AppPageFrame* frame = AppPageFrame::of(this); frame && frame->hasEndDrawer()) {
            frame->openEndDrawer();
            return;
        }
    }
    SettingModal::Options o{options_.settingsProfile, options_.settingsOptions, std::nullopt, {}};
    SettingModal::show(this, std::move(o));
}

void WideAppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The border is half as thick in the search layout.
    paintStrip(p, this, options_.searchLayout ? 0.5 : 1);
}
