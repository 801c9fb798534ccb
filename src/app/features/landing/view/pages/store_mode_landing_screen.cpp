/*
 * Shows the landing screen in a wide or a compact form and opens the module, hub link or chrome
 * action the user picks. The first show subscribes to session, chrome and theme changes; these
 * lead to rebuild(), which replaces the app bar and the body with ones made from the current
 * snapshot. modules() lists what can be offered, visibleModules() filters it by device mode and
 * permission, and buildModules() turns the result into cards, tiles, a skeleton or an empty
 * notice. Callbacks that need the screen hold it through a QPointer, so one that runs after its
 * end does not touch it.
 */
#include "features/landing/view/pages/store_mode_landing_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "features/landing/view/widgets/module_grid_layout.h"
#include "ui_kit/widgets/app_bar/adaptive_app_bar.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/footers/app_wide_footer.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/painters/dotted_field_painter.h"
#include "ui_kit/widgets/painters/glassy_shapes_painter.h"
#include "ui_kit/widgets/painters/orbit_pattern_painter.h"
#include "ui_kit/widgets/painters/top_corner_grid_painter.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/holder_layout.h"

namespace {

// Writes the colour for a style sheet with its own alpha multiplied by a: an opaque colour with a
// = 0.25 gets alpha 0.25, a half transparent one about 0.125.
QString rgba(QColor c, double a = 1) {
    c.setAlphaF(c.alphaF() * a);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// Plain text is set because some texts come from the session: with Qt's automatic format, a name
// containing tags could be rendered as rich text.
QLabel* label(const QString& text, QWidget* parent, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The base colour's HSL lightness times the factor, kept within 0..1.
QColor shade(const QColor& base, double factor) {
    const QColor hsl = base.toHsl();
    const double lightness = std::clamp(hsl.lightnessF() * factor, 0.0, 1.0);
    // Hue and saturation pass through unchanged, so only the brightness moves: a lightness of 0.5
    // with factor 0.83 becomes 0.415. A grey has the hue -1, which fromHslF accepts.
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF()).toRgb();
}

// A card of the wide grid: icon, title, "View Module" and the "New" ribbon. A card without an
// action is drawn at 40 % and takes neither hover nor taps.
class LandingModuleCard : public QWidget {
public:
    // The card keeps its own copy of the module, because the list it is built from is a local of
    // buildModules() and is gone once the screen stands.
    LandingModuleCard(const LandingModule& module, QWidget* parent) : QWidget(parent), module_(module) {
        setObjectName(QStringLiteral("landingModule_") + module.id);
        // With this attribute Qt delivers no mouse events to the card or its children, so an inert
        // card gets neither hover nor release.
        setAttribute(Qt::WA_TransparentForMouseEvents, !module.onTap);
        if (module.onTap) setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 22, 16, 16);
        column->setSpacing(8);
        column->addStretch(1);
        icon_ = new QLabel(this);
        icon_->setAlignment(Qt::AlignCenter);
        column->addWidget(icon_);
        title_ = label(module.title, this, "landingModuleTitle");
        title_->setAlignment(Qt::AlignCenter);
        column->addWidget(title_);
        // Starts empty; restyle() fills in the text in the current language along with its font
        // and colour.
        view_ = label(QString(), this, "landingModuleView");
        // The chevron points forward: to the right, mirrored to the left from right to left.
        chevron_ = new KitGlyph(QStringLiteral("chevron-right"), 12, [this](const QWidget*) {
            QColor c = ctx::colorScheme(this).primary;
            c.setAlphaF(enabled() ? 1.0 : 0.4);
            return c;
        }, this);
        chevron_->setObjectName(QStringLiteral("landingModuleChevron"));
        chevron_->setMirroredInRtl(true);
        auto* viewRow = new QHBoxLayout;
        viewRow->setSpacing(6);
        viewRow->addStretch(1);
        viewRow->addWidget(view_, 0, Qt::AlignVCenter);
        viewRow->addWidget(chevron_, 0, Qt::AlignVCenter);
        viewRow->addStretch(1);
        column->addLayout(viewRow);
        // Without an action the texts are disabled, dimmed with the card.
        title_->setEnabled(enabled());
        view_->setEnabled(enabled());
        column->addStretch(1);
        // Comes after the child widgets are made, because restyle() writes to the icon, both
        // labels and the chevron.
        ThemeFollower::install(this, [this] { restyle(); });
    }
    bool enabled() const { return bool(module_.onTap); }
    bool hovered() const { return hovered_; }

protected:
    // Applies what depends on theme, language or hover, and is run by the theme follower and by
    // both hover handlers. An inert card is dimmed by scaling the alpha of its colours to 0.4, not
    // by an opacity effect on the widget.
    void restyle() {
        const ColorScheme& s = ctx::colorScheme(this);
        const double a = enabled() ? 1.0 : 0.4;
        const int iconSize = hovered_ ? 60 : 56;
        icon_->setPixmap(KitIcons::pixmap(this, module_.icon, iconSize, QColor::fromRgbF(s.primary.redF(), s.primary.greenF(),
                                                                                   s.primary.blueF(), a),
                                          devicePixelRatioF()));
        // 64 is more than either icon size, so the growth from 56 to 60 on hover does not push the
        // title down.
        icon_->setMinimumHeight(64);
        title_->setFont(ctx::font(this, TextRole::titleMedium, 700));
        title_->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurface, a)));
        view_->setText(ctx::tr2(this, QStringLiteral("View Module"), QStringLiteral("عرض الوحدة")));
        view_->setFont(ctx::font(this, TextRole::labelMedium, 600));
        view_->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.primary, a)));
        // The chevron works out its colour in the function given to it in the constructor, so a
        // repaint is enough here.
        chevron_->update();
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const double a = enabled() ? 1.0 : 0.4;
        // On hover the box rises 6 pixels and keeps its height: the insets at top and bottom go
        // from 8 and 8 to 2 and 14, which is 16 in both cases. The room for this lies inside the
        // widget, so the layout is not touched.
        const QRectF box = QRectF(rect()).adjusted(4, hovered_ ? 2 : 8, -4, hovered_ ? -14 : -8);
        if (hovered_) {
            QColor glow = s.primary;
            glow.setAlphaF(0.18);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            // Drawn before the card, so only the rim shows around it. It reaches 6 pixels below
            // the box, whose bottom inset is 14 on hover, and so ends 8 pixels above the widget's
            // edge and is not cut off.
            p.drawRoundedRect(box.adjusted(-2, 2, 2, 6), 20, 20);
        }
        QColor fill = s.surface;
        fill.setAlphaF(a);
        QColor border = s.outlineVariant;
        border.setAlphaF(0.6 * a);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, 18, 18);
        QPainterPath clip;
        clip.addRoundedRect(box, 18, 18);
        // The clip is set before the origin moves, because its path is in widget coordinates.
        // After the translation the dot painter can work from 0,0 with the box's size and still
        // stay inside the rounded corners.
        p.setClipPath(clip);
        p.translate(box.topLeft());
        QColor dots = s.primary;
        dots.setAlphaF(0.06 * a);
        DottedFieldPainter{dots, ctx::isRtl(this)}.paint(p, box.size());
        // Lifts the clip so that the rounded outline does not cut the ribbon. The moved origin
        // stays in force, so the ribbon's offsets below count from the box's corner, not the
        // widget's.
        p.setClipping(false);
        p.save();
        const QSize ribbon = NewRibbon::sizeFor(this);
        // The ribbon sits 10 pixels below the top at the leading edge: x is 0 from left to right,
        // and the box width less the ribbon width from right to left.
        if (ctx::isRtl(this)) p.translate(box.width() - ribbon.width(), 10);
        else p.translate(0, 10);
        NewRibbon::paint(p, this, ribbon, ctx::isRtl(this), a);
        p.restore();
    }
    void enterEvent(QEnterEvent*) override {
        // An enter event on a card already marked as hovered is ignored, which saves drawing the
        // icon pixmap again for no change.
        if (!enabled() || hovered_) return;
        hovered_ = true;
        restyle();
    }
    void leaveEvent(QEvent*) override {
        if (!hovered_) return;
        hovered_ = false;
        restyle();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must be inside the card, so pressing and then dragging off it cancels the
        // tap.
        if (enabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) module_.onTap();
    }

