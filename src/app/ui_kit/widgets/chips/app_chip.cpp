/*
 * Draws a pill with an optional mark and a label, measured and painted from one set of options.
 * The colours are callbacks that receive the widget and are called when needed, so a chip can
 * follow a theme change without being rebuilt. The status, filter and removable chips mostly
 * differ in the options they hand to the base constructor; the removable one also places a small
 * child button in padding reserved for it. Size hints and painting repeat the same sums for
 * padding, mark and gap, so a change to one must be made in the other.
 */
#include "ui_kit/widgets/chips/app_chip.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"

namespace {
constexpr double kIconSize = 14, kDotSize = 6, kGap = 4;
}

AppChip::AppChip(const QString& label, Options options, QWidget* parent)
    : QWidget(parent), label_(label), options_(std::move(options)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (options_.onTap) setCursor(Qt::PointingHandCursor);
}

// Replaces the whole set, so a caller changing one field starts from a copy of options(). The
// cursor, the size and the pixels can each depend on the new values, hence the three refreshes.
void AppChip::setOptions(Options options) {
    options_ = std::move(options);
    setCursor(options_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
    update();
}

void AppChip::setLabel(const QString& label) {
    label_ = label;
    updateGeometry();
    update();
}

QColor AppChip::backgroundColor() const {
    return options_.background ? options_.background(this) : ctx::colorScheme(this).surface;
}

QColor AppChip::borderColor() const {
    return options_.borderColor ? options_.borderColor(this) : withAlpha(ctx::colorScheme(this).outline, 0.2);
}

QColor AppChip::foregroundColor() const {
    return options_.foreground ? options_.foreground(this) : ctx::colorScheme(this).onSurface;
}

// A glyph takes precedence over a dot, as in sizeHint() and paintEvent(), so no colour is reported
// for a dot that is not drawn.
std::optional<QColor> AppChip::leadingDotColor() const {
    if (!options_.leadingIcon.isEmpty() || !options_.leadingDot) return std::nullopt;
    return options_.leadingDot(this);
}

QFont AppChip::labelFont() const { return ctx::font(this, options_.textRole, options_.weight); }

// With the default 8 x 4 padding, a glyph and a label 40 wide, the width is 16 + 40 + 14 + 4 = 74,
// plus 1 spare pixel, giving 75. A dot would add 10 instead of 18. The height follows the taller
// of text and glyph.
QSize AppChip::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    const QMarginsF pad = padding();
    double w = pad.left() + pad.right() + fm.horizontalAdvance(label_);
    if (!options_.leadingIcon.isEmpty()) w += kIconSize + kGap;
    else if (options_.leadingDot) w += kDotSize + kGap;
    const double h = pad.top() + pad.bottom() + std::max(fm.height(), options_.leadingIcon.isEmpty() ? 0.0 : kIconSize);
    return QSize(int(std::ceil(w)) + 1, int(std::ceil(h)));
}

// Lets a layout squeeze the chip down to its padding plus 24 px, where the label is elided. With
// the default padding that is 40 wide; a chip whose hint is already narrower keeps its hint.
QSize AppChip::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const QMarginsF pad = padding();
    return QSize(std::min(hint.width(), int(pad.left() + pad.right() + 24)), hint.height());
}

void AppChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 0.6 pen lies outside the path, so the 0.3 inset keeps the border within the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3);
    const double radius = std::min(this->radius(), r.height() / 2);
    p.setPen(QPen(borderColor(), 0.6));
    p.setBrush(backgroundColor());
    p.drawRoundedRect(r, radius, radius);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QMarginsF pad = padding();
    // The padding is given for left-to-right, so its sides swap here. The 28 px that a removable
    // chip reserves on the right moves to the left, under its button.
    if (rtl) pad = QMarginsF(pad.right(), pad.top(), pad.left(), pad.bottom());
    const QRectF inner = QRectF(rect()).marginsRemoved(pad);
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const bool hasIcon = !options_.leadingIcon.isEmpty();
    const bool hasDot = !hasIcon && bool(options_.leadingDot);
    const double markSize = hasIcon ? kIconSize : hasDot ? kDotSize : 0;
    const double iconSpace = markSize > 0 ? markSize + kGap : 0;
    const double available = std::max(0.0, inner.width() - iconSpace);
    // The half pixel of slack keeps a label that just fits from being elided through rounding.
    const QString shown = bidi::elided(label_, font, available + 0.5);
    const double textW = std::min(available, fm.horizontalAdvance(shown));
    double start = inner.left();
    // Centres the mark, gap and text as one block: with 100 inside, 18 for the glyph and gap and
    // 40 of text, the block starts 21 from the left.
    if (options_.centred) start = inner.left() + (inner.width() - iconSpace - textW) / 2;
    const QColor fg = foregroundColor();
    if (markSize > 0) {
        // Right-to-left reuses the distance from the left edge as a distance from the right. With
        // inner running from 8 to 92, a glyph and text 40 wide, the glyph sits at 92 - 14 = 78 and
        // the text at 92 - 18 - 40 = 34, ending 4 before the glyph.
        const double ix = rtl ? inner.right() - (start - inner.left()) - markSize : start;
        const QRectF mark(ix, inner.center().y() - markSize / 2, markSize, markSize);
        if (hasIcon) {
            KitIcons::paint(p, mark, options_.leadingIcon, fg);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(options_.leadingDot(this));
            p.drawEllipse(mark);
        }
    }
    const double tx = rtl ? inner.right() - (start - inner.left()) - iconSpace - textW : start + iconSpace;
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(tx, inner.top(), textW + 1, inner.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

// The base handler runs after the action, so the action must leave the chip alive until it
// returns; deleteLater() suits a caller that rebuilds its chips.
void AppChip::mouseReleaseEvent(QMouseEvent* event) {
    if (options_.onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        options_.onTap();
    QWidget::mouseReleaseEvent(event);
}

void AppChip::changeEvent(QEvent* event) {
    // A style or palette change can come with different font metrics, so the layout is asked to
    // read the size hint again.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) updateGeometry();
    QWidget::changeEvent(event);
}

// The tone is captured by value, so these colours stay fixed across theme changes unless the chip
// is rebuilt. A background or border given in the style replaces the tint outright, with no alpha
// applied to it.
AppStatusChip::AppStatusChip(const QString& label, const QColor& color, Style style, QWidget* parent)
    : AppChip(label,
              Options{.leadingIcon = style.icon,
                      .onTap = {},
                      .background = [bg = style.background.value_or(withAlpha(color, 0.12))](const QWidget*) { return bg; },
                      .borderColor = [bc = style.borderColor.value_or(withAlpha(color, 0.22))](const QWidget*) { return bc; },
                      .foreground = [color](const QWidget*) { return color; },
                      .padding = style.padding,
                      .borderRadius = {},
                      .textRole = TextRole::labelSmall,
                      .weight = 600,
                      .centred = true},
              parent) {
    setObjectName(QStringLiteral("appStatusChip"));
}

// The selected state is captured in the colour callbacks and also sets the weight, so it cannot be
// switched on a live chip. Explicit colours win over the theme's, which are looked up on each
// call; the selected tint is doubled from 0.08 to 0.16 on a dark theme.
AppFilterChip::AppFilterChip(const QString& label, bool selected, std::function<void()> onTap, const QString& icon,
                             Colors colors, QMarginsF padding, QWidget* parent)
    : AppChip(label,
              Options{.leadingIcon = icon,
                      .onTap = std::move(onTap),
                      .background =
                          [selected, colors](const QWidget* w) {
                              const ColorScheme& s = ctx::colorScheme(w);
                              return selected ? colors.selectedBackground.value_or(
                                                    withAlpha(s.primary, ctx::isDark(w) ? 0.16 : 0.08))
                                              : colors.background.value_or(s.surface);
                          },
                      .borderColor =
                          [selected, colors](const QWidget* w) {
                              const ColorScheme& s = ctx::colorScheme(w);
                              return selected ? colors.selectedBorderColor.value_or(withAlpha(s.primary, 0.28))
                                              : colors.borderColor.value_or(withAlpha(s.outline, 0.28));
                          },
                      .foreground =
                          [selected, colors](const QWidget* w) {
                              const ColorScheme& s = ctx::colorScheme(w);
                              return selected ? colors.selectedForeground.value_or(s.primary)
                                              : colors.foreground.value_or(s.onSurfaceVariant);
                          },
                      .padding = padding,
                      .borderRadius = {},
                      .textRole = TextRole::labelMedium,
                      .weight = selected ? 600 : 400,
                      .centred = false},
              parent),
      selected_(selected) {
    setObjectName(QStringLiteral("appFilterChip"));
}

namespace {
// The colour is a callback asked on each paint, so the cross follows the theme together with its
// chip. The release is not passed to the base class, so it stays accepted and does not reach the
// chip below.
class RemoveButton : public QWidget {
public:
    RemoveButton(std::function<void()> onRemove, std::function<QColor()> color)
        : onRemove_(std::move(onRemove)), color_(std::move(color)) {
        setObjectName(QStringLiteral("chipRemove"));
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(p, QRectF(2, 2, 12, 12), QStringLiteral("x"), color_());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()) && onRemove_) onRemove_();
    }

private:
    std::function<void()> onRemove_;
    std::function<QColor()> color_;
};
}  // namespace

