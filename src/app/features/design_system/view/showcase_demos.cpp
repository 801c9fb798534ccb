/*
 * Interactive examples of the kit's toggles, inputs, search bars, chips and dropdowns. Each demo
 * builds its widgets in its constructor, and those with a choice to remember keep it in their own
 * fields. A tap calls a handler that updates the field, after which the demo refreshes its
 * readout, redraws its log or rebuilds its chips. The toggles do not rely on changing themselves:
 * controlled() passes the reported value back to them. Changes that could replace the widget being
 * tapped are queued until its event has been delivered.
 */
#include "features/design_system/view/showcase_demos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "features/design_system/view/showcase_blocks.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/pickers/app_labeled_dropdown.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/toggles/app_pill_toggle.h"
#include "ui_kit/widgets/toggles/app_segmented_icon_toggle.h"
#include "ui_kit/widgets/toggles/app_segmented_text_toggle.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

using showcase::classDivider;
using showcase::classHeader;
using showcase::columnOn;
using showcase::gap;
using showcase::text;

namespace {
// Returns a function rather than a colour, so each text resolves it against its own place in the
// theme.
ThemeColor onSurfaceVariant() {
    return [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; };
}

// Takes its own copy, so the caller's colour keeps its alpha; `a` runs from 0 to 1.
QColor withAlpha(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}

// Starts empty; the demo fills it from its own readout() once the label exists.
QLabel* readoutLabel(QWidget* parent) {
    auto* l = showcase::monoText({}, TextRole::labelSmall, 0, {}, parent);
    l->setObjectName(QStringLiteral("readout"));
    return l;
}
}  // namespace


namespace {
// A toggle that shows what it reports: the handler sets the value on the toggle it belongs to.
template <class Toggle, class Value, class Make>
Toggle* controlled(Make make, std::function<void(const Value&)> onValue) {
    // The handler is needed to build the toggle, yet must reach that toggle later. This shared
    // slot breaks the circle: the handler captures it empty, and it is filled once make has
    // returned. The QPointer inside turns null when the toggle is destroyed, so the handler and
    // the queued call both test it before use.
    auto self = std::make_shared<QPointer<Toggle>>();
    Toggle* toggle = make([self, onValue](const Value& v) {
        // Runs at once, before the queued setValue, so the demo's field already holds the new
        // value when the toggle is updated.
        if (onValue) onValue(v);
        // Set after the tap's event has been delivered: a toggle may rebuild its segments.
        if (*self)
            QMetaObject::invokeMethod(
                self->data(), [self, v] { if (*self) (*self)->setValue(v); }, Qt::QueuedConnection);
    });
    *self = toggle;
    // The caller still has to name the toggle and place it in a layout, which gives it a parent.
    return toggle;
}
}  // namespace

// Two toggles of the same class, one with text values and one with integers. Each starts from its
// field, language_ or index_, and writes the reported value back there. Tapping EN, for example,
// reports "en", stores it in language_ and then sets "en" on the toggle.
PillToggleDemo::PillToggleDemo(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* c = columnOn(this);
    c->addWidget(classHeader(QStringLiteral("AppPillToggle<String>"),
                             QStringLiteral("Two-segment text toggle (the auth AR / EN pattern).")));
    // The toggle reports a QVariant whatever the type of its values, so the callback converts it
    // back to the field's type.
    auto* language = controlled<AppPillToggle, QVariant>(
        [this](auto handler) {
            return new AppPillToggle({{QStringLiteral("ar"), QStringLiteral("AR"), {}}, {QStringLiteral("en"), QStringLiteral("EN"), {}}},
                                     language_, handler, {});
        },
        [this](const QVariant& v) { language_ = v.toString(); });
    language->setObjectName(QStringLiteral("languageToggle"));
    // With an alignment the toggle keeps its own width at the leading side, instead of being
    // stretched over the column.
    c->addWidget(language, 0, Qt::AlignLeading);
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppPillToggle<int>"),
                             QStringLiteral("Three-segment icon toggle — any number of segments, any T value type.")));
    auto* icons = controlled<AppPillToggle, QVariant>(
        [this](auto handler) {
            // The empty second entry leaves the label out, so these segments show only their
            // icons. The values 0, 1 and 2 match the positions.
            return new AppPillToggle({{0, {}, QStringLiteral("layout-grid")}, {1, {}, QStringLiteral("list")}, {2, {}, QStringLiteral("map")}},
                                     index_, handler, {});
        },
        [this](const QVariant& v) { index_ = v.toInt(); });
    icons->setObjectName(QStringLiteral("indexToggle"));
    c->addWidget(icons, 0, Qt::AlignLeading);
}

