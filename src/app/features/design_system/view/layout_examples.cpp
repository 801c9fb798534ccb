/*
 * Builds small demonstration widgets for a design-system showcase, covering layout, spacing,
 * density, motion, colour and contrast. The helpers in the anonymous namespace mostly return
 * widgets without a parent, which a layout adopts when they are added; the make functions assemble
 * them and hand one root to the caller. Theme colours travel as functions of a widget, so the
 * lookup waits until a widget asks. Density, device class and input kind are read once during
 * building, so a change shows only in a newly built example. MotionTokensExample keeps its own
 * state: flip() changes the flag and the fill, and paintEvent() draws from them.
 */
#include "features/design_system/view/layout_examples.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "features/design_system/view/screen_adaptation.h"
#include "features/design_system/view/showcase_blocks.h"
#include "ui_kit/layout/app_density.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/layout/constrained_width.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/layout/input_kind.h"
#include "ui_kit/layout/responsive_builder.h"
#include "ui_kit/layout/spacers.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_host.h"

using showcase::columnOn;
using showcase::rowOn;
using showcase::text;

namespace {
// A default-constructed QColor is invalid, so a scheme role that was not filled in falls through
// to the second colour. The fallback itself is returned unchecked, so callers pass a role they
// expect to be set. The other .cpp has a helper of the same name; the anonymous namespaces keep
// them apart only while the two files are compiled as separate units.
QColor orFallback(const QColor& c, const QColor& fallback) { return c.isValid() ? c : fallback; }

// Returns a function, not a colour: the scheme is looked up with the widget passed at call time,
// so the same helper serves icons in differently themed trees.
ThemeColor onSurfaceVariant() {
    return [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; };
}

// Puts the margins on a wrapper's layout, leaving the child itself untouched. toMargins() rounds
// to whole pixels, so 12.4 becomes 12. The wrapper has no parent yet and becomes the child's
// owner; the caller has to place it in a layout or give it a parent.
QWidget* padded(QWidget* child, const QMarginsF& m) {
    auto* w = new QWidget;
    QVBoxLayout* l = columnOn(w);
    l->setContentsMargins(m.toMargins());
    l->addWidget(child);
    return w;
}

// The rounded strip above the panes naming the layout in force.
QWidget* paneBanner(double width, bool twoPane) {
    // The lambda copies twoPane because the box keeps it and calls it after this function has
    // returned. A change of layout therefore needs a new banner, which the responsive builder
    // below supplies by calling this function again.
    auto* box = new showcase::ColorBox(
        [twoPane](const QWidget* w) {
            const ColorScheme& s = ctx::colorScheme(w);
            return twoPane ? orFallback(s.primaryContainer, s.primary) : orFallback(s.secondaryContainer, s.secondary);
        },
        8);
    QHBoxLayout* r = rowOn(box, 8);
    r->setContentsMargins(12, 8, 12, 8);
    const ThemeColor ink = [](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        return orFallback(s.onPrimaryContainer, s.onPrimary);
    };
    r->addWidget(new showcase::GlyphIcon(twoPane ? QStringLiteral("layout-columns") : QStringLiteral("layout-list"), 18, ink));
    // The caller decides which text appears, through twoPane. The 920 in both strings is literal
    // text and takes no part in that decision, so it has to be kept in step with the breakpoint
    // behind isWide().
    const QString w = QString::number(std::lround(width));
    r->addWidget(text(twoPane ? QStringLiteral("Two-pane  (width %1dp ≥ 920)").arg(w)
                              : QStringLiteral("Single-pane (width %1dp < 920)").arg(w),
                      TextRole::labelMedium, 0, ink),
                 1);
    box->setObjectName(QStringLiteral("paneBanner"));
    return box;
}

// Builds five fixed rows, with the second one drawn as selected. Nothing here reacts to clicks:
// the selection is the constant test i == 2, which drives both the tint and the heavier label. The
// closing stretch takes the spare height, so the rows stay together at the top.
QWidget* masterPane() {
    auto* box = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).surfaceContainerHighest; }, 8);
    box->setObjectName(QStringLiteral("masterPane"));
    QVBoxLayout* c = columnOn(box, 4);
    c->setContentsMargins(12, 12, 12, 12);
    c->addWidget(text(QStringLiteral("Master · list"), TextRole::titleSmall, 600));
    c->addWidget(AppDivider::standard());
    for (int i = 1; i <= 5; ++i) {
        const bool selected = i == 2;
        auto* rowBox = new showcase::ColorBox(
            [selected](const QWidget* w) {
                QColor c = ctx::colorScheme(w).primary;
                // Unselected rows get the same box with an alpha of 0, so they are invisible but
                // keep the same margins and line up with the tinted row. At 0.14 the surface
                // behind the selected row still shows through.
                c.setAlphaF(selected ? 0.14 : 0);
                return c;
            },
            8);
        QHBoxLayout* r = rowOn(rowBox, 10);
        r->setContentsMargins(8, 4, 8, 4);
        // A corner value of 14 is half of the fixed 28 pixel side, which turns the square into a
        // circle. Change the two numbers together.
        auto* avatar = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).primaryContainer; }, 14);
        avatar->setFixedSize(28, 28);
        QHBoxLayout* a = rowOn(avatar);
        auto* number = text(QString::number(i), TextRole::labelMedium, 600,
                            [](const QWidget* w) { return ctx::colorScheme(w).onPrimaryContainer; });
        number->setAlignment(Qt::AlignCenter);
        a->addWidget(number);
        r->addWidget(avatar);
        r->addWidget(text(QStringLiteral("Item %1").arg(i), TextRole::bodyMedium, selected ? 600 : 0), 1);
        c->addWidget(rowBox);
    }
    c->addStretch();
    return box;
}

