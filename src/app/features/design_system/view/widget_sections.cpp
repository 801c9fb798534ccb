/*
 * Builds the kit-widget tabs of the showcase and lists them, in tab order, for the page that shows
 * them. widgetSections() pairs each title and description with a builder, and nothing is
 * constructed until a builder is called with the page's widget as context. A builder returns a new
 * widget without a parent, which the caller has to place. Static samples are assembled here from
 * small helpers, while samples with state of their own are handed to the demo classes. The context
 * supplies theme colors, the session's active tenant and the anchor for floating messages.
 */
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/app_session/domain/session_snapshot_source.h"
#include "features/design_system/view/layout_examples.h"
#include "features/design_system/view/showcase_blocks.h"
#include "features/design_system/view/showcase_demos.h"
#include "features/design_system/view/showcase_section.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/buttons/app_circle_action.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_brand_header.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/display/app_stepper.h"
#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/app_flash_message.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

using showcase::caption;
using showcase::classDivider;
using showcase::classHeader;
using showcase::columnOn;
using showcase::gap;
using showcase::rowOn;
using showcase::text;

namespace {
// Shared body text for the inline, stacked and floating flash messages, so the three forms can be
// compared with the same content.
const QString kLorem = QStringLiteral("Lorem ipsum dolor sit amet, consec tetur adipiscing elit.");

// Takes the color by value, so the theme color passed in stays unchanged. The alpha runs from 0,
// fully transparent, to 1, opaque; 0.08 leaves a faint tint of about 20 out of 255.
QColor withAlpha(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}

// Stacks the items from top to bottom in list order. Sections whose parts can all be written as
// expressions use this, while those that need loops or intermediate variables fill a columnOn()
// layout directly. An item may appear only once, since a widget has a single place in a layout.
QWidget* column(const QList<QWidget*>& items) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    for (QWidget* item : items) c->addWidget(item);
    return w;
}