// One field for each kind of input. Every call of controller() makes a new text controller, so no
// two fields share their text.
AppInputDemo::AppInputDemo(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* c = columnOn(this, 12);
    // The controllers are children of the demo and end with it.
    auto controller = [this] { return new TextController({}, this); };
    // Each labelled field gets its own Options, so settings such as the clear button do not carry
    // over to the next one. The last three pass empty options and keep the defaults.
    AppInput::Options name;
    name.label = QStringLiteral("Name");
    name.hint = QStringLiteral("Walk-in");
    name.showClearButton = true;
    c->addWidget(AppInput::text(controller(), QStringLiteral("Customer name"), name));
    AppInput::Options email;
    email.label = QStringLiteral("Email");
    c->addWidget(AppInput::email(controller(), QStringLiteral("Customer email"), email));
    AppInput::Options password;
    password.label = QStringLiteral("Password");
    c->addWidget(AppInput::password(controller(), QStringLiteral("Password"), password));
    c->addWidget(AppInput::phone(controller(), QStringLiteral("Phone"), {}));
    c->addWidget(AppInput::number(controller(), QStringLiteral("Number"), {}));
    c->addWidget(AppInput::multiline(controller(), QStringLiteral("Notes"), {}));
}

// Three search bars report into one event log. Every callback goes through record() with the bar's
// name in front, so a line tells which bar sent it and which event it was.
AppSearchBarDemo::AppSearchBarDemo(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* c = columnOn(this);
    auto heading = [](const QString& value) { return text(value, TextRole::labelLarge, 0, onSurfaceVariant()); };
    // Typing ab in the first bar is logged as plain.onChanged("ab"). The callbacks copy this
    // lambda, because they run long after the constructor has returned.
    auto quoted = [](const QString& v) { return QStringLiteral("(\"%1\")").arg(v); };
    // The log is written only while the demo exists: the bars are its children.
    c->addWidget(heading(QStringLiteral("Plain (immediate)")));
    AppSearchBar::Options plain;
    plain.semanticLabel = QStringLiteral("Search plain");
    plain.hintText = QStringLiteral("Search…");
    plain.onChanged = [this, quoted](const QString& v) { record(QStringLiteral("plain.onChanged") + quoted(v)); };
    plain.onSubmitted = [this, quoted](const QString& v) { record(QStringLiteral("plain.onSubmitted") + quoted(v)); };
    plain.onCleared = [this] { record(QStringLiteral("plain.onCleared")); };
    auto* plainBar = new AppSearchBar(new TextController({}, this), plain);
    plainBar->setObjectName(QStringLiteral("plainSearch"));
    c->addWidget(plainBar);
    c->addWidget(gap(20));
    c->addWidget(heading(QStringLiteral("Debounced (300 ms)")));
    AppSearchBar::Options debounced;
    debounced.semanticLabel = QStringLiteral("Search debounced");
    debounced.hintText = QStringLiteral("Type fast — only the last value fires");
    // Set only on this bar, so its log lines can be compared with those of the immediate one. It
    // has no onSubmitted either, so submitting here adds no line.
    debounced.debounce = std::chrono::milliseconds(300);
    debounced.onChanged = [this, quoted](const QString& v) { record(QStringLiteral("debounced.onChanged") + quoted(v)); };
    debounced.onCleared = [this] { record(QStringLiteral("debounced.onCleared")); };
    auto* debouncedBar = new AppSearchBar(new TextController({}, this), debounced);
    debouncedBar->setObjectName(QStringLiteral("debouncedSearch"));
    c->addWidget(debouncedBar);
    c->addWidget(gap(20));
    c->addWidget(heading(QStringLiteral("With trailing filter button + ⌘K hint")));
    AppSearchBar::Options filtered;
    filtered.semanticLabel = QStringLiteral("Search with filters");
    filtered.hintText = QStringLiteral("Search…");
    filtered.onChanged = [this, quoted](const QString& v) { record(QStringLiteral("filtered.onChanged") + quoted(v)); };
    filtered.shortcutHint = QStringLiteral("⌘K");
    // Created without a parent and handed over through the trailing list. Its tap goes to the same
    // log, while this bar's own clear and submit events are not recorded.
    auto* filter = new AppToolbarIconButton(QStringLiteral("adjustments-horizontal"), QStringLiteral("Filter"),
                                            [this] { record(QStringLiteral("filter button tapped")); }, {});
    filter->setObjectName(QStringLiteral("filterButton"));
    filtered.trailing = {filter};
    auto* filteredBar = new AppSearchBar(new TextController({}, this), filtered);
    filteredBar->setObjectName(QStringLiteral("filteredSearch"));
    c->addWidget(filteredBar);
    c->addWidget(gap(20));
    logBox_ = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).surfaceContainer; }, 8);
    logBox_->setObjectName(QStringLiteral("eventLog"));
    // Installs the layout that showLog() empties and fills, so it has to come before the first
    // showLog().
    columnOn(logBox_, 4)->setContentsMargins(12, 12, 12, 12);
    c->addWidget(logBox_);
    // Draws the log while it is still empty, which gives the placeholder line.
    showLog();
}