// With alone set, a hint row and a gap go in above the content to explain where the master list
// went. The rest is identical in both layouts, so an edit below the condition affects the wide and
// the narrow form alike.
QWidget* detailPane(bool alone) {
    auto* box = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).surface; }, 8);
    box->setBorder([](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; });
    box->setObjectName(QStringLiteral("detailPane"));
    QVBoxLayout* c = columnOn(box);
    c->setContentsMargins(16, 16, 16, 16);
    if (alone) {
        auto* hint = new QWidget;
        QHBoxLayout* r = rowOn(hint, 8);
        const ThemeColor outline = [](const QWidget* w) { return ctx::colorScheme(w).outline; };
        r->addWidget(new showcase::GlyphIcon(QStringLiteral("arrow-left"), 18, outline));
        r->addWidget(text(QStringLiteral("Master list is on its own route at this width"), TextRole::bodyMedium, 0, outline), 1);
        c->addWidget(hint);
        c->addWidget(showcase::gap(8));
    }
    c->addWidget(text(QStringLiteral("Detail · content"), TextRole::titleMedium, 600));
    c->addWidget(showcase::gap(8));
    c->addWidget(text(QStringLiteral("This pane renders in both layouts. The master list appears beside it only when "
                                     "there's room (≥ 920dp)."),
                      TextRole::bodyMedium));
    c->addStretch();
    return box;
}

// A status pill of the semantic colours.
QWidget* statusPill(const QString& icon, const QString& label, ThemeColor fill, ThemeColor ink) {
    // The fill is moved because it is not needed again, whereas ink is passed by copy to both the
    // icon and the label and so must not be moved at its first use.
    auto* pill = new showcase::ColorBox(std::move(fill), 999);
    QHBoxLayout* r = rowOn(pill, 8);
    r->setContentsMargins(12, 8, 12, 8);
    r->addWidget(new showcase::GlyphIcon(icon, 18, ink));
    r->addWidget(text(label, TextRole::labelMedium, 0, ink));
    return pill;
}