// Goes through the button family one class at a time: a header, a wrapped row or a demo, then a
// divider. The callbacks given here have empty bodies, so pressing a sample has no effect outside
// the control. The context is needed only for the error and primary colors used further down.
QWidget* buttonsSection(QWidget* context) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    c->addWidget(classHeader(QStringLiteral("AppActionButton"), QStringLiteral("Compact pill — filled or outlined. Header rows, dense toolbars.")));
    AppActionButton::Options primary;
    primary.icon = QStringLiteral("plus");
    AppActionButton::Options outlined;
    outlined.icon = QStringLiteral("edit");
    // Set before the copy below, so the disabled sample inherits the outlined look and changes
    // just its icon and enabled flag.
    outlined.filled = false;
    // The kit's disabled action button ignores presses; the label stays as the page names it.
    AppActionButton::Options disabled = outlined;
    disabled.icon = QStringLiteral("x");
    disabled.enabled = false;
    c->addWidget(showcase::wrap({new AppActionButton(QStringLiteral("Primary"), [] {}, primary),
                                 new AppActionButton(QStringLiteral("Outlined"), [] {}, outlined),
                                 new AppActionButton(QStringLiteral("Disabled (taps fire)"), [] {}, disabled)},
                                12, 8));
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppCircleAction"), QStringLiteral("Bigger one-pane / mobile-friendly action — circle-avatar icon + label.")));
    auto* enabledCircle = new AppCircleAction(QStringLiteral("printer"), QStringLiteral("Enabled"), [] {}, true, 35);
    auto* disabledCircle = new AppCircleAction(QStringLiteral("printer"), QStringLiteral("Disabled (taps fire)"), [] {}, false, 35);
    // The widths are fixed by hand to suit the labels: 160 for the short one and 240 for the
    // longer one. Together with the spacing of 20 the pair takes 420 pixels on one line. A longer
    // label needs a wider value here.
    enabledCircle->setFixedWidth(160);
    disabledCircle->setFixedWidth(240);
    // Gives the second circle a name by which findChild() can locate it, as the two share a class
    // and an icon.
    disabledCircle->setObjectName(QStringLiteral("mutedCircle"));
    c->addWidget(showcase::wrap({enabledCircle, disabledCircle}, 20, 8));
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppToolbarIconButton"),
                             QStringLiteral("Compact 36×36 icon button with optional numeric badge. Dense toolbars (filter, columns, …).")));
    auto* toolbar = new QWidget;
    QHBoxLayout* tr = rowOn(toolbar, 12);
    AppToolbarIconButton::Options plain;
    AppToolbarIconButton::Options badged;
    badged.badgeCount = 3;
    tr->addWidget(new AppToolbarIconButton(QStringLiteral("filter"), QStringLiteral("Filter"), [] {}, plain));
    tr->addWidget(new AppToolbarIconButton(QStringLiteral("filter"), QStringLiteral("Filter (3 active)"), [] {}, badged));
    // Uses the same options as the first button; what differs is the empty callback in place of a
    // do-nothing lambda. An empty std::function tests false, whereas a lambda with an empty body
    // still counts as a callback, so the two are not interchangeable.
    tr->addWidget(new AppToolbarIconButton(QStringLiteral("filter"), QStringLiteral("Disabled"), {}, plain));
    // Takes up the spare width, which keeps the three buttons together at the leading edge instead
    // of spread across the row.
    tr->addStretch();
    c->addWidget(toolbar);
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppCountBadge"),
                             QStringLiteral("Numeric count pill — filled (selected) or muted. Reusable in tabs, toggles, filter chips, "
                                            "anywhere a count sits next to a label.")));
    // Covers both styles and a range of widths: three digits, two digits, one digit, and zero as
    // an explicit value.
    c->addWidget(showcase::wrap({new AppCountBadge(128, true), new AppCountBadge(55, false), new AppCountBadge(3, true),
                                 new AppCountBadge(0, false)},
                                12, 12));
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppSegmentedTextToggle"),
                             QStringLiteral("Bordered pill with N selectable text segments + optional count badges. Dataset toggles, "
                                            "category selectors, or any labelled segmented control.")));
    c->addWidget(new SegmentedTextToggleDemo);
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppSegmentedIconToggle"),
                             QStringLiteral("Bordered pill with N selectable icon segments. Used for view mode toggles (cards / table), "
                                            "layout switches, or any 2–4 icon segmented control.")));
    c->addWidget(new SegmentedIconToggleDemo);
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppTextLink"),
                             QStringLiteral("A tappable text-only action without the intrinsic width of a button, for rows with flexible space.")));
    // The three option sets build on each other by copying: reset keeps the thick weight and adds
    // the error color, and clear keeps both and adds an icon. Each copy is taken after the
    // previous set is complete, so moving an assignment below a copy would drop it from the later
    // links.
    AppTextLink::Options link;
    link.weight = AppTextLinkWeight::thick;
    AppTextLink::Options reset = link;
    reset.color = ctx::colorScheme(context).error;
    AppTextLink::Options clear = reset;
    clear.icon = QStringLiteral("x");
    c->addWidget(showcase::wrap({new AppTextLink(QStringLiteral("View details"), [] {}, link),
                                 new AppTextLink(QStringLiteral("Reset"), [] {}, reset),
                                 new AppTextLink(QStringLiteral("Clear all"), [] {}, clear)},
                                20, 8));
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppButtonStyles"),
                             QStringLiteral("Shared primary and secondary filled-button styles locked to the control height so they line up "
                                            "with inputs; the secondary one is a faint tinted fill with a matching border and neutral text.")));
    // Builds a button from a style function alone and leaves the other options at their defaults,
    // so the samples in the row differ only in label and style. The style is taken by value and
    // moved on, which spares a second copy.
    auto styled = [](const QString& label, ButtonStyleFn style) {
        AppActionButton::Options o;
        o.style = std::move(style);
        return new AppActionButton(label, [] {}, o);
    };
    c->addWidget(showcase::wrap({styled(QStringLiteral("Primary"), AppButtonStyles::primaryStyle()),
                                 styled(QStringLiteral("Secondary"), AppButtonStyles::secondaryStyle()),
                                 styled(QStringLiteral("Primary (custom color)"), AppButtonStyles::primaryStyle(ctx::colorScheme(context).error)),
                                 styled(QStringLiteral("Secondary (tinted)"), AppButtonStyles::secondaryStyle(ctx::colorScheme(context).primary))},
                                12, 12));
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppButtonSpinner"),
                             QStringLiteral("Drop-in spinner for a button's child while busy — swap the label for it, no button change. "
                                            "Its color follows the button foreground, so it reads on primary and secondary alike.")));
    // Same idea as styled, but with loading switched on and an empty label, so the spinner is the
    // content on show. The primary and secondary styles are both passed through it to show the
    // spinner against each fill.
    auto busy = [](ButtonStyleFn style) {
        AppActionButton::Options o;
        o.style = std::move(style);
        o.isLoading = true;
        return new AppActionButton(QString(), [] {}, o);
    };
    c->addWidget(showcase::wrap({busy(AppButtonStyles::primaryStyle()), busy(AppButtonStyles::secondaryStyle())}, 12, 12));
    return w;
}