// Puts the newest entry first and drops from the end, so the oldest go once there are more than
// kMaxLog. After A and then B the list reads B, A.
void AppSearchBarDemo::record(const QString& entry) {
    log_.prepend(entry);
    while (log_.size() > kMaxLog) log_.removeLast();
    showLog();
}

// Draws the whole log again from log_, heading included, so the labels never need matching with
// entries.
void AppSearchBarDemo::showLog() {
    QLayout* l = logBox_->layout();
    // takeAt hands the item over to the caller and returns null once the layout is empty. Deleting
    // an item does not delete its widget, so both go, the widget first because it is reached
    // through the item. Deleting at once works here because these are plain log texts, not the
    // search bars whose callbacks lead here.
    while (QLayoutItem* item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    l->addWidget(text(QStringLiteral("Event log"), TextRole::labelLarge, 600));
    if (log_.isEmpty()) {
        auto* empty = text(QStringLiteral("(type into a search bar to see events)"), TextRole::bodySmall, 0,
                           [](const QWidget* w) { return ctx::colorScheme(w).outline; });
        empty->setObjectName(QStringLiteral("emptyLog"));
        l->addWidget(empty);
        // The placeholder stands alone; entry lines are added only when there are some.
        return;
    }
    for (const QString& entry : log_) {
        auto* line = text(QStringLiteral("• ") + entry, TextRole::bodySmall);
        line->setObjectName(QStringLiteral("logLine"));
        l->addWidget(line);
    }
}

ChipsDemo::ChipsDemo(QWidget* parent) : QWidget(parent) {
    // rebuild() adds the body to this layout, so the layout must exist first.
    columnOn(this);
    rebuild();
}

// Labels appear in the order they were selected, not in chip order: choosing Low stock and then
// Active gives "Selected: Low stock, Active". With nothing selected a dash takes their place.
QString ChipsDemo::readout() const {
    return QStringLiteral("Selected: ") + (filters_.isEmpty() ? QStringLiteral("—") : filters_.join(QStringLiteral(", ")));
}

// removeOne returns false when the label is not in the list, so one call removes a selected label
// and otherwise the label is added. A label is therefore held at most once. Unlike a chip's tap,
// this rebuilds before it returns.
void ChipsDemo::toggleFilter(const QString& label) {
    if (!filters_.removeOne(label)) filters_.append(label);
    rebuild();
}

// Builds all the chips again from filters_, iconFilters_, healthy_ and errored_. The chips
// themselves are thrown away each time, so a selection that should survive a tap has to live in
// one of these fields.
void ChipsDemo::rebuild() {
    // Rebuilt after the tap that asked for it has been delivered.
    if (body_) body_->deleteLater();
    body_ = new QWidget(this);
    layout()->addWidget(body_);
    QVBoxLayout* c = columnOn(body_);
    c->setAlignment(Qt::AlignTop);
    // Wraps a change to the state into a chip's tap handler. The tap only queues the work; once
    // control is back in the event loop, the change is made and then the chips are rebuilt from
    // it, in that order. The call is queued on this demo, so Qt drops it if the demo is destroyed
    // first.
    auto later = [this](std::function<void()> change) {
        return [this, change] {
            QMetaObject::invokeMethod(this, [this, change] {
                change();
                rebuild();
            }, Qt::QueuedConnection);
        };
    };
    c->addWidget(classHeader(QStringLiteral("AppFilterChip"),
                             QStringLiteral("Toggle chip with selected/unselected states. Multi-select via Wrap; supports a "
                                            "leading icon and per-slot colour overrides.")));
    QList<QWidget*> filterChips;
    for (const QString& label : {QStringLiteral("Active"), QStringLiteral("Low stock"), QStringLiteral("Out of stock"), QStringLiteral("Archived")}) {
        // The label is captured by value, because the tap comes long after this loop has ended.
        // Whether the chip is selected is read from filters_ now and stays fixed until the next
        // rebuild.
        auto* chip = new AppFilterChip(label, filters_.contains(label), later([this, label] {
                                           if (!filters_.removeOne(label)) filters_.append(label);
                                       }));
        chip->setObjectName(QStringLiteral("filter:") + label);
        filterChips << chip;
    }
    // Has no handler and is always drawn unselected, and its label never enters filters_.
    filterChips << new AppFilterChip(QStringLiteral("Disabled"), false, {});
    c->addWidget(showcase::wrap(filterChips, 8, 8));
    c->addWidget(gap(12));
    // Reflects filters_ alone; the icon chips and the tinted chips below do not change this line.
    auto* selected = showcase::monoText(readout(), TextRole::labelSmall);
    selected->setObjectName(QStringLiteral("readout"));
    c->addWidget(selected);
    c->addWidget(gap(12));
    c->addWidget(text(QStringLiteral("With leading icons:"), TextRole::labelMedium));
    c->addWidget(gap(8));
    QList<QWidget*> iconChips;
    const std::pair<QString, QString> iconed[] = {{QStringLiteral("Starred"), QStringLiteral("star")},
                                                  {QStringLiteral("Pinned"), QStringLiteral("pin")},
                                                  {QStringLiteral("Hidden"), QStringLiteral("eye-off")}};
    // Works like the first group but on its own list, so the two selections are independent.
    for (const auto& [label, icon] : iconed) {
        iconChips << new AppFilterChip(label, iconFilters_.contains(label), later([this, label] {
                                           if (!iconFilters_.removeOne(label)) iconFilters_.append(label);
                                       }),
                                       icon);
    }
    c->addWidget(showcase::wrap(iconChips, 8, 8));
    c->addWidget(gap(12));
    c->addWidget(text(QStringLiteral("Custom success / danger tints (per-slot overrides):"), TextRole::labelMedium));
    c->addWidget(gap(8));
    // Read as plain colours once per rebuild, so unlike the ThemeColor functions these stay fixed
    // until the next rebuild.
    const QColor success = ctx::colors(this).success;
    const QColor error = ctx::colorScheme(this).error;
    // Derives the three selected-state colours from one accent: a faint background, a stronger
    // border and the full colour for the foreground. In 8-bit terms the alphas are about 31 and
    // 102 of 255. The parameter hides the column `c` inside this lambda.
    auto tint = [](const QColor& c) {
        AppFilterChip::Colors colors;
        colors.selectedBackground = withAlpha(c, 0.12);
        colors.selectedBorderColor = withAlpha(c, 0.40);
        colors.selectedForeground = c;
        return colors;
    };
    // Two separate flags, so both chips can be selected at the same time.
    c->addWidget(showcase::wrap({new AppFilterChip(QStringLiteral("Healthy"), healthy_, later([this] { healthy_ = !healthy_; }),
                                                   QStringLiteral("circle-check"), tint(success)),
                                 new AppFilterChip(QStringLiteral("Errored"), errored_, later([this] { errored_ = !errored_; }),
                                                   QStringLiteral("alert-circle"), tint(error))},
                                8, 8));
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppRemovableChip"),
                             QStringLiteral("Label + trailing ×. Active-filter chips, applied tags, recent-search tokens. "
                                            "Accent colour overrideable.")));
    // The handlers are empty, so pressing the × reports to nobody and the chips stay. The first
    // chip passes no accent and shows the default one.
    c->addWidget(showcase::wrap({new AppRemovableChip(QStringLiteral("Status: Active"), [] {}),
                                 new AppRemovableChip(QStringLiteral("Low stock"), [] {}, ctx::colors(this).warning),
                                 new AppRemovableChip(QStringLiteral("Errored"), [] {}, error)},
                                8, 8));
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppStatusChip"),
                             QStringLiteral("Read-only semantic badge — single-tone, accent colour over a tinted background. "
                                            "Paid / Pending / Failed / Shipped.")));
    // Only the shipped chip gets a style with an icon; the other three pass just a label and a
    // colour.
    AppStatusChip::Style shipped;
    shipped.icon = QStringLiteral("truck-delivery");
    c->addWidget(showcase::wrap({new AppStatusChip(QStringLiteral("Paid"), success),
                                 new AppStatusChip(QStringLiteral("Pending"), ctx::colors(this).warning),
                                 new AppStatusChip(QStringLiteral("Failed"), error),
                                 new AppStatusChip(QStringLiteral("Shipped"), ctx::colors(this).info, shipped)},
                                8, 8));
    c->addWidget(classDivider());
    c->addWidget(classHeader(QStringLiteral("AppChip"),
                             QStringLiteral("Base read-only pill — the foundation the others compose on top of. Use directly "
                                            "for custom tags that don't fit Filter / Status / Removable.")));
    // Both tags use the same small text and a corner radius of 4; only the first has a leading
    // icon.
    AppChip::Options tag;
    tag.leadingIcon = QStringLiteral("tag");
    tag.textRole = TextRole::labelSmall;
    tag.borderRadius = 4;
    AppChip::Options beta;
    beta.textRole = TextRole::labelSmall;
    beta.borderRadius = 4;
    c->addWidget(showcase::wrap({new AppChip(QStringLiteral("Custom tag"), tag), new AppChip(QStringLiteral("Beta"), beta)}, 8, 8));
}