// Paints the chart palette as equal vertical bands. The colours are fetched inside paintEvent(),
// so each repaint uses the palette then in force and there is no cached copy to refresh.
class PaletteStrip : public QWidget {
public:
    PaletteStrip() { setFixedHeight(24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto& palette = ctx::colors(this).chartPalette;
        // Floating-point division lets the bands fill the width exactly: 100 pixels over 8 colours
        // gives 12.5 each, where integer division would leave 4 pixels bare at the end.
        const double w = double(width()) / palette.size();
        // The extra 0.5 lets each band reach slightly under the next, so fractional edges leave no
        // visible seam. Painting left to right matters, as the later band covers the overlap; the
        // last band's excess is clipped by the widget.
        for (size_t i = 0; i < palette.size(); ++i) p.fillRect(QRectF(i * w, 0, w + 0.5, height()), palette[i]);
    }
};

QWidget* line(ThemeColor color) {
    auto* l = new showcase::ColorBox(std::move(color), 0);
    l->setFixedHeight(1);
    return l;
}
}  // namespace

// The lambda is the builder's recipe: given a host and the current width information, it creates a
// complete tree under that host and returns its root. It captures nothing and builds new panes on
// each call, so anything a user changed inside a pane would not carry over to the next build.
QWidget* makeTwoPaneExample(QWidget* parent) {
    auto* builder = new ResponsiveBuilder(
        [](QWidget* host, WindowSize, DeviceClass, ResponsiveInfo info) -> QWidget* {
            auto* w = new QWidget(host);
            QVBoxLayout* c = columnOn(w);
            const bool wide = info.isWide();
            c->addWidget(paneBanner(info.width, wide));
            c->addWidget(showcase::gap(8));
            if (wide) {
                // The panes share the width 2 to 5 after the 20 pixel gap. At 1000 pixels, 980
                // remain, giving 280 to the master and 700 to the detail, provided neither pane's
                // minimum size is larger.
                auto* panes = new QWidget;
                QHBoxLayout* r = rowOn(panes, 20);
                r->addWidget(masterPane(), 2);
                r->addWidget(detailPane(false), 5);
                c->addWidget(panes, 1);
            } else {
                c->addWidget(detailPane(true), 1);
            }
            return w;
        },
        parent);
    builder->setObjectName(QStringLiteral("TwoPaneExample"));
    return builder;
}

// Shows three ways to get page padding: the device-class insets alone, the same with a vertical
// value of 12, and the HorizontalPadding helper with 8. All are computed here once, so resizing
// does not alter an example that already exists.
QWidget* makePagePaddingExample(QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* c = columnOn(w);
    // Without a parent, the new widget itself serves as the context for the lookup. With one, the
    // parent is preferred because it already sits in the window whose size matters.
    const DeviceClass dc = deviceClassWith(parent ? parent : w);
    c->addWidget(padded(text(QStringLiteral("Edge-padded section"), TextRole::bodyMedium), HorizontalSpacing::forDevice(dc)));
    c->addWidget(padded(text(QStringLiteral("Edge-padded + vertical"), TextRole::bodyMedium), HorizontalSpacing::forDevice(dc, 12)));
    c->addWidget(padded(text(QStringLiteral("Legacy helper"), TextRole::bodyMedium),
                        HorizontalPadding(parent ? parent : w).getHorizontalPadding(8)));
    return w;
}

// Contrasts three distances: 20 between the first two lines, 32 before the next group, and 8
// between an icon and its label. The spacers are widgets in the layout, and since columnOn() and
// rowOn() are given no spacing argument here, the gaps are set by the spacers.
QWidget* makeSemanticSpacingExample(QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* c = columnOn(w);
    c->addWidget(text(QStringLiteral("Profile"), TextRole::titleSmall, 600));
    c->addWidget(new VerticalSpacer(20));
    c->addWidget(text(QStringLiteral("Security"), TextRole::titleSmall, 600));
    c->addWidget(new VerticalSpacer(32));
    auto* row = new QWidget;
    QHBoxLayout* r = rowOn(row);
    r->addWidget(new showcase::GlyphIcon(QStringLiteral("info-circle"), 20, onSurfaceVariant()));
    r->addWidget(new MaterialSpacer(8));
    r->addWidget(text(QStringLiteral("Inline label"), TextRole::bodyMedium));
    r->addStretch();
    c->addWidget(row);
    return w;
}