// Frames a gradient sample. The gradients shown here wrap an empty QWidget that has no content to
// give them a height, so the box fixes it at 150 pixels.
QWidget* roundedBox(QWidget* child) {
    auto* box = new showcase::ColorBox({}, 16);
    box->setFixedHeight(150);
    QVBoxLayout* l = columnOn(box);
    l->addWidget(child);
    return box;
}

QWidget* gradientSection(QWidget* context) {
    // The colors are read while the section is being built and passed on as values. The functions
    // given to ColorBox and GlyphIcon elsewhere differ: they receive a widget and look up the
    // scheme whenever they are called.
    const ColorScheme& s = ctx::colorScheme(context);
    // A scheme may leave tertiary unset, which shows as an invalid QColor. The secondary color
    // then takes its place, so the palette below still has three usable entries.
    const QColor tertiary = s.tertiary.isValid() ? s.tertiary : s.secondary;
    return column({classHeader(QStringLiteral("AppGradientBackground"), QStringLiteral("Default brand wash — light/dark aware.")),
                   roundedBox(new AppGradientBackground(new QWidget)), classDivider(),
                   classHeader(QStringLiteral("AppGradientBackground(colors: …)"),
                               QStringLiteral("Retinted with tenant colors — three-color palette, stops auto-distribute.")),
                   roundedBox(new AppGradientBackground(new QWidget, AppGradientBackground::Kind::page, {s.primary, tertiary, s.surface}))});
}

// Shows each status in three forms: inline, stacked and as a floating message fired by a button.
// The first two loops run over the same array, so a status added there appears in both, while the
// buttons also need a matching name and a higher loop bound.
QWidget* flashSection(QWidget* context) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    const AppFlashStatus statuses[] = {AppFlashStatus::error, AppFlashStatus::warning, AppFlashStatus::success, AppFlashStatus::info,
                                       AppFlashStatus::neutral};
    // Runs parallel to statuses: the entry at an index names the status at that index, for example
    // names[2] is "success" for AppFlashStatus::success. Reordering one array without the other
    // would make a button fire a status that its label doesn't name.
    const QString names[] = {QStringLiteral("error"), QStringLiteral("warning"), QStringLiteral("success"), QStringLiteral("info"),
                             QStringLiteral("neutral")};
    c->addWidget(classHeader(QStringLiteral("AppFlashMessage — inline"), QStringLiteral("Icon beside the heading; body below. Compact default.")));
    for (AppFlashStatus s : statuses) {
        c->addWidget(new AppFlashMessage(s, QStringLiteral("Heading"), kLorem, [] {}));
        c->addWidget(gap(12));
    }
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppFlashMessage — stacked"), QStringLiteral("Icon on top; heading + body stacked below.")));
    for (AppFlashStatus s : statuses) {
        c->addWidget(new AppFlashMessage(s, QStringLiteral("Heading"), kLorem, [] {}, AppFlashLayout::stacked));
        c->addWidget(gap(12));
    }
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppFlash.show() — floating overlay"),
                             QStringLiteral("Slides in from the top and auto-dismisses. Tap to fire.")));
    QList<QWidget*> buttons;
    // The button callbacks run long after this function has returned, when the page may already be
    // gone. QPointer turns null once the widget is destroyed, so the check in the callback skips
    // the message instead of using a dangling pointer.
    QPointer<QWidget> page = context;
    // The bound must match the length of both arrays, which is five.
    for (int i = 0; i < 5; ++i) {
        AppActionButton::Options o;
        o.style = AppButtonStyles::secondaryStyle();
        // Copied into a local so that the lambda captures the value. The array lives on this
        // function's stack and no longer exists when the button is pressed.
        const AppFlashStatus status = statuses[i];
        auto* b = new AppActionButton(names[i], [page, status] {
            if (page) AppFlash::show(page, status, QStringLiteral("Heading"), kLorem, true);
        }, o);
        // Yields names such as "flash:error", which let a single button be found whatever its
        // position in the row.
        b->setObjectName(QStringLiteral("flash:") + names[i]);
        buttons << b;
    }
    c->addWidget(showcase::wrap(buttons, 12, 8));
    return w;
}