// The switch has no default, so a compiler can warn when an enumerator is added without a name. A
// value outside the enum, possible through a cast from int, falls through to an empty string.
QString demoStockFilterName(DemoStockFilter filter) {
    switch (filter) {
        case DemoStockFilter::all: return QStringLiteral("all");
        case DemoStockFilter::inStock: return QStringLiteral("inStock");
        case DemoStockFilter::low: return QStringLiteral("low");
        case DemoStockFilter::out: return QStringLiteral("out");
    }
    return {};
}

// Two dropdowns over one readout: the first always holds one of the enum's values, while the
// second can also hold no value. Each handler stores the choice and then calls refresh(), which
// draws the line from both fields.
AppLabeledDropdownDemo::AppLabeledDropdownDemo(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* c = columnOn(this);
    auto heading = [](const QString& v) { return text(v, TextRole::labelLarge, 600, onSurfaceVariant()); };
    c->addWidget(heading(QStringLiteral("Enum-backed (non-nullable T)")));
    c->addWidget(gap(8));
    // The dropdown works with QVariant values, so the enum travels as an int and is cast back in
    // the handler.
    auto* stock = new AppLabeledDropdown(QStringLiteral("Stock availability"), int(stock_),
                                         {{int(DemoStockFilter::all), QStringLiteral("All")},
                                          {int(DemoStockFilter::inStock), QStringLiteral("In stock")},
                                          {int(DemoStockFilter::low), QStringLiteral("Low")},
                                          {int(DemoStockFilter::out), QStringLiteral("Out of stock")}},
                                         [this](const QVariant& v) {
                                             stock_ = DemoStockFilter(v.toInt());
                                             refresh();
                                         });
    stock->setObjectName(QStringLiteral("stockDropdown"));
    c->addWidget(stock);
    c->addWidget(gap(20));
    c->addWidget(heading(QStringLiteral("Nullable T (null = \"All\")")));
    c->addWidget(gap(8));
    // A null QVariant is both the starting value and the value of the All entry, so All is what
    // shows at first.
    auto* type = new AppLabeledDropdown(QStringLiteral("Type"), QVariant(),
                                        {{QVariant(), QStringLiteral("All")},
                                         {QStringLiteral("product"), QStringLiteral("Product")},
                                         {QStringLiteral("service"), QStringLiteral("Service")}},
                                        [this](const QVariant& v) {
                                            // Turns the null variant into an empty optional, so
                                            // "no type chosen" stays distinct from any text.
                                            type_ = v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
                                            refresh();
                                        });
    type->setObjectName(QStringLiteral("typeDropdown"));
    c->addWidget(type);
    c->addWidget(gap(12));
    // The handlers above reach this label through the demo when a choice is made, so it may be
    // created after them, but it must exist before refresh() below.
    readout_ = readoutLabel(this);
    c->addWidget(readout_);
    refresh();
}

