/*
 * Assembles the tabs of a layout showcase. layoutSections() returns the ordered list of title,
 * description and builder function, where a builder takes a context widget and returns the body of
 * its tab. Some builders come from the examples file; those defined here read window size,
 * density, text scale or motion from the context and turn them into tables, grids and sample bars.
 * These readings are taken once per build, so a body reflects the window and settings of that
 * moment unless it contains a widget that rebuilds itself.
 */
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "features/design_system/view/layout_examples.h"
#include "features/design_system/view/showcase_blocks.h"
#include "features/design_system/view/showcase_section.h"
#include "ui_kit/layout/app_bar_height.h"
#include "ui_kit/layout/app_density.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/layout/responsive.h"
#include "ui_kit/layout/text_scale.h"
#include "ui_kit/layout/window_size.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

using showcase::columnOn;
using showcase::gap;
using showcase::rowOn;
using showcase::text;

namespace {
// Substitutes the second colour when a scheme role is invalid, which is the state of a QColor that
// was never assigned.
QColor orFallback(const QColor& c, const QColor& fallback) { return c.isValid() ? c : fallback; }

// Returns the widget it was given, so that a height can be set within a return statement. No
// wrapper is created and ownership does not change.
QWidget* fixedHeight(QWidget* w, int height) {
    w->setFixedHeight(height);
    return w;
}

// A grid of equal cells in a box of a fixed height.
QWidget* cellGrid(int count, int columns, int spacing, int height, const std::function<QWidget*(int)>& cell) {
    // The height is fixed by the caller and does not grow with the content, so more cells or fewer
    // columns make the rows lower. The columns argument is a divisor below and must be at least 1.
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacing);
    // Fills row by row: with 3 columns, cell 7 lands in row 2, column 1, counting from 0. The
    // callback is run once per index and must return a new widget each time, which the grid's
    // owner then adopts.
    for (int i = 0; i < count; ++i) grid->addWidget(cell(i), i / columns, i % columns);
    // Equal stretch makes the columns share the width evenly; without it a column with a longer
    // label could come out wider.
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    w->setObjectName(QStringLiteral("grid%1").arg(columns));
    // The count is also kept as a property, so it can still be read after a caller has replaced
    // the object name, as composedSection() does.
    w->setProperty("columns", columns);
    return fixedHeight(w, height);
}

// Keeps two decimals at all times, so that scale factors line up in the table: 1.3 is shown as
// 1.30.
QString number(double v) { return QString::number(v, 'f', 2); }

// Uses up to four significant digits and drops trailing zeros, so 16.0 prints as 16 and 12.5 stays
// 12.5. Left is labelled start and right is labelled end, which matches the left-to-right form of
// the insets.
QString paddingText(const QMarginsF& m) {
    auto n = [](double v) { return QString::number(v, 'g', 4); };
    return QStringLiteral("start %1, top %2, end %3, bottom %4").arg(n(m.left()), n(m.top()), n(m.right()), n(m.bottom()));
}

// Maps a window size to the navigation pattern shown in the rules tab. Medium and expanded share
// the rail, and default gives the permanent drawer to whatever is larger, including a size class
// added later.
QString navigationRule(WindowSize size) {
    switch (size) {
        case WindowSize::compact: return QStringLiteral("Modal drawer (<600dp)");
        case WindowSize::medium:
        case WindowSize::expanded: return QStringLiteral("Navigation rail");
        default: return QStringLiteral("Permanent drawer");
    }
}

// Prefers the setting of the theme holder found from the widget, which may differ from the global
// one, and asks AppMotion only when there is no holder.
bool reduceMotionAt(const QWidget* w) {
    if (const KitThemeHolder* holder = KitThemeHolder::maybeOf(w)) return holder->reduceMotion();
    return AppMotion::reduceMotion();
}