private:
    LandingModule module_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* view_;
    KitGlyph* chevron_;
    // Read by restyle() for the icon size and by paintEvent() for the lift and the glow, so a
    // change must be followed by restyle(), which also asks for the repaint.
    bool hovered_ = false;
};

// The compact grid's tile: the icon at 44 and the title.
class CompactModuleTile : public QWidget {
public:
    CompactModuleTile(const LandingModule& module, QWidget* parent) : QWidget(parent), module_(module) {
        setObjectName(QStringLiteral("landingTile_") + module.id);
        setAttribute(Qt::WA_TransparentForMouseEvents, !module.onTap);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(8);
        column->addStretch(1);
        icon_ = new QLabel(this);
        icon_->setAlignment(Qt::AlignCenter);
        column->addWidget(icon_);
        title_ = label(module.title, this, "landingTileTitle");
        title_->setAlignment(Qt::AlignCenter);
        title_->setEnabled(bool(module.onTap));  // dimmed with the tile
        column->addWidget(title_);
        column->addStretch(1);
        // The tile has no hover state, so its whole styling lives in this callback. It reads
        // module_, the tile's own copy, and not the constructor's argument, which is a reference
        // that no longer holds when the callback runs later.
        ThemeFollower::install(this, [this] {
            const ColorScheme& s = ctx::colorScheme(this);
            const double a = module_.onTap ? 1.0 : 0.4;
            icon_->setPixmap(KitIcons::pixmap(this, module_.icon, 44, QColor::fromRgbF(s.primary.redF(), s.primary.greenF(),
                                                                                 s.primary.blueF(), a)));
            title_->setFont(ctx::font(this, TextRole::labelMedium, 600));
            title_->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.outline, a)));
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        QColor fill = s.surface;
        fill.setAlphaF(module_.onTap ? 1.0 : 0.4);
        p.setPen(QPen(s.outlineVariant, 1));
        p.setBrush(fill);
        // The half pixel inset centres the 1 pixel pen inside the widget; on the bare rectangle
        // half of the line would fall outside and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (module_.onTap && event->button() == Qt::LeftButton) module_.onTap();
    }

