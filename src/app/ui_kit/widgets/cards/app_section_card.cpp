/*
 * Builds a card from a header, a divider and a body, and paints its frame and shadow. The body
 * lives in one holder that is kept for the card's life, while rebuild() discards and recreates the
 * header and divider around it. toggle(), the first and later shows, and a window resize that
 * changes the header's form all end in rebuild(), which reads expanded_ and compactHeader(). The
 * column's margins are shared state: rebuild() sets them and frameRect() derives the painted frame
 * from them.
 */
#include "ui_kit/widgets/cards/app_section_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/cards/kit_tap_area.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {
// Dynamic property that carries the scope's flag on the owner widget, so no separate scope object
// has to be kept.
constexpr char kCollapseProperty[] = "_sectionCollapsed";

// An icon centred in a fixed square, on a filled circle when a fill is given. The name is a
// callback asked at each paint, so the arrow follows the fold state. Mouse events pass through it,
// so a tap on the icon reaches the tap area underneath.
class Glyph : public QWidget {
public:
    Glyph(std::function<QString()> name, double size, ThemeColor color, double box = 0, ThemeColor fill = {})
        : name_(std::move(name)), size_(size), color_(std::move(color)), fill_(std::move(fill)) {
        const int side = int(box > 0 ? box : size);
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (fill_) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill_(this));
            p.drawEllipse(rect());
        }
        KitIcons::paint(p, QRectF((width() - size_) / 2, (height() - size_) / 2, size_, size_), name_(), color_(this));
    }

private:
    std::function<QString()> name_;
    double size_;
    ThemeColor color_;
    ThemeColor fill_;
};
}  // namespace

void AppSectionCollapseScope::provide(QWidget* owner, bool collapsed) { owner->setProperty(kCollapseProperty, collapsed); }

std::optional<bool> AppSectionCollapseScope::collapsedOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // An unset property reads as an invalid QVariant, which tells "no scope here" from a scope
        // that says false. The search begins at the widget itself and the first flag found wins,
        // so an inner scope overrides an outer one.
        const QVariant value = w->property(kCollapseProperty);
        if (value.isValid()) return value.toBool();
    }
    return std::nullopt;
}

TitleWithBadge::TitleWithBadge(const QString& title, std::optional<int> count, std::optional<QColor> badgeActiveColor,
                               std::optional<QColor> badgeActiveBgColor, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sectionTitle"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    title_ = new KitText(title, TextRole::bodySmall);
    title_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });  // 3:1 and more on the card
    row->addWidget(title_, 0);
    // Tests whether a count was given, not its value: a count of 0 still creates the badge, and
    // only a missing one leaves badge() null.
    if (count) {
        row->addSpacing(8);
        badge_ = new AppCountBadge(*count, true, AppCountBadge::Colors{badgeActiveColor, badgeActiveBgColor, {}, {}});
        row->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
}