// Places the same kind of block in three width limits: the default of ConstrainedWidth, 768 and
// 1280. In a window narrower than 768 the last two limits do not bind, so the difference shows
// only with enough room.
QWidget* makeCenteredReadingExample(QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* c = columnOn(w, 12);
    // Each call returns a new box, which is needed because a widget can have only one parent and
    // the three wrappers each take their own.
    auto block = [](const QString& label) {
        auto* box = new showcase::ColorBox([](const QWidget* x) { return ctx::colorScheme(x).surfaceContainerHigh; }, 8);
        QVBoxLayout* l = columnOn(box);
        l->setContentsMargins(12, 10, 12, 10);
        auto* t = text(label, TextRole::bodyMedium);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        return box;
    };
    c->addWidget(new ConstrainedWidth(block(QStringLiteral("Auto-centered content"))));
    c->addWidget(new ConstrainedWidth(block(QStringLiteral("Centered reading column (768dp max)")), 768));
    c->addWidget(new ConstrainedWidth(block(QStringLiteral("Tablet-clamped content")), 1280));
    return w;
}

// Derives the layout line from the size class and the interaction line from the input kind,
// without mixing the two. A tablet-sized window driven by a pointer therefore reports the tablet
// layout together with 32dp targets.
QWidget* makeHandheldAwareExample(QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* c = columnOn(w, 2);
    const DeviceClass dc = deviceClassWith(parent ? parent : w);
    const InputKind kind = resolveInputKind();
    // Anything other than touch is treated as a pointer, so a further input kind would get the
    // 32dp texts until it is handled here.
    const bool touch = kind == InputKind::touch;
    c->addWidget(text(QStringLiteral("Size class:  ") + deviceClassName(dc), TextRole::bodyMedium));
    c->addWidget(text(QStringLiteral("Input kind:  ") + inputKindName(kind), TextRole::bodyMedium));
    c->addWidget(text(QStringLiteral("Min tap target: %1dp (%2)").arg(touch ? 48 : 32).arg(touch ? QStringLiteral("48dp touch") : QStringLiteral("32dp pointer")),
                      TextRole::bodyMedium));
    c->addWidget(showcase::gap(8));
    QString layout;
    // The three smaller classes are named, and default takes whatever remains as desktop. A new
    // DeviceClass value would compile without complaint and be labelled as desktop.
    switch (dc) {
        case DeviceClass::handheld: layout = QStringLiteral("→ Layout: single-column handheld"); break;
        case DeviceClass::mobile: layout = QStringLiteral("→ Layout: phone"); break;
        case DeviceClass::tablet: layout = QStringLiteral("→ Layout: tablet"); break;
        default: layout = QStringLiteral("→ Layout: desktop"); break;
    }
    c->addWidget(text(layout, TextRole::bodyMedium));
    c->addWidget(text(touch ? QStringLiteral("→ Interaction: tap / long-press, 48dp targets")
                            : QStringLiteral("→ Interaction: hover + right-click, 32dp targets"),
                      TextRole::bodyMedium));
    return w;
}

// The row is built in reading order: chevron, gap, label, then a stretch that keeps them together
// at the start. Qt reverses a horizontal layout in right-to-left mode, so no branch on direction
// is needed here.
QWidget* makeRtlPaddingExample(QWidget* parent) {
    auto* row = new QWidget(parent);
    QHBoxLayout* r = rowOn(row);
    // Qt mirrors a layout's margins, so the left-to-right form puts the 16 at the start.
    r->setContentsMargins(AppSpacing::toMargins(AppSpacing::only(16, 8, 4, 0)));
    r->addWidget(showcase::forwardChevron(20, onSurfaceVariant()));
    r->addWidget(new MaterialSpacer(8));
    r->addWidget(text(QStringLiteral("Item label"), TextRole::bodyMedium));
    r->addStretch();
    return row;
}