private:
    LandingModule module_;
    QLabel* icon_;
    QLabel* title_;
};

// Lays the cards out by the best-area rule whenever its size changes.
class ModuleGrid : public QWidget {
public:
    ModuleGrid(const std::vector<LandingModule>& modules, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("landingModuleGrid"));
        // The cards get no QLayout: resizeEvent() places them by hand, in the order of the
        // modules.
        for (const LandingModule& m : modules) cards_.push_back(new LandingModuleCard(m, this));
    }
    // Worked out from the present count and size at each call, so there is no stored layout that
    // could go stale.
    ModuleGridLayout layoutNow() const { return ModuleGridLayout::best(int(cards_.size()), width(), height()); }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Leaves before the layout rule is asked to arrange zero cards.
        if (cards_.empty()) return;
        const ModuleGridLayout g = layoutNow();
        // Half of the width left over goes on each side, which centres the grid.
        const double left = (width() - g.gridWidth()) / 2;
        // Division rounded up: 5 cards in 3 columns give (5 + 3 - 1) / 3 = 2 rows.
        const int rows = (int(cards_.size()) + g.columns - 1) / g.columns;
        // Centres the rows with the gaps between them, one gap fewer than rows. If they are taller
        // than the widget the difference is negative, and the limit of 0 keeps the first row in
        // view and lets the overflow go to the bottom.
        const double top = std::max(0.0, (height() - (rows * g.cardHeight + (rows - 1) * ModuleGridLayout::kGap)) / 2);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < int(cards_.size()); ++i) {
            // Cards fill row by row: with 3 columns, card 4 (the fifth) goes to row 1, column 1.
            const int row = i / g.columns, col = i % g.columns;
            double x = left + col * (g.cardWidth + ModuleGridLayout::kGap);
            // Mirrors the position so that the first card stands at the right: in a width of 1000,
            // a card 300 wide at x = 50 moves to 1000 - 50 - 300 = 650.
            if (rtl) x = width() - x - g.cardWidth;
            // Positions stay fractional up to this point and are rounded per card, so rounding
            // errors do not add up along a row.
            cards_[std::size_t(i)]->setGeometry(QRectF(x, top + row * (g.cardHeight + ModuleGridLayout::kGap), g.cardWidth,
                                                       g.cardHeight)
                                                    .toRect());
        }
    }

private:
    // Plain pointers in module order; the grid is the cards' Qt parent and deletes them.
    std::vector<QWidget*> cards_;
};

// The compact bar's background: the base colour shaded down in two steps under the orbit lines.
class CompactBlueGlassyBg : public QWidget {
public:
    explicit CompactBlueGlassyBg(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("compactBlueGlassyBg"));
        // Purely decorative, so clicks pass through it instead of being taken from the widgets it
        // lies behind.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const ColorScheme& s = ctx::colorScheme(this);
        // A light theme starts from the primary colour. A dark one starts from surfaceBright, or
        // from surface if the scheme leaves surfaceBright unset, which shows as an invalid colour.
        const QColor base = ctx::isDark(this) ? (s.surfaceBright.isValid() ? s.surfaceBright : s.surface) : s.primary;
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, base);
        // Both lower stops are shaded from the base, not from each other, so the bottom has 66 %
        // of the base's lightness.
        g.setColorAt(0.5, shade(base, 0.83));
        g.setColorAt(1, shade(base, 0.66));
        p.fillRect(rect(), g);
        p.setClipRect(rect());
        OrbitPatternPainter{0.09, true}.paint(p, size());
    }
};

// Builds the name block of the compact bar. White is fixed here rather than taken from the scheme,
// because the text stands on the shaded blue or dark background and not on a surface colour.
QWidget* compactIdentity(const landing_texts::Identity& id, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("compactHeaderIdentity"));
    // An explicit direction stays with the box if it is later moved under another parent; an
    // inherited one would follow the new parent.
    box->setLayoutDirection(parent->layoutDirection());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The names stand at the start of the row whatever script they are in.
    const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignVCenter |
                                (parent->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    auto* title = label(id.title, box, "compactIdentityTitle");
    // start already names the physical side, right for a right to left parent. Its AlignAbsolute
    // flag keeps Qt from mirroring that side a second time.
    title->setAlignment(start);
    title->setStyleSheet(QStringLiteral("color:white;"));
    title->setFont(ctx::font(parent, TextRole::titleMedium, 700));
    column->addWidget(title);
    // An empty subtitle leaves out the whole row with its icon, so isLocation matters only when
    // there is a subtitle: it picks the map pin over the person.
    if (!id.subtitle.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* icon = new QLabel(box);
        icon->setPixmap(KitIcons::pixmap(icon, id.isLocation ? QStringLiteral("map-pin") : QStringLiteral("user"), 14,
                                         QColor(255, 255, 255, 190)));
        row->addWidget(icon);
        auto* subtitle = label(id.subtitle, box, "compactIdentitySubtitle");
        subtitle->setAlignment(start);
        subtitle->setStyleSheet(QStringLiteral("color:rgba(255,255,255,0.75);"));
        subtitle->setFont(ctx::font(parent, TextRole::bodySmall));
        // The stretch gives the label the rest of the row, which keeps the icon next to the text
        // at the start.
        row->addWidget(subtitle, 1);
        column->addLayout(row);
    }
    return box;
}