// Shows the horizontal dividers stacked with captions and the vertical ones between words in a
// row. It needs nothing from the theme itself, so the context goes unnamed.
QWidget* dividerSection(QWidget*) {
    auto* row = new QWidget;
    // A vertical line has no natural length, so the row's fixed height of 40 gives the dividers
    // something to span.
    row->setFixedHeight(40);
    QHBoxLayout* r = rowOn(row, 8);
    r->addWidget(text(QStringLiteral("hairline"), TextRole::bodyMedium));
    // The argument true asks for the vertical form; the calls without an argument below give the
    // horizontal one.
    r->addWidget(AppDivider::hairline(true));
    r->addWidget(text(QStringLiteral("between"), TextRole::bodyMedium));
    r->addWidget(AppDivider::standard(true));
    r->addWidget(text(QStringLiteral("standard"), TextRole::bodyMedium));
    r->addStretch();
    return column({caption(QStringLiteral("AppDivider.hairline()")), gap(8), AppDivider::hairline(), gap(20),
                   caption(QStringLiteral("AppDivider.standard()")), gap(8), AppDivider::standard(), gap(20),
                   caption(QStringLiteral("vertical")), gap(8), row});
}

// Sample body for the section cards. The margin of 16 on each side belongs to this widget, so the
// text keeps its distance from the edge whatever the card adds around it.
QWidget* paddedText(const QString& value) {
    auto* w = new QWidget;
    QVBoxLayout* l = columnOn(w);
    l->setContentsMargins(16, 16, 16, 16);
    l->addWidget(text(value, TextRole::bodyMedium));
    return w;
}

// Prepares one set of options for each card variant, then lists the cards in a column. The header
// widgets inside custom are plain pointers to single objects, so that set can serve one card only;
// a second card built from it would be given the same widgets.
QWidget* sectionCardSection(QWidget*) {
    AppSectionCard::TitledOptions titled;
    // A sample number for the badge. It isn't derived from the body, which holds a single line of
    // text.
    titled.count = 5;
    AppSectionCard::Options custom;
    custom.headerStart = text(QStringLiteral("Custom header"), TextRole::titleSmall, 600);
    // The icon color is given as a function of the widget, so it is looked up from the scheme that
    // applies to the icon itself and not fixed while this section is built.
    custom.headerTrailing = new showcase::GlyphIcon(QStringLiteral("dots"), 20, [](const QWidget* w) { return ctx::colorScheme(w).outline; });
    custom.showHeaderDivider = true;
    AppSectionCard::Options bodyOnly;
    bodyOnly.tinted = true;
    return column({classHeader(QStringLiteral("AppSectionCard.titled"), QStringLiteral("Title + count badge header, collapsible body.")),
                   AppSectionCard::titled(paddedText(QStringLiteral("Collapsible body — tap the header to toggle.")),
                                          QStringLiteral("Order Items"), titled),
                   gap(12), classDivider(),
                   classHeader(QStringLiteral("AppSectionCard — custom header"), QStringLiteral("headerStart + headerTrailing, non-collapsible.")),
                   new AppSectionCard(paddedText(QStringLiteral("Body content.")), custom), gap(12), classDivider(),
                   classHeader(QStringLiteral("AppSectionCard — body only / tinted"), QStringLiteral("No header; tinted shell on wide screens.")),
                   new AppSectionCard(paddedText(QStringLiteral("Body-only section card.")), bodyOnly)});
}

// Shows the header twice; the only difference is the constructor flag that adds the theme toggle.
QWidget* brandHeaderSection(QWidget*) {
    return column({classHeader(QStringLiteral("AppBrandHeader"), QStringLiteral("Logo + locale toggle (default).")), new AppBrandHeader(false),
                   gap(20), classDivider(),
                   classHeader(QStringLiteral("AppBrandHeader — with theme toggle"), QStringLiteral("showThemeToggle: true.")),
                   new AppBrandHeader(true)});
}