QString AppLabeledDropdownDemo::readout() const {
    // An empty type_ prints as (All). With the low stock filter and no type the line reads
    // "Selected → stock: low, type: (All)". Giving both texts to one arg call keeps a percent sign
    // in the first from being taken as a marker.
    return QStringLiteral("Selected → stock: %1, type: %2").arg(demoStockFilterName(stock_), type_.value_or(QStringLiteral("(All)")));
}

void AppLabeledDropdownDemo::refresh() { readout_->setText(readout()); }

// Two independent toggles, one with two segments and one with three, share a single readout.
// Choosing Table and then Compact stores 1 in view_ and 2 in layout_, and the line becomes "view:
// 1, layout: 2".
SegmentedIconToggleDemo::SegmentedIconToggleDemo(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* c = columnOn(this);
    c->addWidget(text(QStringLiteral("2-segment (cards / table):"), TextRole::labelSmall));
    c->addWidget(gap(6));
    auto* views = controlled<AppSegmentedIconToggle, QVariant>(
        [this](auto handler) {
            return new AppSegmentedIconToggle({{.value = 0, .icon = QStringLiteral("layout-grid"), .tooltip = QStringLiteral("Cards")},
                                               {.value = 1, .icon = QStringLiteral("list"), .tooltip = QStringLiteral("Table")}},
                                              view_, handler, {});
        },
        [this](const QVariant& v) {
            // The field is set first because readout() reads it; the other way round the line
            // would show the previous choice.
            view_ = v.toInt();
            readout_->setText(readout());
        });
    views->setObjectName(QStringLiteral("viewToggle"));
    c->addWidget(views, 0, Qt::AlignLeading);
    c->addWidget(gap(12));
    c->addWidget(text(QStringLiteral("3-segment (grid / list / compact):"), TextRole::labelSmall));
    c->addWidget(gap(6));
    auto* layouts = controlled<AppSegmentedIconToggle, QVariant>(
        [this](auto handler) {
            return new AppSegmentedIconToggle({{.value = 0, .icon = QStringLiteral("layout-grid"), .tooltip = QStringLiteral("Grid")},
                                               {.value = 1, .icon = QStringLiteral("list"), .tooltip = QStringLiteral("List")},
                                               {.value = 2, .icon = QStringLiteral("layout-dashboard"), .tooltip = QStringLiteral("Compact")}},
                                              layout_, handler, {});
        },
        [this](const QVariant& v) {
            layout_ = v.toInt();
            readout_->setText(readout());
        });
    layouts->setObjectName(QStringLiteral("layoutToggle"));
    c->addWidget(layouts, 0, Qt::AlignLeading);
    c->addWidget(gap(8));
    // Created last so that it stands under both toggles. The handlers use it only on a tap, by
    // which time the constructor has finished.
    readout_ = readoutLabel(this);
    readout_->setText(readout());
    c->addWidget(readout_);
}