// Lays out twelve numbered tiles in a 320 pixel box. With 3 columns there are 4 rows, and after
// three gaps of 8 each row gets about 74 pixels. The tile and text colours are fixed values, so
// this grid looks the same in light and dark themes.
QWidget* gridSection(QWidget* context) {
    // Chosen once from the context while building. The cell grid does not follow later resizing by
    // itself; the section has to be built again for a new count.
    const int columns = Responsive::when<int>(context, 2, 3, 4, 1, 6);
    return cellGrid(12, columns, 8, 320, [](int i) {
        auto* tile = new showcase::ColorBox([](const QWidget*) { return QColor::fromRgba(0xFFECEFF1); }, 0);
        QVBoxLayout* l = columnOn(tile);
        auto* t = text(QString::number(i), TextRole::bodyMedium, 0, [](const QWidget*) { return QColor::fromRgba(0xFF263238); });
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        return tile;
    });
}

QWidget* twoPaneSection(QWidget* context) {
    // The panes inside take all the height they are offered, so the tab gives them a definite 420.
    // The width stays free, as it is what decides between one pane and two.
    return fixedHeight(makeTwoPaneExample(context), 420);
}

// Shows the limits for this window beside the result of applying them to the platform's factor. If
// the limits were 1.0 and 1.3, a platform factor of 2.0 would be listed as 1.30.
QWidget* textScaleSection(QWidget* context) {
    const TextScale scale = TextScale::of(context);
    return showcase::keyValueCard({{QStringLiteral("WindowSize"), windowSizeName(windowSizeOf(context))},
                                   {QStringLiteral("minScaleFactor"), number(scale.minScale)},
                                   {QStringLiteral("maxScaleFactor"), number(scale.maxScale)},
                                   {QStringLiteral("Current textScaler"), number(scale.clamp(TextScale::platformFactor()))}});
}

// Reads the bar height once and uses it for the table, for the sample's label and for the sample's
// real height, so the three describe the same value.
QWidget* appBarSection(QWidget* context) {
    const double height = AppBarHeight(context).value();
    const QString h = QString::number(height, 'f', 0);
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    c->addWidget(showcase::keyValueCard({{QStringLiteral("WindowSize"), windowSizeName(windowSizeOf(context))},
                                         {QStringLiteral("AppBarHeight(context).value"), h + QStringLiteral("dp")}}));
    c->addWidget(gap(12));
    auto* bar = new showcase::ColorBox(
        [](const QWidget* x) {
            const ColorScheme& s = ctx::colorScheme(x);
            return orFallback(s.primaryContainer, s.primary);
        },
        12);
    bar->setObjectName(QStringLiteral("sampleAppBar"));
    bar->setFixedHeight(int(height));
    QHBoxLayout* r = rowOn(bar, 16);
    r->setContentsMargins(16, 0, 16, 0);
    // Mirrors the fill above: the container ink goes with the container fill, and the fallback ink
    // with the fallback fill. A scheme has to leave both container roles unset, or neither, for
    // the pairs to match.
    const ThemeColor ink = [](const QWidget* x) {
        const ColorScheme& s = ctx::colorScheme(x);
        return orFallback(s.onPrimaryContainer, s.onPrimary);
    };
    r->addWidget(new showcase::GlyphIcon(QStringLiteral("menu-2"), 24, ink));
    r->addWidget(text(QStringLiteral("Responsive AppBar (%1dp)").arg(h), TextRole::titleMedium, 0, ink), 1);
    c->addWidget(bar);
    return w;
}

// The navigation rule is derived from the same size value that is printed in the first row, so the
// two rows cannot disagree. The device class is a separate lookup on the same context.
QWidget* rulesSection(QWidget* context) {
    const WindowSize size = windowSizeOf(context);
    return showcase::keyValueCard({{QStringLiteral("context.windowSize"), windowSizeName(size)},
                                   {QStringLiteral("context.deviceClass"), deviceClassName(deviceClassWith(context))},
                                   {QStringLiteral("M3 navigation rule"), navigationRule(size)}});
}