// Applies the density tokens to a small form card. They are converted to integer margins, spacing
// and heights while the card is built, so a density change needs a new card, whereas the colours
// remain functions. The parent serves both as owner and as the place the density is looked up.
QWidget* makeDensityTokensExample(QWidget* parent) {
    const AppDensity& d = ctx::density(parent);
    auto* card = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).surface; }, 12, parent);
    card->setBorder([](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; });
    card->setObjectName(QStringLiteral("DensityTokensExample"));
    QVBoxLayout* c = columnOn(card, 12);
    c->setContentsMargins(d.cardPadding.toMargins());
    c->addWidget(text(QStringLiteral("Customer info"), TextRole::titleSmall, 600));
    // The fields own their controllers.
    auto* first = new TextController({}, card);
    auto* last = new TextController({}, card);
    AppInput::Options firstOptions;
    firstOptions.label = QStringLiteral("First name");
    AppInput::Options lastOptions;
    lastOptions.label = QStringLiteral("Last name");
    c->addWidget(AppInput::text(first, QStringLiteral("First name"), firstOptions));
    c->addWidget(AppInput::text(last, QStringLiteral("Last name"), lastOptions));
    auto* tile = new QWidget;
    // Layout spacing is an integer, so a fractional tapSpacing is cut down: 8.5 gives 8.
    QHBoxLayout* r = rowOn(tile, int(d.tapSpacing));
    r->setContentsMargins(d.listTileContentPadding.toMargins());
    r->addWidget(new showcase::GlyphIcon(QStringLiteral("user"), 20, onSurfaceVariant()));
    r->addWidget(text(QStringLiteral("Walk-in"), TextRole::bodyMedium), 1);
    r->addWidget(showcase::forwardChevron(18, onSurfaceVariant()));
    c->addWidget(tile);
    auto* save = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).primary; }, 8);
    save->setObjectName(QStringLiteral("saveButton"));
    QHBoxLayout* s = rowOn(save);
    s->setContentsMargins(d.buttonPadding.toMargins());
    auto* label = text(QStringLiteral("Save"), TextRole::labelLarge, 0, [](const QWidget* w) { return ctx::colorScheme(w).onPrimary; });
    label->setAlignment(Qt::AlignCenter);
    s->addWidget(label);
    // Rounded up, unlike the spacing above, because this is a lower bound: a token of 44.5 gives
    // 45, while truncation would leave the button under the minimum.
    save->setMinimumHeight(int(std::ceil(d.minTapTarget)));
    // The alignment keeps the button at its preferred width on the reading side; without it the
    // column would stretch it across the whole card.
    c->addWidget(save, 0, Qt::AlignLeading);
    return card;
}

// Sets up the label and one reusable animation, both owned by this widget. No fill is stored at
// this point, so fill_ stays invalid until the first flip, and the other methods check for that.
MotionTokensExample::MotionTokensExample(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MotionTokensExample"));
    setFixedHeight(56);
    setCursor(Qt::PointingHandCursor);
    QHBoxLayout* r = rowOn(this);
    r->setContentsMargins(16, 0, 16, 0);
    label_ = text(QStringLiteral("Off"), TextRole::titleMedium);
    // Reads on_ when the colour is requested, so the ink follows the state without being set
    // again. Capturing this is sound because the label is a child and is destroyed with the tile.
    label_->setColor([this](const QWidget*) {
        const ColorScheme& s = ctx::colorScheme(this);
        return on_ ? s.onPrimary : s.onSurface;
    });
    label_->setAlignment(Qt::AlignCenter);
    r->addWidget(label_);
    animation_ = new QVariantAnimation(this);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    // Each animation step stores the interpolated colour before asking for a repaint, so
    // paintEvent() and a flip in mid-course both see the latest step.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        fill_ = v.value<QColor>();
        update();
    });
}

// The resting colour for the present value of on_. The result depends on when it is called: before
// the toggle in flip() it gives the old state's colour, afterwards the new one's.
QColor MotionTokensExample::targetFill() const {
    const ColorScheme& s = ctx::colorScheme(this);
    return on_ ? s.primary : orFallback(s.surfaceContainer, s.surface);
}