// A round translucent button with a white icon.
class GlassButton : public QWidget {
public:
    GlassButton(const QString& icon, std::function<void()> onTap, const QString& tooltip, QWidget* parent, bool dot = false)
        : QWidget(parent), icon_(icon), onTap_(std::move(onTap)), dot_(dot) {
        // The paint code relies on this fixed size: the 20 pixel icon at offset 10 is centred only
        // in a 40 by 40 button.
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tooltip);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        KitIcons::paint(p, QRectF(10, 10, 20, 20), icon_, Qt::white);
        if (dot_) {
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(ctx::colors(this).success);
            // The status dot sits in the lower corner at the trailing side: x = 40 - 12 = 28 from
            // left to right, 2 from right to left. With its 10 pixel size it ends 2 pixels from
            // the edge, which leaves room for the outline.
            const double x = layoutDirection() == Qt::RightToLeft ? 2 : width() - 12;
            p.drawEllipse(QRectF(x, height() - 12, 10, 10));
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (onTap_) onTap_();
    }

private:
    QString icon_;
    std::function<void()> onTap_;
    bool dot_;
};

// A hub link: a label that runs its action on a click.
class HubLink : public QLabel {
public:
    HubLink(const QString& text, std::function<void()> onTap, QWidget* parent) : QLabel(text, parent), onTap_(std::move(onTap)) {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // As on the module cards, leaving the label before the release cancels the click. An empty
        // action is allowed and does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

// The wide body's panel. It paints a rounded surface with the glassy shapes and the corner grid on
// top; its child widgets, such as the greeting and the module grid, are drawn over that by Qt.
class MainCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(s.outlineVariant, 1));
        p.setBrush(s.surfaceContainerLow);
        p.drawRoundedRect(box, 24, 24);
        QPainterPath clip;
        clip.addRoundedRect(box, 24, 24);
        // Holds for both painters below, which fill a plain rectangle of the box's size and would
        // otherwise run over the rounded corners.
        p.setClipPath(clip);
        // The shapes shade the primary container (a dark tone in a dark theme), not the primary,
        // whose light tone in dark made a pale blob: the painter sets its own opacities.
        GlassyShapesPainter{s.primaryContainer.isValid() ? s.primaryContainer : s.primary, ctx::isRtl(this)}.paint(p, box.size());
        QColor tint = s.primary;
        tint.setAlphaF(0.08);
        TopCornerGridPainter{tint, ctx::isRtl(this)}.paint(p, box.size());
    }
};

}  // namespace

// Makes only the empty frame. The app bar and the body wait for showEvent(), because the page
// builder creates the screen without a parent, while the session scope, the chrome hooks and the
// router are looked up from this widget.
StoreModeLandingScreen::StoreModeLandingScreen(LandingScreenServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("storeModeLandingScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frame_ = new AppPageFrame(this);
    frame_->setObjectName(QStringLiteral("landingFrame"));
    outer->addWidget(frame_);
}

void StoreModeLandingScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the screen appears again. Without this guard the connections
    // and the theme follower would be added once more, and one change would rebuild the screen
    // several times.
    if (built_) return;
    built_ = true;
    // May be null, when there is no scope; isLoading() then answers false and the session
    // connections are left out.
    session_ = AppSessionScope::maybeOf(this);
    if (session_) {
        connect(session_, &AppSessionScope::snapshotChanged, this, &StoreModeLandingScreen::rebuild);
        // The start and the end of a permission sync both matter, since isLoading() decides
        // between the skeleton and the modules.
        connect(session_, &AppSessionScope::permissionsSyncingChanged, this, &StoreModeLandingScreen::rebuild);
    }
    if (ChromeHooks* hooks = ChromeHooks::maybeOf(this))
        connect(hooks, &ChromeHooks::snapshotChanged, this, &StoreModeLandingScreen::rebuild);
    // Installed last, so that a rebuild started from here already finds session_ set.
    ThemeFollower::install(this, [this] { rebuild(); });
}

void StoreModeLandingScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only crossing the border between wide and compact needs new widgets; within one form the
    // layouts adapt by themselves. built_ is tested first because wide_ has no meaningful value
    // before the first rebuild.
    if (built_ && ctx::isWide(this) != wide_) rebuild();
}

