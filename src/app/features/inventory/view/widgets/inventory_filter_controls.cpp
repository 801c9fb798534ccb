/*
 * Shows the filter applied to the inventory and lets the user edit it, with the bloc's state as
 * the shared source. The filter button counts the applied criteria and opens a sheet whose panel
 * works on its own draft, so the applied filter stays as it is until the draft is applied or
 * reset. A draft change rebuilds the panel's body, which is why the multi-choice fields are built
 * with fixed choices and just report a toggled key to their owner. The bloc's stateChanged then
 * refreshes the button and the chip bar, and the bar's chips write straight to the bloc without a
 * draft.
 */
#include "features/inventory/view/widgets/inventory_filter_controls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "ui_kit/layout/flow_layout.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/app_modal_shell.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/pickers/anchored_popup.h"
#include "ui_kit/widgets/pickers/app_labeled_dropdown.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/holder_layout.h"

namespace inventory_filter_labels {

// Falls back to the raw value when the type has no name in the current language, and to an empty
// string when it has no value either.
QString typeName(const ItemTypeEntity& type, const QWidget* c) {
    if (std::optional<QString> name = type.name.valueFor(ctx::locale(c))) return *name;
    return type.value.value_or(QString());
}
// Unlike typeName, there is no second source here: a category without a name in the current
// language gets an empty label.
QString categoryName(const InventoryCategoryEntity& category, const QWidget* c) {
    return category.name.valueFor(ctx::locale(c)).value_or(QString());
}
QString statusName(InventoryActiveFilter status, const QWidget* c) {
    switch (status) {
        case InventoryActiveFilter::all: return ctx::tr2(c, QStringLiteral("All"), QStringLiteral("الكل"));
        case InventoryActiveFilter::active: return ctx::tr2(c, QStringLiteral("Active"), QStringLiteral("مفعل"));
        case InventoryActiveFilter::inactive: return ctx::tr2(c, QStringLiteral("Inactive"), QStringLiteral("غير مفعل"));
    }
    // Reached only by a number outside the three enumerators, which an enum cast from an int can
    // hold.
    return {};
}

}  // namespace inventory_filter_labels

using namespace inventory_filter_labels;

namespace {

QString activeFiltersText(const QWidget* c) {
    return ctx::tr2(c, QStringLiteral("Active filters"), QStringLiteral("التصفيات المفعلة"));
}
QString clearAllText(const QWidget* c) { return ctx::tr2(c, QStringLiteral("Clear all"), QStringLiteral("مسح الكل")); }

// Keys carry the kind as a prefix, so a type and a category with the same id stay apart: id 5
// gives "type:5" here and "category:5" below. Options and selected choices must both get their
// keys from these helpers, because the dropdown matches them by key alone.
QString typeKey(const ItemTypeEntity& type) { return QStringLiteral("type:%1").arg(type.id); }
QString categoryKey(const InventoryCategoryEntity& category) { return QStringLiteral("category:%1").arg(category.id); }

QColor alpha(QColor color, double a) {
    color.setAlphaF(a);
    return color;
}

// One 48-high entry of a menu.
class MenuEntry final : public QAbstractButton {
public:
    MenuEntry(const QString& label, QWidget* parent) : QAbstractButton(parent) {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(48);
        setFont(ctx::font(this, TextRole::bodyMedium));
    }
    // The 32 is the 16 of padding that paintEvent leaves on each side of the text, so a label 80
    // wide asks for 112. Change both together or long labels are cut.
    QSize sizeHint() const override { return QSize(QFontMetrics(font()).horizontalAdvance(text()) + 32, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (underMouse()) p.fillRect(rect(), alpha(ctx::colorScheme(this).onSurface, 0.06));
        p.setPen(ctx::colorScheme(this).onSurface);
        p.setFont(font());
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeading, text());
    }
    // The hover tint is decided by underMouse() during painting, so entering and leaving each have
    // to ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

}  // namespace

// ---- InventoryFilterButton ----

InventoryFilterButton::InventoryFilterButton(InventoryBloc& bloc, Clock& clock, QWidget* parent)
    : AppFilterButton([this] { openSheet(); }, Form::iconOnly, parent), bloc_(&bloc), clock_(clock) {
    setObjectName(QStringLiteral("inventoryFilterButton"));
    // stateChanged only reports later changes, so the count of the filter already applied is set
    // here first.
    setActiveCount(bloc.state().currentFilter.count());
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) setActiveCount(bloc_->state().currentFilter.count());
    });
}