// Toggles the state and moves the fill to the new resting colour, either at once or over the
// motion token. The duration is looked up on every flip, so a changed motion setting takes effect
// at the next one, and it is recorded even when it is 0.
void MotionTokensExample::flip() {
    // Must run before on_ changes. On the first flip fill_ is invalid and the start is the old
    // resting colour; during a running animation it is the colour now on screen, so a quick second
    // flip turns back from there without a jump.
    const QColor from = fill_.isValid() ? fill_ : targetFill();
    on_ = !on_;
    label_->setText(on_ ? QStringLiteral("On") : QStringLiteral("Off"));
    const auto duration = AppMotion::fromContext(this, AppMotion::shortDuration);
    lastDuration_ = int(duration.count());
    // Stopping comes before both branches. In the zero-duration branch a running animation would
    // otherwise go on overwriting fill_, and in the other the new range should not be applied to a
    // run already under way.
    animation_->stop();
    // With no duration the final colour is set directly and the animation is never started.
    if (duration.count() == 0) {
        fill_ = targetFill();
        update();
        return;
    }
    animation_->setDuration(int(duration.count()));
    animation_->setStartValue(from);
    // on_ has been toggled by now, so this is the destination: going from Off to On, the run ends
    // at the scheme's primary.
    animation_->setEndValue(targetFill());
    animation_->start();
}

void MotionTokensExample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool animating = animation_->state() == QAbstractAnimation::Running;
    // The stored colour counts only while the animation runs. At rest the target is worked out
    // afresh, which covers the time before the first flip and lets a theme change show at the next
    // repaint.
    p.setBrush(animating && fill_.isValid() ? fill_ : targetFill());
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

void MotionTokensExample::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the tile does nothing, so a press can be abandoned by dragging away.
    if (rect().contains(event->position().toPoint())) flip();
}

// Pairs each container colour with its matching "on" colour, so that text and icon are drawn in
// the ink meant for that fill. When adding a pill, take both from the same family.
QWidget* makeSemanticColorsExample(QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* c = columnOn(w);
    c->addWidget(showcase::wrap(
        {statusPill(QStringLiteral("check"), QStringLiteral("Order completed"),
                    [](const QWidget* x) { return ctx::colors(x).successContainer; },
                    [](const QWidget* x) { return ctx::colors(x).onSuccessContainer; }),
         statusPill(QStringLiteral("alert-triangle"), QStringLiteral("Low stock"),
                    [](const QWidget* x) { return ctx::colors(x).warningContainer; },
                    [](const QWidget* x) { return ctx::colors(x).onWarningContainer; }),
         statusPill(QStringLiteral("info-circle"), QStringLiteral("New software update available"),
                    [](const QWidget* x) { return ctx::colors(x).infoContainer; },
                    [](const QWidget* x) { return ctx::colors(x).onInfoContainer; })},
        8, 8));
    c->addWidget(showcase::gap(12));
    c->addWidget(line([](const QWidget* x) { return ctx::colors(x).separator; }));
    c->addWidget(showcase::gap(4));
    c->addWidget(text(QStringLiteral("Subtle separator below:"), TextRole::labelSmall));
    c->addWidget(line([](const QWidget* x) { return ctx::colors(x).subtleSeparator; }));
    c->addWidget(showcase::gap(12));
    c->addWidget(new PaletteStrip);
    return w;
}