// A scrolling list of demo rows, as a list view of a real screen.
QWidget* demoList(int rows, std::optional<int> selected) {
    auto* w = new QWidget;
    auto* scroll = seeThroughScrollArea(w);
    QVBoxLayout* c = columnOn(w);
    c->setContentsMargins(0, 8, 0, 8);
    for (int i = 0; i < rows; ++i) {
        if (i > 0) c->addWidget(AppDivider::hairline());
        // The index counts from zero while the labels count from one, so selected = 1 highlights
        // "Item 2". An empty optional never equals an int, so std::nullopt leaves every row
        // unselected without a separate check.
        const bool on = selected == i;
        // Both kinds of row use the same box and differ only in alpha, 0.08 against 0, so
        // selecting a row doesn't alter its layout. The flag is captured by value because the
        // function outlives this loop pass.
        auto* row = new showcase::ColorBox([on](const QWidget* x) { return withAlpha(ctx::colorScheme(x).primary, on ? 0.08 : 0); }, 8);
        row->setObjectName(on ? QStringLiteral("selectedRow") : QStringLiteral("row"));
        QHBoxLayout* r = rowOn(row, 8);
        // With the 28-pixel square, the margins of 8 above and below make a row at least 44 pixels
        // high. Six rows and the list's own 16 pixels of margin come to 280, plus five hairlines;
        // the split heights in panesSection() have to allow for this.
        r->setContentsMargins(12, 8, 12, 8);
        auto* square = new showcase::ColorBox([](const QWidget* x) { return withAlpha(ctx::colorScheme(x).primary, 0.18); }, 6);
        square->setFixedSize(28, 28);
        r->addWidget(square);
        auto* label = text(QStringLiteral("Item %1").arg(i + 1), TextRole::bodyMedium, on ? 700 : 500);
        label->setObjectName(on ? QStringLiteral("selectedLabel") : QStringLiteral("label"));
        // The stretch factor of 1 hands the remaining width to the label, so the square stays at
        // the leading edge.
        r->addWidget(label, 1);
        c->addWidget(row);
    }
    // Collects spare height below the last row. Without it, a list shorter than its pane would
    // have its rows pulled apart.
    c->addStretch();
    // Returns the scroll area and not the inner widget that holds the rows, so callers place the
    // scrolling view as a whole.
    return scroll;
}

// Sample content for the right pane. An empty title leaves out both the heading and the gap under
// it, so the body starts at the top margin; an empty body is replaced by a general placeholder
// text.
QWidget* demoDetail(const QString& title, const QString& body = {}) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    c->setContentsMargins(20, 20, 20, 20);
    if (!title.isEmpty()) {
        c->addWidget(text(title, TextRole::titleMedium, 700));
        c->addWidget(gap(8));
    }
    auto* b = text(body.isEmpty() ? QStringLiteral("Detail pane content goes here. In a real screen this is where the form, the "
                                                   "read-only summary, or the editor lives.")
                                  : body,
                   TextRole::bodyMedium, 0, [](const QWidget* x) { return ctx::colorScheme(x).onSurfaceVariant; });
    b->setLineHeight(1.4);
    c->addWidget(b);
    c->addStretch();
    return w;
}