// Builds the panel without a parent and hands it to the modal. Does nothing once the bloc is gone,
// since the panel's constructor needs a live one.
void InventoryFilterButton::openSheet() {
    if (!bloc_) return;
    const bool wide = ctx::isWide(this);
    auto* panel = new InventoryFilterPanel(*bloc_, clock_);
    AppModal::AdaptiveOptions options;
    options.expanded = wide;
    options.desktop = ModalShape::sideSheet;
    options.widthFraction = 1.0 / 3.0;
    // Set so high that widthFraction alone decides: a third of a 1920 wide window is 640, far
    // below this cap.
    options.maxWidth = 100000;
    options.showDragHandle = !wide;
    options.barrierColor = alpha(ctx::colorScheme(this).outline, 0.3);
    options.semanticLabel = ctx::tr2(this, QStringLiteral("Filter"), QStringLiteral("تصفية"));
    // The lambda captures nothing and takes its state as parameters: these are copied or moved
    // into the coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension. If the opener is gone by the time the body runs, the panel has no owner yet and
    // must be deleted here.
    detached([](QPointer<QWidget> opener, QWidget* content, AppModal::AdaptiveOptions o) -> QCoro::Task<> {
        if (!opener) {
            delete content;
            co_return;
        }
        co_await AppModal::adaptive(opener, content, std::move(o));
    }(this, panel, std::move(options)));
}

// ---- InventoryMultiSelectDropdown ----