// Uses a fixed green on fixed white instead of theme colours, so the measured pair is also the
// pair on screen in any theme. Changing the box colour means changing the second argument of
// ratio() as well.
QWidget* makeContrastCheckerExample(QWidget* parent) {
    const QColor green = QColor::fromRgba(0xFF15803D);
    // By the WCAG formula this pair comes out at about 5:1, above the 4.5 that level AA asks of
    // normal text, so the icon below is a check mark.
    const double ratio = WcagContrast::ratio(green, Qt::white);
    auto* box = new showcase::ColorBox([](const QWidget*) { return QColor(Qt::white); }, 0, parent);
    QHBoxLayout* r = rowOn(box, 8);
    r->setContentsMargins(12, 12, 12, 12);
    auto* label = text(QStringLiteral("AA contrast: %1:1").arg(ratio, 0, 'f', 2), TextRole::bodyMedium, 600,
                       [green](const QWidget*) { return green; });
    label->setObjectName(QStringLiteral("contrastText"));
    r->addWidget(label);
    // The test uses the unrounded ratio while the label shows two decimals, so a value of 4.496
    // would print as 4.50 and still get the cross.
    auto* icon = new showcase::GlyphIcon(ratio >= 4.5 ? QStringLiteral("check") : QStringLiteral("x"), 20,
                                         [green](const QWidget*) { return green; });
    icon->setObjectName(QStringLiteral("contrastIcon"));
    r->addWidget(icon);
    r->addStretch();
    return box;
}

// The inner tile swaps the two roles: the surface is primary with onPrimary text, the tile
// onPrimary with a primary icon. Both are looked up from the scheme, so a different primary
// recolours the whole example with no brand value stored here.
QWidget* makeTenantBrandExample(QWidget* parent) {
    auto* box = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).primary; }, 12, parent);
    box->setObjectName(QStringLiteral("TenantBrandExample"));
    QHBoxLayout* r = rowOn(box, 12);
    r->setContentsMargins(12, 12, 12, 12);
    auto* tile = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).onPrimary; }, 8);
    tile->setFixedSize(40, 40);
    QHBoxLayout* t = rowOn(tile);
    t->addWidget(new showcase::GlyphIcon(QStringLiteral("building-store"), 22,
                                         [](const QWidget* w) { return ctx::colorScheme(w).primary; }),
                 0, Qt::AlignCenter);
    r->addWidget(tile);
    r->addWidget(text(QStringLiteral("Brand-themed surface"), TextRole::titleSmall, 0,
                      [](const QWidget* w) { return ctx::colorScheme(w).onPrimary; }),
                 1);
    return box;
}

// Here the parent is used only for the lookup. The widget returned by padded() has no parent, so
// the caller must adopt it, unlike the results of the other make functions in this file.
QWidget* makeFormFactorExample(QWidget* parent) {
    auto* label = text(ScreenAdaptation::of(parent).baselineName(), TextRole::labelMedium);
    label->setObjectName(QStringLiteral("formFactor"));
    return padded(label, AppSpacing::all(12));
}

QWidget* makeSuccessSheetSection(QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* c = columnOn(w);
    c->addWidget(showcase::classHeader(QStringLiteral("AppSuccessSheet"), QStringLiteral("Bottom-sheet success content. Tap to present it.")));
    AppActionButton::Options o;
    o.style = AppButtonStyles::secondaryStyle();
    auto* button = new AppActionButton(
        QStringLiteral("Show success sheet"),
        [w] {
            // New content is created for each press because a sheet's content goes away with its
            // route; keeping one instance across presses would leave a dangling pointer.
            auto* content = new AppSuccessSheet(QStringLiteral("You're all set!"), QStringLiteral("Everything is configured and ready to go."),
                                                QStringLiteral("Continue"), [] {});
            // The handler needs the content pointer, which does not exist until construction is
            // finished. An empty callback is therefore passed to the constructor and the real one
            // is set here.
            content->button()->setOnPressed([content] {
                // The host is looked up at the time of the press, when the content sits inside the
                // sheet. If none is found, the press does nothing.
                if (ModalHost* host = ModalHost::maybeOf(content)) host->pop();
            });
            content->setObjectName(QStringLiteral("successSheet"));
            // The route owns the content; the task ends when the sheet closes.
            [[maybe_unused]] auto shown = AppModal::sheet(w, content);
        },
        o);
    button->setObjectName(QStringLiteral("showSuccessSheet"));
    c->addWidget(button, 0, Qt::AlignLeading);
    return w;
}