// The end padding of 28 is 8 px to the edge, 16 for the button and 4 between it and the label.
// These numbers are repeated in the placing code below and must change with it.
AppRemovableChip::AppRemovableChip(const QString& label, std::function<void()> onRemove, std::optional<QColor> color,
                                   QWidget* parent)
    : AppChip(label,
              Options{.leadingIcon = {},
                      .onTap = {},
                      .background = [color](const QWidget* w) { return withAlpha(color.value_or(ctx::colorScheme(w).primary), 0.08); },
                      .borderColor = [color](const QWidget* w) { return withAlpha(color.value_or(ctx::colorScheme(w).primary), 0.3); },
                      .foreground = [](const QWidget* w) { return ctx::colorScheme(w).onSurface; },
                      .padding = QMarginsF(8, 4, 8 + 16 + 4, 4),
                      .borderRadius = 8.0,
                      .textRole = TextRole::labelSmall,
                      .weight = 0,
                      .centred = false},
              parent) {
    setObjectName(QStringLiteral("appRemovableChip"));
    auto* remove = new RemoveButton(std::move(onRemove), [this, color] { return color.value_or(ctx::colorScheme(this).primary); });
    remove->setParent(this);
    // In a chip 100 wide and 24 high, the button goes to x = 100 - 8 - 16 = 76 and y = 4;
    // right-to-left puts it at x = 8.
    auto placeRemove = [this, remove] {
        const int x = layoutDirection() == Qt::RightToLeft ? 8 : width() - 8 - 16;
        remove->move(x, (height() - 16) / 2);
    };
    placeRemove();
    // Kept at the end edge as the chip is laid out.
    class Placer : public QObject {
    public:
        // Being a child of the chip, the filter is deleted with it, so the stored callback does
        // not outlive the widgets it points to.
        Placer(QWidget* chip, std::function<void()> place) : QObject(chip), place_(std::move(place)) {
            chip->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* e) override {
            // The widget already has its new size when the resize event arrives, so width() and
            // height() are current here.
            if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutDirectionChange || e->type() == QEvent::Show) place_();
            // Returning false lets the chip go on to handle the event itself.
            return false;
        }

    private:
        std::function<void()> place_;
    };
    new Placer(this, placeRemove);
}

// Goes through setOptions() because the dot widens the chip by 10 px. It has no visible effect on
// a chip with a glyph.
void AppFilterChip::setLeadingDot(ThemeColor color) {
    Options o = options();
    o.leadingDot = std::move(color);
    setOptions(std::move(o));
}