InventoryMultiSelectDropdown::InventoryMultiSelectDropdown(QString label, QList<InventoryFilterChoice> options,
                                                           QList<InventoryFilterChoice> selected,
                                                           std::function<void(const QString&)> onToggle, QString placeholder,
                                                           QWidget* parent)
    : QWidget(parent), options_(std::move(options)), selected_(std::move(selected)), onToggle_(std::move(onToggle)) {
    // Builds the whole field once from the choices given. Nothing here updates the chips later: a
    // toggle only calls onToggle_, and the owner shows the new selection by building a new field.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new KitText(label, TextRole::labelMedium, this);
    caption->setWeight(600);
    column->addWidget(caption);
    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("multiSelectBox"));
    box_->setMinimumHeight(40);
    // An arrow cursor when no choice is left matches openMenu, which then does nothing.
    box_->setCursor(remaining().isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    box_->installEventFilter(this);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    auto* chips = new QWidget(box_);
    auto* flow = new FlowLayout(chips, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    if (selected_.isEmpty()) {
        auto* empty = new KitText(placeholder, TextRole::bodyMedium, chips);
        empty->setWeight(600);
        flow->addWidget(empty);
    }
    for (const InventoryFilterChoice& choice : selected_) {
        // The callback outlives this loop, so it keeps its own copy of the key instead of a
        // reference to the choice.
        const QString key = choice.key;
        auto* chip = new AppRemovableChip(choice.label, [this, key] {
            if (onToggle_) onToggle_(key);
        });
        chip->setParent(chips);
        chip->setObjectName(QStringLiteral("multiSelectChip"));
        flow->addWidget(chip);
    }
    row->addWidget(chips, 1);
    auto* chevron = new QWidget(box_);
    chevron->setFixedSize(16, 16);
    const bool dim = remaining().isEmpty();
    chevron->installEventFilter(this);
    // The dimmed state travels to eventFilter as a dynamic property, because the chevron is a
    // plain QWidget that is painted from there.
    chevron->setProperty("dim", dim);
    chevron->setObjectName(QStringLiteral("multiSelectChevron"));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    column->addWidget(box_);
}

// Keeps the order of the options and compares keys only, so a differing label does not matter:
// options a, b, c with b selected leave a, c. A selected choice that is not among the options
// changes nothing here, though it still has its chip.
QList<InventoryFilterChoice> InventoryMultiSelectDropdown::remaining() const {
    QList<InventoryFilterChoice> out;
    for (const InventoryFilterChoice& option : options_) {
        bool chosen = false;
        for (const InventoryFilterChoice& s : selected_) chosen = chosen || s.key == option.key;
        if (!chosen) out.append(option);
    }
    return out;
}

// Paints the box and the chevron and turns a click on the box into openMenu, so neither needs a
// class of its own. Returning true keeps the plain widget from handling the event as well; the
// chips inside the box get their own paint events and are not affected.
bool InventoryMultiSelectDropdown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::Paint) {
        QPainter p(box_);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel inset centres the 1 wide pen on pixel middles and keeps the outline
        // inside the widget: a box 100 wide is outlined from 0.5 to 99.5.
        path.addRoundedRect(QRectF(box_->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(path, ctx::colorScheme(this).surfaceContainerLow);
        p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
        p.drawPath(path);
        return true;
    }
    if (watched == box_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) openMenu();
        return true;
    }
    // Only painting is taken over for the chevron. A plain QWidget ignores mouse events, so a
    // click on it travels up to the box and opens the menu from there.
    if (watched->objectName() == QLatin1String("multiSelectChevron") && event->type() == QEvent::Paint) {
        auto* w = static_cast<QWidget*>(watched);
        QPainter p(w);
        QColor color = ctx::colorScheme(this).onSurfaceVariant;
        if (w->property("dim").toBool()) color.setAlphaF(0.4);
        KitIcons::paint(p, QRectF(w->rect()), QStringLiteral("chevron-down"), color);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InventoryMultiSelectDropdown::openMenu() {
    const QList<InventoryFilterChoice> left = remaining();
    // One menu at a time: menu_ is a QPointer, so it turns null by itself once the popup is
    // destroyed and the next click can open a new one.
    if (left.isEmpty() || menu_) return;
    AnchoredPopup::Look look;
    look.fill = [](const QWidget* w) { return ctx::colorScheme(w).surfaceContainerHigh; };
    look.radius = 8;
    auto* popup = new AnchoredPopup(AnchoredPopup::hostFor(this), look);
    popup->setObjectName(QStringLiteral("multiSelectMenu"));
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (const InventoryFilterChoice& choice : left) {
        auto* entry = new MenuEntry(choice.label, popup);
        entry->setObjectName(QStringLiteral("multiSelectEntry"));
        const QString key = choice.key;
        // The popup lives in the host widget, not in this field, and the panel may replace the
        // field while the menu is open. The guarded pointer turns a click after that into a plain
        // close.
        QPointer<InventoryMultiSelectDropdown> self(this);
        connect(entry, &QAbstractButton::clicked, popup, [self, popup, key] {
            // Closing comes before the toggle, because the toggle makes the panel rebuild its body
            // and replace this field.
            popup->close();
            if (self && self->onToggle_) self->onToggle_(key);
        });
        column->addWidget(entry);
    }
    menu_ = popup;
    // As wide as the box, and 48 for each entry plus the column's top and bottom margins of 4:
    // three choices left give 3 * 48 + 8 = 152.
    popup->openBelow(box_, QSize(box_->width(), int(48 * left.size() + 8)));
}

// ---- InventoryFilterDraftSummary ----

InventoryFilterDraftSummary::InventoryFilterDraftSummary(int count, std::function<void()> onClearAll, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("filterDraftSummary"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    // The shared heading text is lowered to follow a number, as in "3 active filters". The count
    // is fixed at construction; the panel makes a new summary for each draft.
    auto* text = new KitText(QString::number(count) + QLatin1Char(' ') + activeFiltersText(this).toLower(), TextRole::bodyMedium, this);
    text->setObjectName(QStringLiteral("filterDraftCount"));
    text->setWeight(600);
    AppTextLink::Options link;
    link.color = ctx::colorScheme(this).error;
    link.size = AppTextLinkSize::small;
    link.weight = AppTextLinkWeight::thick;
    auto* clear = new AppTextLink(clearAllText(this), std::move(onClearAll), link, this);
    clear->setObjectName(QStringLiteral("filterDraftClearAll"));
    row->addSpacing(20);  // the tune glyph, painted
    row->addWidget(text, 1);
    row->addWidget(clear);
}

void InventoryFilterDraftSummary::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = ctx::colorScheme(this).primary;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(path, alpha(primary, 0.08));
    p.setPen(QPen(alpha(primary, 0.18), 1));
    p.drawPath(path);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The glyph is painted rather than laid out, so it has to be mirrored by hand to stay over the
    // spacing reserved in the row. At width 300 it starts at 12, or at 300 - 28 = 272 from right
    // to left, which again leaves 12 to the edge.
    KitIcons::paint(p, QRectF(rtl ? width() - 28 : 12, (height() - 16) / 2.0, 16, 16), QStringLiteral("adjustments-horizontal"), primary);
}

// ---- InventoryFilterPanel ----

InventoryFilterPanel::InventoryFilterPanel(InventoryBloc& bloc, Clock& clock, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), clock_(clock), draft_(bloc.state().currentFilter), lists_(bloc.state().filterLists) {
    setObjectName(QStringLiteral("inventoryFilterPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ThemeFollower::install(this, [this] { rebuildBody(); });
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        // The bloc also reports changes that have nothing to do with the filter lists. Comparing
        // first avoids rebuilding the body, and closing over an open field, for those.
        if (!bloc_ || bloc_->state().filterLists == lists_) return;
        lists_ = bloc_->state().filterLists;
        rebuildBody();
    });
    // Asked for last, after the connection above, so that the state change it brings reaches this
    // panel.
    bloc.loadFilterLists();
}

QList<InventoryActiveFilter> InventoryFilterPanel::statusChoices() const {
    QList<InventoryActiveFilter> out{InventoryActiveFilter::all};
    const bool loaded = lists_.kind() == InventoryFilterListsState::Kind::loaded;
    // An empty list of statuses is treated like one not loaded and offers both. Otherwise the
    // order is the one delivered: a list holding just false gives "All" and "Inactive".
    if (loaded && !lists_.lists().itemStatuses.isEmpty()) {
        for (bool status : lists_.lists().itemStatuses)
            out.append(status ? InventoryActiveFilter::active : InventoryActiveFilter::inactive);
    } else {
        out << InventoryActiveFilter::active << InventoryActiveFilter::inactive;
    }
    return out;
}

// The one way the draft changes after construction: it replaces the draft and rebuilds the body,
// so the summary, the chips and the choices left always agree with it.
void InventoryFilterPanel::setDraft(InventoryFilter draft) {
    draft_ = std::move(draft);
    rebuildBody();
}

// Removes the type if the draft holds an equal one, else appends it, so new chips come last. It
// works on a copy of the list and goes through setDraft; the nullopt stands for the status, which
// is not being changed.
void InventoryFilterPanel::toggleType(const ItemTypeEntity& type) {
    QList<ItemTypeEntity> types = draft_.types;
    if (types.contains(type)) types.removeAll(type);
    else types.append(type);
    setDraft(draft_.copyWith(std::nullopt, std::move(types)));
}

void InventoryFilterPanel::toggleCategory(const InventoryCategoryEntity& category) {
    QList<InventoryCategoryEntity> categories = draft_.categories;
    if (categories.contains(category)) categories.removeAll(category);
    else categories.append(category);
    setDraft(draft_.copyWith(std::nullopt, std::nullopt, std::move(categories)));
}

// Sends the draft even if it equals the applied filter. The bloc may be gone by now, in which case
// the sheet still closes.
void InventoryFilterPanel::apply() {
    if (bloc_) bloc_->applyFilter(draft_);
    closeLater();
}

void InventoryFilterPanel::reset() {
    if (bloc_) bloc_->clearFilter();
    closeLater();
}

void InventoryFilterPanel::closeLater() {
    // Waits on the injected clock, and the panel may be destroyed meanwhile, hence the guarded
    // pointer and the check after the wait. The clock is held by reference and has to outlive the
    // wait.
    detached([](QPointer<InventoryFilterPanel> self, Clock& clock) -> QCoro::Task<> {
        co_await clock.sleep(std::chrono::milliseconds(100));
        if (!self) co_return;
        if (ModalRoute* route = ModalRoute::enclosing(self)) route->pop();
    }(this, clock_));
}

void InventoryFilterPanel::rebuildBody() {
    // The frame again in a new language: the shell with its footer; the body is rebuilt in place.
    if (const QString language = inventory_texts::textLanguage(this); language != frameLanguage_ || !frame_) {
        frameLanguage_ = language;
        // Null on the first run, where delete does nothing. Afterwards the old shell goes at once,
        // and body_ and bodyLayout_ are set anew right below, before anything uses them.
        delete frame_;
        body_ = new QWidget;
        bodyLayout_ = new QVBoxLayout(body_);
        bodyLayout_->setContentsMargins(0, 0, 0, 0);
        bodyLayout_->setSpacing(16);
        AppModalShell::Options shell;
        shell.title = ctx::tr2(this, QStringLiteral("Filters"), QStringLiteral("التصفية"));
        shell.showClose = true;
        shell.scrollable = true;
        shell.expand = true;
        AppActionButton::Options outlined;
        outlined.filled = false;
        auto* resetButton = new AppActionButton(ctx::tr2(this, QStringLiteral("Reset"), QStringLiteral("إعادة تعيين")),
                                                [this] { reset(); }, outlined);
        resetButton->setObjectName(QStringLiteral("filterReset"));
        auto* applyButton = new AppActionButton(ctx::tr2(this, QStringLiteral("Apply filters"), QStringLiteral("تطبيق التصفية")),
                                                [this] { apply(); });
        applyButton->setObjectName(QStringLiteral("filterApply"));
        resetButton->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::PushButton));
        applyButton->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::PushButton));
        // sizePolicy() returns a copy, so the stretch takes effect only once the policy is set
        // back. Stretches of 1 and 2 give "Apply filters" twice the share of "Reset" in a row.
        QSizePolicy one = resetButton->sizePolicy();
        one.setHorizontalStretch(1);
        resetButton->setSizePolicy(one);
        QSizePolicy two = applyButton->sizePolicy();
        two.setHorizontalStretch(2);
        applyButton->setSizePolicy(two);
        shell.actions = {resetButton, applyButton};
        frame_ = new AppModalShell(body_, std::move(shell), this);
        layout()->addWidget(frame_);
    }
    // The rebuild often runs inside a callback of one of these widgets, such as a removed chip or
    // a chosen status, so they are deleted later, after that callback has returned. The layout
    // items are not widgets and belong to the caller after takeAt, so they go at once; the
    // trailing stretch has no widget.
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    const bool loaded = lists_.kind() == InventoryFilterListsState::Kind::loaded;
    // Until the lists are loaded the fields work on empty ones: chips of the draft still show and
    // can be removed, but there is nothing left to add, so the chevrons are dimmed.
    const StockFilterListsEntity lists = loaded ? lists_.lists() : StockFilterListsEntity{};
    // The link empties only the draft; the applied filter changes when the user presses "Apply
    // filters".
    if (!draft_.isEmpty())
        bodyLayout_->addWidget(new InventoryFilterDraftSummary(draft_.count(), [this] { setDraft(InventoryFilter{}); }, body_));

    QList<AppDropdownOption> statuses;
    // The status travels through the dropdown as an int in a QVariant and is cast back in the
    // callback.
    for (InventoryActiveFilter status : statusChoices()) statuses.append({QVariant(int(status)), statusName(status, this)});
    auto* status = new AppLabeledDropdown(ctx::tr2(this, QStringLiteral("Status"), QStringLiteral("الحالة")),
                                          QVariant(int(draft_.active)), statuses, [this](const QVariant& value) {
                                              const auto chosen = InventoryActiveFilter(value.toInt());
                                              // Choosing the status already set would only rebuild
                                              // the body for nothing.
                                              if (chosen != draft_.active) setDraft(draft_.copyWith(chosen));
                                          }, body_);
    status->setObjectName(QStringLiteral("filterStatus"));
    bodyLayout_->addWidget(status);

    QList<InventoryFilterChoice> typeOptions;
    for (const ItemTypeEntity& type : lists.itemTypes) typeOptions.append({typeKey(type), typeName(type, this)});
    QList<InventoryFilterChoice> typeSelected;
    for (const ItemTypeEntity& type : draft_.types) typeSelected.append({typeKey(type), typeName(type, this)});
    // The callback keeps its own copy of the lists, since the local one ends with this method.
    auto* types = new InventoryMultiSelectDropdown(
        ctx::tr2(this, QStringLiteral("Type"), QStringLiteral("النوع")), typeOptions, typeSelected,
        [this, lists](const QString& key) {
            // The draft is searched first because toggleType compares whole entities: the draft's
            // own copy is sure to match and be removed, even if the lists hold a differing one
            // under the same id. Toggling replaces draft_ during the loop over it, so the return
            // must follow at once.
            for (const ItemTypeEntity& type : draft_.types)
                if (typeKey(type) == key) return toggleType(type);
            for (const ItemTypeEntity& type : lists.itemTypes)
                if (typeKey(type) == key) return toggleType(type);
        },
        ctx::tr2(this, QStringLiteral("All"), QStringLiteral("الكل")), body_);
    types->setObjectName(QStringLiteral("filterTypes"));
    bodyLayout_->addWidget(types);

    QList<InventoryFilterChoice> categoryOptions;
    for (const InventoryCategoryEntity& c : lists.itemCategories) categoryOptions.append({categoryKey(c), categoryName(c, this)});
    QList<InventoryFilterChoice> categorySelected;
    for (const InventoryCategoryEntity& c : draft_.categories) categorySelected.append({categoryKey(c), categoryName(c, this)});
    auto* categories = new InventoryMultiSelectDropdown(
        ctx::tr2(this, QStringLiteral("Category"), QStringLiteral("الفئة")), categoryOptions, categorySelected,
        [this, lists](const QString& key) {
            // Same order and same immediate return as for the types: the draft's own copy first,
            // then the lists for a category being added.
            for (const InventoryCategoryEntity& c : draft_.categories)
                if (categoryKey(c) == key) return toggleCategory(c);
            for (const InventoryCategoryEntity& c : lists.itemCategories)
                if (categoryKey(c) == key) return toggleCategory(c);
        },
        ctx::tr2(this, QStringLiteral("All"), QStringLiteral("الكل")), body_);
    categories->setObjectName(QStringLiteral("filterCategories"));
    bodyLayout_->addWidget(categories);
    bodyLayout_->addStretch();
}