// One settings-style row: icon, label, chevron. The label has the only stretch, which pushes the
// chevron to the far end. The row is purely visual and has no press handling.
QWidget* listRow(const QString& icon, const QString& label) {
    auto* row = new QWidget;
    QHBoxLayout* r = rowOn(row, 16);
    r->setContentsMargins(16, 10, 16, 10);
    const ThemeColor muted = [](const QWidget* x) { return ctx::colorScheme(x).onSurfaceVariant; };
    r->addWidget(new showcase::GlyphIcon(icon, 22, muted));
    r->addWidget(text(label, TextRole::bodyLarge), 1);
    r->addWidget(showcase::forwardChevron(18, muted));
    return row;
}

// Combines headings, rows and a grid into one screen. Gaps of 8 tie a heading to its rows and gaps
// of 32 part the groups; the column itself is given no spacing, so these widgets make up the
// distances.
QWidget* composedSection(QWidget* context) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    c->addWidget(text(QStringLiteral("Account"), TextRole::titleMedium));
    c->addWidget(gap(8));
    c->addWidget(listRow(QStringLiteral("user"), QStringLiteral("Profile")));
    c->addWidget(listRow(QStringLiteral("lock"), QStringLiteral("Password")));
    c->addWidget(gap(32));
    c->addWidget(text(QStringLiteral("Preferences"), TextRole::titleMedium));
    c->addWidget(gap(8));
    c->addWidget(listRow(QStringLiteral("language"), QStringLiteral("Language")));
    c->addWidget(listRow(QStringLiteral("palette"), QStringLiteral("Theme")));
    c->addWidget(gap(32));
    const int columns = Responsive::when<int>(context, 2, 3, 4);
    // Eight cards share 260 pixels of height. At 4 columns that is 2 rows of about 124 pixels
    // each, and at 2 columns 4 rows of about 56, after the gaps of 12.
    auto* grid = cellGrid(8, columns, 12, 260, [](int i) {
        auto* card = new showcase::ColorBox([](const QWidget* x) { return ctx::colorScheme(x).surfaceContainerLow; }, 12);
        card->setBorder([](const QWidget* x) { return ctx::colorScheme(x).outlineVariant; });
        QVBoxLayout* l = columnOn(card);
        auto* t = text(QStringLiteral("Action %1").arg(i), TextRole::bodyMedium);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        return card;
    });
    // Replaces the name set by cellGrid(), which depends on the column count, with one that stays
    // the same at every width.
    grid->setObjectName(QStringLiteral("composedGrid"));
    c->addWidget(grid);
    return w;
}