QString SegmentedIconToggleDemo::readout() const { return QStringLiteral("view: %1, layout: %2").arg(view_).arg(layout_); }

// The same pattern with text values: here the toggle reports a QString, so the handlers store it
// without converting.
SegmentedTextToggleDemo::SegmentedTextToggleDemo(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* c = columnOn(this);
    c->addWidget(text(QStringLiteral("With counts (dataset toggle):"), TextRole::labelSmall));
    c->addWidget(gap(6));
    auto* datasets = controlled<AppSegmentedTextToggle, QString>(
        [this](auto handler) {
            // The counts are fixed sample numbers, chosen so that they add up: 109 sub orders and
            // 19 orders make the 128 of All.
            return new AppSegmentedTextToggle({{.value = QStringLiteral("all"), .label = QStringLiteral("All"), .count = 128},
                                               {.value = QStringLiteral("sub"), .label = QStringLiteral("Sub Orders"), .count = 109},
                                               {.value = QStringLiteral("orders"), .label = QStringLiteral("Orders"), .count = 19}},
                                              dataset_, handler);
        },
        [this](const QString& v) {
            dataset_ = v;
            readout_->setText(readout());
        });
    datasets->setObjectName(QStringLiteral("datasetToggle"));
    c->addWidget(datasets, 0, Qt::AlignLeading);
    c->addWidget(gap(12));
    c->addWidget(text(QStringLiteral("Without counts (plain labels):"), TextRole::labelSmall));
    c->addWidget(gap(6));
    auto* periods = controlled<AppSegmentedTextToggle, QString>(
        [this](auto handler) {
            // These segments leave count unset, so they take its default.
            return new AppSegmentedTextToggle({{.value = QStringLiteral("day"), .label = QStringLiteral("Day")},
                                               {.value = QStringLiteral("week"), .label = QStringLiteral("Week")},
                                               {.value = QStringLiteral("month"), .label = QStringLiteral("Month")},
                                               {.value = QStringLiteral("year"), .label = QStringLiteral("Year")}},
                                              period_, handler);
        },
        [this](const QString& v) {
            period_ = v;
            readout_->setText(readout());
        });
    periods->setObjectName(QStringLiteral("periodToggle"));
    c->addWidget(periods, 0, Qt::AlignLeading);
    c->addWidget(gap(8));
    readout_ = readoutLabel(this);
    // Shows the starting dataset and period before anything is tapped; after that each handler
    // renews the text.
    readout_->setText(readout());
    c->addWidget(readout_);
}

QString SegmentedTextToggleDemo::readout() const { return QStringLiteral("dataset: %1, period: %2").arg(dataset_, period_); }