AppSectionCard::AppSectionCard(QWidget* child, Options options, QWidget* parent)
    : QWidget(parent), options_(options), child_(child) {
    setObjectName(QStringLiteral("appSectionCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    column_ = new QVBoxLayout(this);
    column_->setSpacing(0);
    // Created once and without a parent; rebuild() puts it into the column, which adopts it. Later
    // rebuilds keep this holder, so the child and its state survive folding.
    bodyHolder_ = new QWidget;
    auto* bodyLayout = new QVBoxLayout(bodyHolder_);
    bodyLayout->setContentsMargins(options_.bodyPadding.toMargins());
    bodyLayout->setSpacing(0);
    if (child_) bodyLayout->addWidget(child_);
    body_ = bodyHolder_;
    rebuild();
}

AppSectionCard* AppSectionCard::titled(QWidget* child, const QString& title, TitledOptions options, QWidget* parent) {
    Options o;
    o.headerStart = new TitleWithBadge(title, options.count, options.badgeActiveColor, options.badgeActiveBgColor);
    o.headerTrailing = options.trailing;
    o.collapsible = options.collapsible;
    o.showHeaderDivider = options.showHeaderDivider;
    o.bodyPadding = options.bodyPadding;
    o.tinted = options.tinted;
    o.isModal = options.isModal;
    return new AppSectionCard(child, o, parent);
}

AppSectionCard* AppSectionCard::titled(QWidget* child, const QString& title) {
    return titled(child, title, TitledOptions{}, nullptr);
}

bool AppSectionCard::compactHeader() const { return options_.collapsible && !ctx::isWide(this) && !options_.isModal; }

// Modal cards are framed at any width and untinted ones outside modals at none. For a tinted card
// outside a modal both branches come to the same thing, framed just when wide, because
// compactHeader() is then the opposite of wide for a collapsible card.
bool AppSectionCard::isFramed() const {
    if (options_.isModal) return true;
    if (!options_.tinted) return false;
    return options_.collapsible ? !compactHeader() : ctx::isWide(this);
}

void AppSectionCard::toggle() {
    if (!options_.collapsible || !hasHeader()) return;
    // isExpanded() reads an unset state as open, so a first toggle folds the card. It also sets
    // expanded_, after which showEvent no longer asks the scope.
    expanded_ = !isExpanded();
    rebuild();
}

// Recreates everything except the body holder and the two header views handed in through the
// options. It can be run at any time, and it is the place where expanded_ and the width take
// effect on the layout.
void AppSectionCard::rebuild() {
    const bool compact = compactHeader();
    // A card without a header has nothing to tap, so its body stays open whatever the state says.
    const bool expanded = isExpanded() || !hasHeader();
    // Take the header views out of the old header before it goes.
    if (options_.headerStart) options_.headerStart->setParent(nullptr);
    if (options_.headerTrailing) options_.headerTrailing->setParent(nullptr);
    while (QLayoutItem* item = column_->takeAt(0)) {
        // The header may be the tap area whose callback is running toggle() right now, so it is
        // deleted later rather than at once. Its child widgets would go with it, which is why the
        // header views were detached above. The layout item is no widget and belongs to the caller
        // after takeAt(), so it is deleted here.
        if (QWidget* w = item->widget(); w && w != bodyHolder_) w->deleteLater();
        delete item;
    }
    header_ = nullptr;
    divider_ = nullptr;
    const double m = isFramed() ? 7 : 0;
    // The narrow shadow reaches 3.9 below the frame, and the 4 extra at the bottom make room for
    // it. A framed modal on a narrow window gets 7, 7, 7, 11; an unframed narrow card gets 0, 0,
    // 0, 4.
    column_->setContentsMargins(int(m), int(m), int(m), int(m + (ctx::isWide(this) ? 0 : 4)));
    if (hasHeader()) {
        if (!options_.collapsible) {
            header_ = new QWidget;
            auto* row = new QHBoxLayout(header_);
            row->setContentsMargins(20, 14, 20, 14);
            row->setSpacing(0);
            row->addWidget(options_.headerStart, 1);
            if (options_.headerTrailing) row->addWidget(options_.headerTrailing);
        } else if (compact) {
            // In the compact form the whole row is the tap area, trailing view included.
            header_ = new KitTapArea([this] { toggle(); });
            auto* row = new QHBoxLayout(header_);
            row->setContentsMargins(16, 14, 16, 14);
            row->setSpacing(0);
            row->addWidget(options_.headerStart, 1);
            if (options_.headerTrailing) {
                row->addWidget(options_.headerTrailing);
                row->addSpacing(8);
            }
            row->addWidget(new Glyph([this] { return isExpanded() ? QStringLiteral("arrow-up") : QStringLiteral("arrow-down"); },
                                     18, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, 30,
                                     [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).primary, 0.1); }));
        } else {
            header_ = new QWidget;
            auto* row = new QHBoxLayout(header_);
            row->setContentsMargins(20, 14, 20, 14);
            row->setSpacing(0);
            // Here only the start part toggles. The trailing view is a sibling outside the tap
            // area, so its own clicks do not fold the card; the stretch at the end makes the empty
            // space up to it tappable.
            auto* start = new KitTapArea([this] { toggle(); });
            start->setObjectName(QStringLiteral("sectionToggle"));
            auto* startRow = new QHBoxLayout(start);
            startRow->setContentsMargins(0, 0, 0, 0);
            startRow->setSpacing(0);
            startRow->addWidget(options_.headerStart);
            startRow->addSpacing(6);
            startRow->addWidget(new Glyph([this] { return isExpanded() ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"); },
                                          17, [](const QWidget* w) { return ctx::colorScheme(w).outline; }));
            startRow->addStretch(1);
            row->addWidget(start, 1);
            if (options_.headerTrailing) row->addWidget(options_.headerTrailing);
        }
        header_->setObjectName(QStringLiteral("sectionHeader"));
        column_->addWidget(header_);
        if (expanded && options_.showHeaderDivider) {
            const double indent = compact ? 16 : 20;
            AppDivider::Options d;
            d.thickness = 1;
            d.color = [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).outlineVariant, 0.2); };
            d.indent = indent;
            d.endIndent = indent;
            divider_ = new AppDivider(d);
            column_->addWidget(divider_);
        }
        if (expanded && options_.collapsible) column_->addSpacing(10);
    }
    // Qt hides a widget when its parent changes, so the views must be shown again. This has to
    // wait until they sit in the new header: shown while parentless, they would open as windows of
    // their own.
    if (header_) {
        if (options_.headerStart) options_.headerStart->show();
        if (options_.headerTrailing) options_.headerTrailing->show();
    }
    column_->addWidget(bodyHolder_);
    bodyHolder_->setVisible(expanded);
    // Remembered so that eventFilter can tell when the header on screen no longer matches the
    // width.
    builtCompact_ = compact;
    update();
}