// Builds three split views of different shape through one local helper, so they differ only in the
// values passed to it. The chip strip and the mail-like header are made first, because the
// examples take finished widgets.
QWidget* panesSection(QWidget*) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w);
    c->addWidget(classHeader(QStringLiteral("DesktopSplitView"),
                             QStringLiteral("Master / detail layouts — three realistic configurations: default 2:1 with a topLevels strip, "
                                            "a detail-heavy 2:3 variant with a rightHeader, and an empty-state slot via DesktopEmptyPane.")));
    // The strip joins the chips and a hairline into one widget, so the first example can pass it
    // as a single topLevels entry.
    auto* strip = new QWidget;
    QVBoxLayout* sc = columnOn(strip);
    QList<QWidget*> chips;
    for (const QString& label : {QStringLiteral("All"), QStringLiteral("Open"), QStringLiteral("In progress"), QStringLiteral("Done")})
        chips << new AppFilterChip(label, label == QStringLiteral("All"), {});
    auto* chipWrap = showcase::wrap(chips, 8, 8);
    chipWrap->setContentsMargins(8, 8, 8, 8);
    sc->addWidget(chipWrap);
    sc->addWidget(AppDivider::hairline());
    // One example: a caption over a split of the given height, named for the tests.
    struct Example {
        // The examples below fill this struct with designated initializers, which C++ requires in
        // declaration order. Moving a field here means moving it in each of those lists as well.
        QList<QWidget*> topLevels;
        QWidget* left;
        QWidget* right;
        QString leftTitle;
        QWidget* rightHeader;
        // Share of the width for the right pane, measured against the fixed left share of 2: a
        // value of 1 gives 2:1 and 3 gives 2:3.
        int rightFlex;
    };
    // Turns an Example into a split view and appends caption, gap and view to the section's
    // column. It captures the layout pointer by value and adds directly to it, so the order of the
    // calls is the order on the page. The last example passes true to leave out the 32-pixel gap
    // that separates it from a following one.
    auto example = [c](const QString& title, const Example& e, const QString& name, int height, bool last = false) {
        DesktopSplitView::Config config;
        config.topLevels = e.topLevels;
        config.left = e.left;
        config.right = e.right;
        config.leftTitle = e.leftTitle;
        config.rightHeader = e.rightHeader;
        config.rightFlex = e.rightFlex;
        config.leftFlex = 2;
        // Clears the left padding because demoList() brings its own margins: 8 above and below the
        // list, and 12 at the sides of each row.
        config.leftPadding = QMarginsF(0, 0, 0, 0);
        auto* split = new DesktopSplitView(std::move(config));
        split->setObjectName(name);
        // The split sits in a column that sets no height for it, so each example states its own; a
        // list taller than its pane scrolls inside it.
        split->setFixedHeight(height);
        c->addWidget(caption(title));
        c->addWidget(gap(8));
        c->addWidget(split);
        if (!last) c->addWidget(gap(32));
    };
    example(QStringLiteral("1. Master / detail · leftTitle · flex 2:1 · topLevels strip"),
            {.topLevels = {strip}, .left = demoList(6, 1), .right = demoDetail(QStringLiteral("Item 2")),
             .leftTitle = QStringLiteral("Tasks"), .rightHeader = nullptr, .rightFlex = 1},
            QStringLiteral("split1"), 380);  // the strip, the title and all six rows in view
    auto* header = new QWidget;
    QHBoxLayout* hr = rowOn(header, 8);
    hr->setContentsMargins(20, 12, 20, 8);
    // The stretch makes the title take the free width, which pushes the delete button to the
    // trailing edge.
    hr->addWidget(text(QStringLiteral("Re: Quarterly forecast"), TextRole::titleMedium, 700), 1);
    AppToolbarIconButton::Options trash;
    trash.color = [](const QWidget* x) { return ctx::colorScheme(x).error; };
    hr->addWidget(new AppToolbarIconButton(QStringLiteral("trash"), QStringLiteral("Delete"), [] {}, trash));
    // The title passed to demoDetail() is empty because the header above the pane already carries
    // one. Selecting index 2 highlights "Item 3".
    example(QStringLiteral("2. Detail-heavy · flex 2:3 · rightHeader"),
            {.topLevels = {},
             .left = demoList(5, 2),
             .right = demoDetail({}, QStringLiteral("Right-pane header carries the title + actions; the body keeps a clean content "
                                                    "surface. Use this shape for thread / document reading flows.")),
             .leftTitle = QStringLiteral("Inbox"), .rightHeader = header, .rightFlex = 3},
            QStringLiteral("split2"), 280);
    // No row is selected, in keeping with the empty pane on the right. Four rows need 192 pixels
    // plus three hairlines, which fits within the height of 260 if the title above them stays
    // small.
    example(QStringLiteral("3. Empty state · DesktopEmptyPane"),
            {.topLevels = {},
             .left = demoList(4, std::nullopt),
             .right = new DesktopEmptyPane(QStringLiteral("Nothing selected"), QStringLiteral("Pick an item from the list to see its details."),
                                           new showcase::GlyphIcon(QStringLiteral("hand-finger"), 48,
                                                                   [](const QWidget* x) { return ctx::colorScheme(x).outline; })),
             .leftTitle = QStringLiteral("Customers"), .rightHeader = nullptr, .rightFlex = 1},
            QStringLiteral("split3"), 260, true);
    return w;
}

// Returns a new vector on each call, so the three steppers share sample data but no state. An
// entry holds an icon name, a title and a step label.
std::vector<AppStepItem> demoSteps() {
    return {{QStringLiteral("building-store"), QStringLiteral("Select tenant"), QStringLiteral("Step 1")},
            {QStringLiteral("settings"), QStringLiteral("Setup type"), QStringLiteral("Step 2")},
            {QStringLiteral("home"), QStringLiteral("Pick location"), QStringLiteral("Step 3")},
            {QStringLiteral("edit"), QStringLiteral("Name device"), QStringLiteral("Step 4")}};
}