// Lists the skeleton primitives first, then the ready-made patterns, each under a caption. Only
// the final grid needs its height worked out by hand.
QWidget* skeletonsSection(QWidget* context) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w, 20);
    auto* primitives = new QWidget;
    QHBoxLayout* pr = rowOn(primitives, 12);
    pr->addWidget(AppSkeleton::circle());
    auto* lines = new QWidget;
    QVBoxLayout* lc = columnOn(lines, 4);
    // The leading alignment lets the placeholders keep their own widths; otherwise the column
    // would stretch both to the same length.
    lc->addWidget(AppSkeleton::line(180), 0, Qt::AlignLeading);
    lc->addWidget(AppSkeleton::box(4, 120, 12), 0, Qt::AlignLeading);
    pr->addWidget(lines, 1);
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Primitives (box + circle + line) inside AppSkeleton.wrap"),
                                        AppSkeleton::wrap(primitives)));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Paragraph (3 lines, last line shortened)"), AppSkeleton::paragraph()));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Avatar (withText: true)"), AppSkeleton::avatar()));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Form field (with label)"), AppSkeleton::formField()));
    auto* buttons = new QWidget;
    QHBoxLayout* br = rowOn(buttons, 8);
    br->addWidget(AppSkeleton::button());
    br->addWidget(AppSkeleton::chip(72));
    br->addWidget(AppSkeleton::chip(92));
    br->addStretch();
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Button + Chips"), buttons));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("List tile (leading + trailing + subtitle)"), AppSkeleton::listTile()));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Stats row — count scales with DeviceClass"), AppSkeleton::statsRow()));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Card — inner padding scales with DeviceClass"),
                                        AppSkeleton::card(context, {}, true, true)));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Profile card"), AppSkeleton::profileCard()));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Table row — column count scales with DeviceClass"), AppSkeleton::tableRow()));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("List (3 tiles, non-scrolling)"), AppSkeleton::list(context, 3)));
    // The kit's grid does not report the height its cells' ratio gives: it is sized here from
    // the width the tab's card leaves it.
    auto* grid = AppSkeleton::grid(context);
    // Used only to work out the height. It has to match the number of columns that
    // AppSkeleton::grid() picks for the same context, or the box will be too tall or too short for
    // its cells.
    const int columns = Responsive::when<int>(context, 2, 3, 4, 1, 5);
    const DeviceClass dc = deviceClassWith(context);
    const double side = HorizontalSpacing::forDevice(dc).left();
    // Starts from the window width less the page padding on both sides, caps that at 1280, then
    // takes off another 34 pixels. For a 390 pixel window with a side of 16 this is 358 - 34 =
    // 324. The literal is 1280.0 because std::min needs both arguments to be of the same type.
    const double width = std::min(1280.0, windowWidthOf(context) - 2 * side) - 2 * 16 - 2;
    // There is one gap fewer than there are columns. Continuing with 324 pixels and 2 columns,
    // (324 - 16) / 2 gives cells 154 wide.
    const double cell = (width - (columns - 1) * 16) / columns;
    // Integer division rounded up, for six cells: 2 columns need 3 rows, 4 columns need 2, and 5
    // columns also need 2, the second holding a single cell.
    const int rows = (6 + columns - 1) / columns;
    // Dividing by 0.75, the ratio of width to height, turns the cell width into its height. In the
    // running example that is about 205.3 per cell, so three rows and two gaps of 16 come to about
    // 648.
    grid->setFixedHeight(int(rows * cell / 0.75 + (rows - 1) * 16));
    c->addWidget(showcase::skeletonDemo(QStringLiteral("Grid — columns scale with DeviceClass"), grid));
    return w;
}

// Prints the tokens above a card that uses them. Both read the density from the same context
// during the same build, so the numbers in the table are those applied to the card.
QWidget* densitySection(QWidget* context) {
    const AppDensity& d = ctx::density(context);
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    // Rounds to whole units for display only; the card receives the token itself, so a fractional
    // value may look slightly different here.
    auto dp = [](double v) { return QString::number(v, 'f', 0) + QStringLiteral("dp"); };
    c->addWidget(showcase::keyValueCard({{QStringLiteral("cardPadding"), paddingText(d.cardPadding)},
                                         {QStringLiteral("listTileContentPadding"), paddingText(d.listTileContentPadding)},
                                         {QStringLiteral("buttonPadding"), paddingText(d.buttonPadding)},
                                         {QStringLiteral("inputContentPadding"), paddingText(d.inputContentPadding)},
                                         {QStringLiteral("minTapTarget"), dp(d.minTapTarget)},
                                         {QStringLiteral("tapSpacing"), dp(d.tapSpacing)}}));
    c->addWidget(gap(20));
    // The card is created as a child of context, then moves under w when the layout takes it in,
    // so it is destroyed together with this section.
    c->addWidget(makeDensityTokensExample(context));
    return w;
}

QWidget* motionSection(QWidget* context) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    // The four durations are written out as text and not read from AppMotion, so a changed token
    // needs its row edited too. Only the reduceMotion row is looked up, once per build.
    c->addWidget(showcase::keyValueCard({{QStringLiteral("AppMotion.fast"), QStringLiteral("120ms")},
                                         {QStringLiteral("AppMotion.short"), QStringLiteral("200ms")},
                                         {QStringLiteral("AppMotion.medium"), QStringLiteral("300ms")},
                                         {QStringLiteral("AppMotion.long"), QStringLiteral("450ms")},
                                         {QStringLiteral("reduceMotion"), reduceMotionAt(context) ? QStringLiteral("true") : QStringLiteral("false")}}));
    c->addWidget(gap(20));
    // Created without a parent; the layout makes it a child of w. It looks up its own duration on
    // each flip, so it does not depend on the value shown in the table.
    c->addWidget(new MotionTokensExample);
    return w;
}
}  // namespace