// Callers must allow for null, which here means that there is no session to show.
AppSessionSnapshotPtr StoreModeLandingScreen::snapshot() const { return chrome::snapshotOf(this); }

// True only while permissions are syncing and there is nothing to show yet: no snapshot, no active
// tenant, or a tenant without solutions. A refresh for a tenant that already has solutions returns
// false, so the modules stay in view instead of giving way to the skeleton.
bool StoreModeLandingScreen::isLoading() const {
    if (!session_ || !session_->permissionsSyncing()) return false;
    const AppSessionSnapshotPtr s = snapshot();
    return !s || !s->activeTenant || s->activeTenant->solutions.isEmpty();
}

// Makes the full list anew at each call, so the titles follow the current language. The order of
// the entries is the order on the screen. An entry's fields are id, title, icon, tap action,
// device modes and permission gate; an empty action gives a dimmed, inert module.
std::vector<LandingModule> StoreModeLandingScreen::modules() const {
    const bool ar = ctx::isAr(this);
    // The Arabic literals are plain char strings, so they must be decoded as UTF-8.
    auto t = [ar](const char* en, const char* arabic) { return QString::fromUtf8(ar ? arabic : en); };
    QPointer<const StoreModeLandingScreen> self(this);
    // Returns a tap handler for the route. It holds the guarded pointer instead of this, so it can
    // sit in a card and be called after the screen is gone.
    auto goTo = [self](AppRoute route) {
        return [self, route] {
            // The cast is needed because modules() is const and so self points to a const screen,
            // while go() is not const.
            if (self) const_cast<StoreModeLandingScreen*>(self.data())->go(route);
        };
    };
    // Together with the store entries this splits the list in two: in store mode only orders and
    // pos can appear, in the two personal modes only delivery, inventory and tasks.
    const std::set<DeviceMode> personal{DeviceMode::personal, DeviceMode::locationPersonal};
    // Copied so that the tasks handler owns the function and need not reach into the screen for
    // it.
    std::function<void()> resetTasks = services_.resetTasks;
    return {
        {"delivery", t("Order Delivery", "توصيل الطلبات"), QStringLiteral("truck-delivery"), goTo(AppRoute::ordersDelivery),
         personal, [](const AppSessionSnapshot& s) { return s.canAccessOrderDelivery(); }},
        {"orders", t("Orders", "الطلبات"), QStringLiteral("shopping-bag"), goTo(AppRoute::orders), {DeviceMode::store},
         [](const AppSessionSnapshot& s) { return s.canAccessOrdersManagement(); }},
        {"pos", t("Point of Sale", "نقطة البيع"), QStringLiteral("cash"), {}, {DeviceMode::store},
         [](const AppSessionSnapshot& s) { return s.canAccessPos(); }},
        {"inventory", t("Inventory", "المخزون"), QStringLiteral("box"), goTo(AppRoute::inventory), personal,
         [](const AppSessionSnapshot& s) { return s.canAccessInventoryTab(); }},
        {"tasks", t("Tasks", "المهام"), QStringLiteral("checklist"),
         [self, resetTasks] {
             // Must come before go(): otherwise the tasks page could open on the state that is
             // about to be cleared. It is skipped if no reset was given.
             if (resetTasks) resetTasks();
             if (self) const_cast<StoreModeLandingScreen*>(self.data())->go(AppRoute::tasksLanding);
         },
         personal, [](const AppSessionSnapshot& s) { return s.canAccessTasks(); }},
    };
}

std::vector<LandingModule> StoreModeLandingScreen::visibleModules() const {
    // Kept in a local so that the snapshot behind s.get() lives through the loop. A null one makes
    // isAvailable() false for each module, and the result is empty.
    const AppSessionSnapshotPtr s = snapshot();
    std::vector<LandingModule> visible;
    // The loop keeps the returned temporary list alive until it ends, so its entries may be moved
    // out instead of copied.
    for (LandingModule& m : modules())
        if (m.isAvailable(s.get())) visible.push_back(std::move(m));
    return visible;
}

// The links follow the route metadata: a route added with landing as its parent gets a hub link
// without a change here.
std::vector<AppRoute> StoreModeLandingScreen::hubRoutes() {
    std::vector<AppRoute> routes;
    for (AppRoute r : AppRouteNavigation::all())
        if (AppRouteNavigation::meta(r).parent == AppRoute::landing) routes.push_back(r);
    return routes;
}

QString StoreModeLandingScreen::hubLabel(AppRoute route, bool ar) {
    auto t = [ar](const char* en, const char* arabic) { return QString::fromUtf8(ar ? arabic : en); };
    switch (route) {
        case AppRoute::attendance: return t("Attendance", "الحضور");
        case AppRoute::orders: return t("Orders", "الطلبات");
        case AppRoute::inventory: return t("Inventory", "المخزون");
        case AppRoute::layoutShowcase: return t("Layout showcase", "عرض التخطيطات");
        case AppRoute::posLanding: return t("Point of Sale", "نقطة البيع");
        case AppRoute::tasksLanding: return t("Tasks", "المهام");
        case AppRoute::ordersDelivery: return t("Order Delivery", "توصيل الطلبات");
        case AppRoute::designSystem: return t("Design system", "نظام التصميم");
        // A new child route shows the router's own description until it is given a pair of labels
        // above.
        default: return AppRouteNavigation::describe(route);
    }
}