// Shows the same four steps on both axes and then as completed. Indexes count from zero, so 2
// refers to "Pick location", which is labelled "Step 3".
QWidget* stepperSection(QWidget*) {
    auto* vertical = new AppStepper(demoSteps(), 2, Qt::Vertical);
    // Sets the length of the vertical stepper by hand: 360 pixels for four steps is about 90 for
    // each.
    vertical->setFixedHeight(360);
    return column({caption(QStringLiteral("Axis.vertical · currentIndex: 2")), gap(16), vertical, gap(20),
                   caption(QStringLiteral("Axis.horizontal · currentIndex: 2")), gap(16), new AppStepper(demoSteps(), 2, Qt::Horizontal), gap(20),
                   caption(QStringLiteral("allDone: true (completed)")), gap(16), new AppStepper(demoSteps(), 3, Qt::Horizontal, true)});
}

// Finds the logo path of the active tenant through the session source in scope. A missing source,
// a missing snapshot and a missing tenant all lead to an empty string, so the showcase also works
// where no session is available.
QString activeLogo(const QWidget* context) {
    const SessionSnapshotSource* source = Scope::maybeOf<SessionSnapshotSource>(context);
    const AppSessionSnapshotPtr snapshot = source ? source->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->activeTenant) return {};
    return snapshot->activeTenant->logoSquarePath;
}

// Puts a logo above its label and fixes both its size and its object name, so a tile can be found
// by names such as "logo:live". Changing a label therefore changes the name as well.
QWidget* logoTile(TenantLogo* logo, const QString& label) {
    auto* w = new QWidget;
    QVBoxLayout* c = columnOn(w, 8);
    logo->setFixedSize(64, 64);
    logo->setObjectName(QStringLiteral("logo:") + label);
    // The alignment keeps the logo at the leading edge, which is the right side in a right-to-left
    // layout, instead of centering it in a tile made wider by its label.
    c->addWidget(logo, 0, Qt::AlignLeading);
    c->addWidget(text(label, TextRole::labelSmall));
    return w;
}

// Places the live logo next to its fallbacks. The path is read once, during building, and used for
// both the "live" and the "rounded" tile, which differ in the last number, 8 against 12. With no
// active tenant the path is empty, and the "live" tile gets the same arguments as "null → asset".
QWidget* tenantLogoSection(QWidget* context) {
    const QString url = activeLogo(context);
    auto* monogram = new showcase::ColorBox(
        [](const QWidget* x) {
            const ColorScheme& s = ctx::colorScheme(x);
            // Falls back to the primary color when the scheme has no container color, so the box
            // isn't given an invalid one.
            return s.primaryContainer.isValid() ? s.primaryContainer : s.primary;
        },
        8);
    QVBoxLayout* m = columnOn(monogram);
    auto* vanto = text(QStringLiteral("VANTO"), TextRole::labelSmall, 700, [](const QWidget* x) { return ctx::colorScheme(x).primary; });
    // The label fills the box through the layout, so centering has to be set on the text itself to
    // place it in the middle both ways.
    vanto->setAlignment(Qt::AlignCenter);
    m->addWidget(vanto);
    return column({caption(QStringLiteral("Active tenant logo (live)")), gap(16),
                   showcase::wrap({logoTile(new TenantLogo(url, 64, 8), QStringLiteral("live")),
                                   logoTile(new TenantLogo({}, 64, 8), QStringLiteral("null → asset")),
                                   logoTile(new TenantLogo({}, 64, 8, monogram), QStringLiteral("custom fallback")),
                                   logoTile(new TenantLogo(url, 64, 12), QStringLiteral("rounded"))},
                                  20, 20)});
}
}  // namespace