// The order of the entries is the order of the returned list. Builders are passed by name and not
// called here, so making the list creates no widgets. A new section needs a function that takes
// the context widget and returns a widget; the default arguments declared for the make functions
// are not part of their type, so these fit alongside the local builders.
QList<ShowcaseSection> layoutSections() {
    return {
        {QStringLiteral("Grid"), QStringLiteral("Responsive.when<int>() picks columns per tier."), gridSection},
        {QStringLiteral("Two-pane"),
         QStringLiteral("Master/detail: list + content side-by-side at ≥ 920dp, single-pane below. Resize the window to see it collapse."),
         twoPaneSection},
        {QStringLiteral("Padding"), QStringLiteral("HorizontalSpacing.forDevice / HorizontalPadding."), makePagePaddingExample},
        {QStringLiteral("Spacing"), QStringLiteral("Semantic AppSpacing tokens shown together with the MaterialSpacer widget."),
         makeSemanticSpacingExample},
        {QStringLiteral("Centered"), QStringLiteral("ConstrainedWidth with AppContentWidth tokens."), makeCenteredReadingExample},
        {QStringLiteral("Text scale"), QStringLiteral("TextScale clamps at the app root."), textScaleSection},
        {QStringLiteral("AppBar"), QStringLiteral("AppBarHeight per window size."), appBarSection},
        {QStringLiteral("Size vs Input"),
         QStringLiteral("DeviceClass (width) and InputKind (platform) are independent axes. Resize to change size; platform fixes input."),
         makeHandheldAwareExample},
        {QStringLiteral("M3 rules"), QStringLiteral("WindowSize feeds the navigation rules of Material 3."), rulesSection},
        {QStringLiteral("RTL"), QStringLiteral("AppSpacing.only with insets that follow the reading direction."), makeRtlPaddingExample},
        {QStringLiteral("Composed"), QStringLiteral("Full settings-style screen combining all tokens."), composedSection},
        {QStringLiteral("Skeletons"),
         QStringLiteral("AppSkeleton primitives + patterns. Shimmer honours reduce-motion & RTL; counts / columns scale per tier."),
         skeletonsSection},
        {QStringLiteral("Density"),
         QStringLiteral("AppDensity tokens for custom widgets. Toggle the density pill in Settings (compact / comfortable / spacious) "
                        "and watch the card padding, button padding, list-tile spacing, tap target floor, and adjacent-tap gap all retile."),
         densitySection},
        {QStringLiteral("Motion"),
         QStringLiteral("AppMotion duration tokens (fast / short / medium / long) wrapped with `AppMotion.fromContext` so animations "
                        "collapse to zero when the OS reduce-motion accessibility setting is on. Tap the tile to flip state."),
         motionSection},
        {QStringLiteral("Semantic colors"),
         QStringLiteral("AppColors carries success, warning and info containers, a separator, a scrim and an eight-colour chart "
                        "palette safe for colour-vision deficiencies, checked for sufficient contrast."),
         makeSemanticColorsExample},
        {QStringLiteral("Contrast"),
         QStringLiteral("WcagContrast.ratio gives the contrast ratio of a foreground and background pair; this tab is for exploration only."),
         makeContrastCheckerExample},
        {QStringLiteral("Tenant brand"),
         QStringLiteral("The scheme's primary colour follows the active tenant's brand colour, read from the session snapshot when the "
                        "theme is built, so signing in to a tenant with its own primary colour recolours this surface."),
         makeTenantBrandExample},
        {QStringLiteral("Form factor"),
         QStringLiteral("The device-type detector decides once, at start-up and from the window's logical size, whether the device is a "
                        "handheld or a tablet; that picks the design-size baseline of the size-scaling layer."),
         makeFormFactorExample},
    };
}