// ---- InventoryActiveFiltersBar ----

InventoryActiveFiltersBar::InventoryActiveFiltersBar(InventoryBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("inventoryActiveFiltersBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        // Compared with the filter last rendered, so that other state changes, such as newly
        // loaded rows, leave the chips alone.
        if (bloc_ && bloc_->state().currentFilter != shown_) render();
    });
    ThemeFollower::install(this, [this] { render(); });
}

QStringList InventoryActiveFiltersBar::chipLabels() const { return labels_; }
bool InventoryActiveFiltersBar::hasClearAll() const { return clearAll_ != nullptr; }

void InventoryActiveFiltersBar::clearSlot(InventoryFilterSlot slot) {
    if (!bloc_) return;
    const InventoryFilter next = bloc_->state().currentFilter.cleared(slot);
    if (next.isEmpty()) bloc_->clearFilter();
    else bloc_->applyFilter(next);
}

void InventoryActiveFiltersBar::removeChip(int index) {
    // Indexes follow chipLabels(): the status if set, then the types, then the categories. With a
    // status, two types and one category, 0 is the status, 1 and 2 are the types and 3 is the
    // category; an index outside is ignored.
    if (index >= 0 && index < int(removers_.size())) removers_[std::size_t(index)]();
}

void InventoryActiveFiltersBar::clearAll() {
    if (bloc_) bloc_->clearFilter();
}

void InventoryActiveFiltersBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rebuilds only when the width crosses the wide limit, not on each resize. built_ keeps
    // resizes before the first render out.
    if (built_ && ctx::isWide(this) != shownWide_) render();
}

// Throws the old content away and builds it again from the applied filter. The filter and the
// width are recorded first, because the state handler and resizeEvent compare against them to
// decide on the next render.
void InventoryActiveFiltersBar::render() {
    if (!bloc_) return;
    built_ = true;
    shown_ = bloc_->state().currentFilter;
    shownWide_ = ctx::isWide(this);
    // Deleted later, since a render can be set off by a click on a chip or link inside this very
    // content. clearAll_ lived in it too and is reset with it, which hasClearAll() relies on.
    if (content_) content_->deleteLater();
    content_ = nullptr;
    clearAll_ = nullptr;
    removers_.clear();
    labels_.clear();
    // Hiding the whole bar also takes away its top margin of 10, so an empty filter leaves no gap.
    setVisible(!shown_.isEmpty());
    if (shown_.isEmpty()) return;
    // A copy for the chips' callbacks: each type or category chip carries the filter it was drawn
    // from and applies that filter without its own entry.
    const InventoryFilter filter = shown_;
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    auto* title = new KitText(activeFiltersText(this), TextRole::labelMedium, content_);
    title->setWeight(700);
    title->setLetterSpacing(0.2);
    heading->addWidget(title, 1);
    if (filter.count() > 1) {
        AppTextLink::Options link;
        link.color = ctx::colorScheme(this).error;
        link.icon = QStringLiteral("x");
        link.size = AppTextLinkSize::small;
        link.weight = AppTextLinkWeight::thick;
        clearAll_ = new AppTextLink(clearAllText(this), [this] { clearAll(); }, link, content_);
        clearAll_->setObjectName(QStringLiteral("activeFiltersClearAll"));
        heading->addWidget(clearAll_);
    }
    column->addLayout(heading);

    QPointer<InventoryBloc> bloc = bloc_;
    // Label and remover are stored together, so the same index means the same chip in labels_ and
    // removers_. The remover is copied into the list before it is moved into the chip.
    auto addChip = [&](const QString& label, std::function<void()> remove) {
        labels_.append(label);
        removers_.push_back(remove);
        return new AppRemovableChip(label, std::move(remove));
    };
    std::vector<AppRemovableChip*> chips;
    const QString sep = QStringLiteral(": ");
    if (filter.active != InventoryActiveFilter::all)
        chips.push_back(addChip(ctx::tr2(this, QStringLiteral("Status"), QStringLiteral("الحالة")) + sep + statusName(filter.active, this),
                                [this] { clearSlot(InventoryFilterSlot::active); }));
    for (const ItemTypeEntity& type : filter.types)
        chips.push_back(addChip(ctx::tr2(this, QStringLiteral("Type"), QStringLiteral("النوع")) + sep + typeName(type, this),
                                [bloc, filter, type] {
                                    if (bloc) bloc->applyFilter(filter.withoutType(type));
                                }));
    for (const InventoryCategoryEntity& category : filter.categories)
        chips.push_back(addChip(ctx::tr2(this, QStringLiteral("Category"), QStringLiteral("الفئة")) + sep + categoryName(category, this),
                                [bloc, filter, category] {
                                    if (bloc) bloc->applyFilter(filter.withoutCategory(category));
                                }));
    auto* holder = new QWidget;
    // Wide, the chips wrap onto further lines; narrow, they stay in one row that scrolls sideways.
    if (shownWide_) {
        auto* flow = new FlowLayout(holder, 4, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        for (AppRemovableChip* chip : chips) flow->addWidget(chip);
        column->addWidget(holder);
    } else {
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        for (AppRemovableChip* chip : chips) row->addWidget(chip);
        row->addStretch();
        QScrollArea* scroll = seeThroughStrip(holder, content_);
        // The strip is fixed to one row of chips with 4 to spare: a row 28 high gives 32.
        scroll->setFixedHeight(holder->sizeHint().height() + 4);
        // Has to follow the call above: QScrollArea turns this fill on for the widget it is given.
        holder->setAutoFillBackground(false);  // the chips stand on the sheet itself
        column->addWidget(scroll);
    }
    for (AppRemovableChip* chip : chips) chip->setObjectName(QStringLiteral("activeFilterChip"));
    layout()->addWidget(content_);
}