// The position in this list decides the tab number: "AppInput" comes first as tab 19, and "Tenant
// logo" is the fifteenth entry and so tab 33. Inserting a section shifts those after it, and the
// range stated in the header must follow. Demos with state are wrapped in lambdas that ignore the
// context, while the functions above are passed directly because they already have the builder's
// signature.
QList<ShowcaseSection> widgetSections() {
    return {
        {QStringLiteral("AppInput"),
         QStringLiteral("AppInput follows the theme's input decoration and the density's inputContentPadding, detects right-to-left text "
                        "from its content and animates its clear and reveal toggles with AppMotion. Type into each field."),
         [](QWidget*) -> QWidget* { return new AppInputDemo; }},
        {QStringLiteral("AppSearchBar"),
         QStringLiteral("Unified search bar (replaces SearchField + CommonOrderSearchField). Built on AppInput.search with optional "
                        "debounce, distinct onCleared, custom leading + trailing actions. Watch the event log react to typing."),
         [](QWidget*) -> QWidget* { return new AppSearchBarDemo; }},
        {QStringLiteral("Buttons"),
         QStringLiteral("Every tappable action widget: AppActionButton, AppCircleAction, AppToolbarIconButton, AppTextLink, AppButtonStyles "
                        "and AppButtonSpinner. A disabled control only looks disabled and still runs its action, so callers can explain why."),
         buttonsSection},
        {QStringLiteral("Pill toggle"),
         QStringLiteral("AppPillToggle is a compact segmented pill drawn by the kit, so its height, radius and colours are fully "
                        "controllable; the selected segment fills the full height and is tinted with the brand colour by default. It "
                        "drives the sign-in locale and theme toggles. Tap to switch."),
         [](QWidget*) -> QWidget* { return new PillToggleDemo; }},
        {QStringLiteral("Gradient bg"),
         QStringLiteral("AppGradientBackground — full-bleed top-to-bottom gradient backdrop. Defaults to the brand wash (light/dark aware); "
                        "pass tenant colors (any count) / stops / begin / end to retint. Stops auto-distribute for custom palettes so it never throws."),
         gradientSection},
        {QStringLiteral("Flash message"),
         QStringLiteral("AppFlashMessage is a status notice (error, warning, success, info, neutral) with a leading accent, a tinted fill, "
                        "heading, body and optional close, inline or stacked. AppFlash.show floats it as a self-dismissing overlay at the "
                        "top; the buttons fire it."),
         flashSection},
        {QStringLiteral("Chips"),
         QStringLiteral("The full chip family — AppFilterChip (selectable toggle with per-slot colour overrides), AppRemovableChip (label "
                        "with trailing ×, accent overrideable), AppStatusChip (read-only semantic badge), AppChip (read-only base). Plain / "
                        "with-icon / custom-tint blocks each."),
         [](QWidget*) -> QWidget* { return new ChipsDemo; }},
        {QStringLiteral("Dropdowns"),
         QStringLiteral("AppLabeledDropdown pairs a label with an outlined dropdown, is generic over the value type (an absent value can "
                        "stand for \"All\") and replaces hand-made label-and-dropdown blocks."),
         [](QWidget*) -> QWidget* { return new AppLabeledDropdownDemo; }},
        {QStringLiteral("Divider"),
         QStringLiteral("AppDivider.hairline() (0.6 dp, outline @ 12 %) for separators inside a card; AppDivider.standard() (1.0 dp, "
                        "outlineVariant) for separators between sections. Both support `vertical: true`, indent / endIndent, and a colour override."),
         dividerSection},
        {QStringLiteral("Section card"),
         QStringLiteral("AppSectionCard — rounded bordered card with an optional header (custom or AppSectionCard.titled with a count "
                        "badge), a body, optional collapsible mode, and a tinted-shell variant. Compact mobile chrome resolves from width."),
         sectionCardSection},
        {QStringLiteral("Success sheet"),
         QStringLiteral("AppSuccessSheet — success bottom-sheet content (green check badge, title, optional message, full-width primary "
                        "action). Shared by the device-setup bind and password-reset success flows. Open via AppModal.sheet."),
         makeSuccessSheetSection},
        {QStringLiteral("Brand header"),
         QStringLiteral("AppBrandHeader — logo + locale toggle (optional theme toggle). The compact auth / setup header shown in place of "
                        "the app bar on mobile."),
         brandHeaderSection},
        {QStringLiteral("Desktop panes"),
         QStringLiteral("DesktopSplitView — the full master/detail layout with topLevels strip, leftTitle, rightHeader, custom flex, and "
                        "DesktopEmptyPane on the right side."),
         panesSection},
        {QStringLiteral("Stepper"),
         QStringLiteral("AppStepper — multi-step progress indicator, vertical (sidebar) or horizontal (compact top rail). Each step is an "
                        "icon node; connectors are solid once the preceding step is done, dashed otherwise. Drives the device-setup wizard rails."),
         stepperSection},
        {QStringLiteral("Tenant logo"),
         QStringLiteral("TenantLogo — the active tenant's square logo via the shared logo cache, with graceful fallbacks (VANTO asset by "
                        "default, or a custom widget such as a monogram). Used by the app bar, sidebar, settings, and the setup choice "
                        "cards. Distinct from TenantLogoLoader (the spinning loading state)."),
         tenantLogoSection},
    };
}