void StoreModeLandingScreen::go(AppRoute route) {
    // Without a router around the screen the tap has no effect.
    if (AppRouter* router = AppRouter::maybeOf(this)) router->go(route);
}

// Replaces the app bar, the drawer and the body as a whole rather than updating them, so a change
// of snapshot, language, theme or width takes this one path. What the builders below read must
// therefore be current before they are called.
void StoreModeLandingScreen::rebuild() {
    // Set first: the choice of drawer and body below and the number of links per row in buildHub()
    // depend on it, and resizeEvent() compares against it.
    wide_ = ctx::isWide(this);
    const bool ar = ctx::isAr(this);
    const landing_texts::Identity id = landing_texts::identity(snapshot().get(), ar);
    AdaptiveAppBar::Options bar;
    bar.showBack = false;
    bar.centerTitle = false;
    bar.compactHeight = 150;
    bar.showNotifications = true;
    QPointer<StoreModeLandingScreen> self(this);
    // The compact parts are given as functions that make a new widget at each call, so no widget
    // is created here that the bar might not use.
    bar.compactBackground = [] { return new CompactBlueGlassyBg; };
    bar.compactLeading = [self] {
        auto* avatar = new GlassButton(QStringLiteral("user"), [self] {
            // Only the compact form is given a drawer, so its presence is checked at the moment of
            // the tap.
            if (self && self->frame_->hasEndDrawer()) self->frame_->openEndDrawer();
        }, QString(), nullptr, true);
        avatar->setObjectName(QStringLiteral("compactProfileAvatar"));
        return static_cast<QWidget*>(avatar);
    };
    // The identity is captured by value, so the title shows the names of this rebuild. If the
    // screen is already gone, a blank widget stands in, because the builder must return one.
    bar.compactTitleWidget = [self, id] { return self ? compactIdentity(id, self) : new QWidget; };
    bar.compactActions = [self, ar] {
        auto* language = new GlassButton(QStringLiteral("language"), [self, ar] {
            // The button offers the other language: in Arabic it reads EN and sets en, otherwise
            // it reads AR and sets ar.
            if (self) chrome::call(self, &ChromeHooks::setLocale, QLocale(ar ? QStringLiteral("en") : QStringLiteral("ar")));
        }, ar ? QStringLiteral("EN") : QStringLiteral("AR"), nullptr);
        language->setObjectName(QStringLiteral("compactGlassLanguageButton"));
        return std::vector<QWidget*>{language};
    };
    // deleteLater, not delete: a rebuild may be set off by a tap inside the old bar or body, and
    // the widget whose handler is still running must survive until control is back in the event
    // loop.
    if (QWidget* old = frame_->appBar()) old->deleteLater();
    if (QWidget* old = frame_->body()) old->deleteLater();
    frame_->setAppBar(AdaptiveAppBar::of(this, id.title, bar));
    QWidget* drawer = nullptr;
    // The compact bar's avatar opens this drawer; in the wide form the frame is handed null
    // instead.
    if (!wide_) drawer = WideAppBar::buildAppCompactSettingsDrawer(this);
    frame_->setEndDrawer(drawer);
    frame_->setBody(wide_ ? buildWideBody() : buildCompactBody());
}