// Takes the frame from the layout margins, so the painted card stays around the laid-out content
// when rebuild() changes them.
QRectF AppSectionCard::frameRect() const {
    const QMargins m = column_->contentsMargins();
    return QRectF(rect()).adjusted(m.left(), m.top(), -m.right(), -m.bottom());
}

void AppSectionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const bool wide = ctx::isWide(this);
    // Painted back to front: the tinted plate over the full rect, then the shadow, then the card
    // itself, which covers the middle of both.
    if (isFramed()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(s.outlineVariant, 0.09));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    const QRectF frame = frameRect();
    p.setPen(Qt::NoPen);
    if (wide) {
        p.setBrush(QColor(0x0F, 0x17, 0x2A, 0x0A));
        p.drawRoundedRect(frame.translated(0, 1), 12, 12);
        p.setBrush(QColor(0x0F, 0x17, 0x2A, 0x05));
        // Grown by 1 on each side, so the radius grows from 12 to 13 to keep the corners
        // concentric.
        p.drawRoundedRect(frame.adjusted(-1, -1, 1, 1), 13, 13);
    } else {
        const QColor shadow = s.shadow.isValid() ? s.shadow : QColor(Qt::black);
        // Three faint copies, shifted down by 1.3, 2.6 and 3.9, overlap into a shadow that is
        // strongest near the card.
        for (int i = 1; i <= 3; ++i) {
            p.setBrush(withAlpha(shadow, 0.04 / 2));
            p.drawRoundedRect(frame.translated(0, i * 1.3), 12, 12);
        }
    }
    const QColor fill = ctx::isDark(this) ? (s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface)
                                                : QColor(Qt::white);
    const QColor border = wide ? (s.surfaceContainerLowest.isValid() ? s.surfaceContainerLowest : s.surface) : s.outline;
    p.setBrush(fill);
    p.setPen(QPen(border, 0.1));
    p.drawRoundedRect(frame, 12, 12);
}

void AppSectionCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Tests whether a state was chosen yet, not whether it is folded. The scope is read here
    // because the card may get its ancestors only after construction; later shows keep the state
    // the user left.
    if (!expanded_) {
        const std::optional<bool> collapsed = AppSectionCollapseScope::collapsedOf(this);
        expanded_ = collapsed ? !*collapsed : true;
    }
    // The card may be shown in another window than before, so the filter moves along. The QPointer
    // turns null if the old window is gone, and a card that is itself the window installs no
    // filter.
    if (QWidget* w = window(); w != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        if (w && w != this) w->installEventFilter(this);
    }
    rebuild();
}

// Rebuilds only when the resize flips the header between its compact and full forms, so an
// ordinary drag does not recreate the header at each step; other resizes just repaint. The base
// result is returned so that the window still handles its own resize.
bool AppSectionCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize && builtCompact_ &&
        *builtCompact_ != compactHeader())
        rebuild();
    else if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        update();
    return QWidget::eventFilter(watched, event);
}