// Returns one of four widgets without a parent; the layout that the caller adds it to takes it
// over.
QWidget* StoreModeLandingScreen::buildModules(bool compact) {
    const std::vector<LandingModule> visible = visibleModules();
    const bool ar = ctx::isAr(this);
    const ColorScheme& s = ctx::colorScheme(this);
    // Tested before the empty case, because a running first sync also has no visible modules, and
    // the user would otherwise be told that the account has no access.
    if (isLoading()) {
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("landingSkeleton"));
        auto* row = new QHBoxLayout(holder);
        row->setSpacing(compact ? 12 : 20);
        row->addStretch(1);
        // Three placeholder cards, a circle for the icon and a line for the title, roughly in the
        // shape of the real card or tile.
        for (int i = 0; i < 3; ++i) {
            auto* card = new QWidget(holder);
            card->setObjectName(QStringLiteral("landingSkeletonCard"));
            if (compact) card->setFixedSize(96, 74);
            else card->setFixedSize(280, 200);
            auto* column = new QVBoxLayout(card);
            column->addStretch(1);
            column->addWidget(AppSkeleton::circle(compact ? 28 : 56), 0, Qt::AlignHCenter);
            column->addWidget(AppSkeleton::line(compact ? 50 : 120, 12), 0, Qt::AlignHCenter);
            column->addStretch(1);
            row->addWidget(card);
        }
        row->addStretch(1);
        return AppSkeleton::wrap(holder);
    }
    if (visible.empty()) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("landingNoModules"));
        // The screen width less 64, held between 240 and 420: a width of 1000 gives 420, 400 gives
        // 336, and 280 gives 240 because 216 is too narrow.
        const int boxWidth = std::min(420, std::max(240, width() - 64));
        box->setFixedWidth(boxWidth);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(width() < 640 ? 16 : 0, 8, width() < 640 ? 16 : 0, 8);
        column->setSpacing(8);
        auto* icon = new QLabel(box);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(KitIcons::pixmap(icon, QStringLiteral("apps"), 40, s.primary));
        column->addWidget(icon);
        auto* title = label(ar ? QStringLiteral("لا توجد وحدات متاحة") : QStringLiteral("No modules available"), box,
                            "landingNoModulesTitle");
        title->setAlignment(Qt::AlignCenter);
        title->setFont(ctx::font(this, TextRole::titleMedium, 700));
        title->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurface)));
        column->addWidget(title);
        auto* text = label(ar ? QStringLiteral("لا يملك حسابك صلاحية الوصول إلى أي وحدة حتى الآن، يرجى التواصل مع مسؤول النظام.")
                              : QStringLiteral("Your account doesn't have access to any module yet. Please contact your "
                                               "administrator."),
                           box, "landingNoModulesText");
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(ctx::font(this, TextRole::bodySmall));
        text->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurfaceVariant)));
        // The height of a wrapped label depends on its width, so enough of it is reserved here to
        // keep the last line from being cut. 32 stands for the two side margins of 16; on screens
        // from 640 up these are 0, and the text then needs no more than this. The font must be set
        // before the text is measured.
        text->setMinimumHeight(text->heightForWidth(boxWidth - 32) + 6);
        column->addWidget(text);
        // The outer widget can take the full space it is given while the box of fixed width stays
        // centred at its top.
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("landingNoModulesHolder"));
        auto* row = new QHBoxLayout(holder);
        row->addWidget(box, 0, Qt::AlignTop | Qt::AlignHCenter);
        return holder;
    }
    if (!compact) return new ModuleGrid(visible, nullptr);
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("landingTiles"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(20);
    // An estimate that serves only the tile height; the real width comes from the column stretch
    // below. 32 is the grid's two margins and 24 its two gaps: a screen width of 400 gives (400 -
    // 32 - 24) / 3 = 114, and a height of int(114 / 1.3) = 87.
    const int tileWidth = std::max(80, (width() - 32 - 24) / 3);
    for (int i = 0; i < int(visible.size()); ++i) {
        auto* tile = new CompactModuleTile(visible[std::size_t(i)], grid);
        tile->setFixedHeight(int(tileWidth / 1.3));
        layout->addWidget(tile, i / 3, i % 3);
    }
    // Equal stretch on all three columns keeps a tile at a third of the row even when there are
    // only one or two.
    for (int c = 0; c < 3; ++c) layout->setColumnStretch(c, 1);
    return grid;
}

// Lists the child routes of landing as small links and adds the admin entry for sessions that may
// see it. Both layouts use it below their modules.
QWidget* StoreModeLandingScreen::buildHub() {
    const bool ar = ctx::isAr(this);
    const ColorScheme& s = ctx::colorScheme(this);
    auto* hub = new QWidget;
    hub->setObjectName(QStringLiteral("landingHub"));
    auto* column = new QVBoxLayout(hub);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = label(ar ? QStringLiteral("كل الشاشات") : QStringLiteral("All screens"), hub, "landingHubTitle");
    title->setFont(ctx::font(this, TextRole::labelLarge, 700));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurfaceVariant)));
    column->addWidget(title);
    auto* links = new QWidget(hub);
    links->setObjectName(QStringLiteral("landingHubLinks"));
    auto* grid = new QGridLayout(links);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const int perRow = wide_ ? 5 : 3;
    int i = 0;
    // Puts one link into the next free cell and moves i on. It captures the locals by reference,
    // which is fine as it is called only inside this method; the tap handlers, which live longer,
    // are passed in with captures of their own.
    auto add = [&](const QString& text, const QString& name, std::function<void()> onTap) {
        auto* link = new HubLink(text, std::move(onTap), links);
        link->setObjectName(name);
        link->setFont(ctx::font(this, TextRole::labelMedium, 600));
        link->setMinimumHeight(34);
        link->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border:1px solid %3;border-radius:10px;padding:0 10px;}")
                                .arg(rgba(s.primary), rgba(s.primary, 0.08), rgba(s.primary, 0.25)));
        // The seventh link has i = 6: row 1, column 1 with five per row, row 2, column 0 with
        // three.
        grid->addWidget(link, i / perRow, i % perRow);
        ++i;
    };
    for (AppRoute route : hubRoutes()) {
        QPointer<StoreModeLandingScreen> self(this);
        add(hubLabel(route, ar), QStringLiteral("landingHub_") + QString::fromLatin1(AppRouteNavigation::meta(route).segment),
            [self, route] {
                if (self) self->go(route);
            });
    }
    const AppSessionSnapshotPtr snap = snapshot();
    // No snapshot means no admin link. When present it comes after the routes, since it goes on
    // with the same index.
    if (snap && snap->canSeeAdminEntry()) {
        QPointer<StoreModeLandingScreen> self(this);
        add(ar ? QStringLiteral("إعدادات المسؤول") : QStringLiteral("Admin settings"), QStringLiteral("landingHubAdmin"), [self] {
            if (!self) return;
            chrome::call(self, &ChromeHooks::updateVersion);
            chrome::call(self, &ChromeHooks::openAdminPanel, self.data());
        });
    }
    column->addWidget(links);
    return hub;
}

QWidget* StoreModeLandingScreen::buildWideBody() {
    const bool ar = ctx::isAr(this);
    const ColorScheme& s = ctx::colorScheme(this);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("landingWideBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(25, 20, 25, 0);
    column->setSpacing(0);
    auto* card = new MainCard(body);
    card->setObjectName(QStringLiteral("landingMainCard"));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(28, 24, 28, 20);
    inner->setSpacing(10);
    // Without a clock the hour is taken as 9, which gives the morning greeting.
    const int hour = services_.clock ? services_.clock->now().toLocalTime().time().hour() : 9;
    auto* pill = label(landing_texts::greeting(hour, ar) + QStringLiteral("👋"), card, "landingGreeting");
    pill->setFont(ctx::font(this, TextRole::labelLarge, 600));
    pill->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:14px;padding:4px 14px;}")
                            .arg(rgba(s.primary), rgba(s.primary, 0.10)));
    inner->addWidget(pill, 0, Qt::AlignHCenter);
    auto* welcome = new QLabel(card);
    welcome->setObjectName(QStringLiteral("landingWelcome"));
    // Rich text is needed here for two colours in one line. That is why the texts put into it are
    // HTML escaped: a tenant name with < or & then appears as written instead of being read as
    // markup.
    welcome->setTextFormat(Qt::RichText);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setFont(ctx::font(this, TextRole::headlineSmall, 700));
    // The four values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a tenant name containing something like %1 could be taken for a marker.
    welcome->setText(QStringLiteral("<span style='color:%1'>%2 </span><span style='color:%3'>%4….</span>")
                         .arg(rgba(s.onSurface), (ar ? QStringLiteral("مرحبًا بك في") : QStringLiteral("Welcome to")).toHtmlEscaped(),
                              rgba(s.primary), landing_texts::tenantName(snapshot().get(), ar).toHtmlEscaped()));
    inner->addWidget(welcome);
    auto* select = label(ar ? QStringLiteral("اختر وحدة للبدء.") : QStringLiteral("Select a module to get started."), card,
                         "landingSelectModule");
    select->setAlignment(Qt::AlignCenter);
    select->setFont(ctx::font(this, TextRole::bodyMedium));
    select->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurfaceVariant)));
    inner->addWidget(select);
    // The stretch hands the modules the height left over by the texts and the hub, and ModuleGrid
    // chooses its card size from that space.
    inner->addWidget(buildModules(false), 1);
    inner->addWidget(buildHub());
    column->addWidget(card, 1);
    QPointer<StoreModeLandingScreen> self(this);
    // Copied for the footer's callback, which then does not depend on the screen being alive.
    std::function<void()> refresh = services_.refreshPermissions;
    auto* footer = new AppWideFooter([refresh] { if (refresh) refresh(); },
                                     [self] {
                                         if (self) chrome::call(self, &ChromeHooks::showChatModal, self.data());
                                     },
                                     QString(), body);
    footer->setObjectName(QStringLiteral("landingFooter"));
    column->addWidget(footer);
    return body;
}

// Stacks the heading, the module tiles and the hub in one column inside a scroll area, and returns
// the scroll area rather than the column, as the content can be taller than the screen.
QWidget* StoreModeLandingScreen::buildCompactBody() {
    const bool ar = ctx::isAr(this);
    const ColorScheme& s = ctx::colorScheme(this);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("landingCompactContent"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* bar = new QWidget(body);
    bar->setObjectName(QStringLiteral("landingHubBar"));
    bar->setFixedSize(5, 22);
    bar->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(rgba(s.primary)));
    header->addWidget(bar);
    auto* title = label(ar ? QStringLiteral("مركز العمليات") : QStringLiteral("Operations Hub"), body, "landingOperationsHub");
    title->setFont(ctx::font(this, TextRole::titleMedium, 700));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurface)));
    header->addWidget(title, 1);
    column->addLayout(header);
    column->addWidget(buildModules(true));
    column->addWidget(buildHub());
    // Takes up spare height, so that short content stays at the top instead of being spread out.
    column->addStretch(1);
    auto* scroll = seeThroughScrollArea(body);
    scroll->setObjectName(QStringLiteral("landingCompactBody"));
    // The id selectors limit the transparent background to the scroll area and its content widget;
    // a rule without them would also reach the children. They must match the two object names set
    // in this method.
    scroll->setStyleSheet(QStringLiteral("#landingCompactBody,#landingCompactContent{background:transparent;}"));
    return scroll;
}
