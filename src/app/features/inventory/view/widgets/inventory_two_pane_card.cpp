/*
 * Shows the inventory state in one card, with a toolbar above a body that holds either the stock
 * table or a single state widget. Each stateChanged of the bloc leads to render, which compares
 * the state with the copies last shown, then feeds the existing table or swaps the body through
 * showState. A table hands its grid controller back through onStateManager, which applies hidden_
 * to it and gives the Columns button its action. showState drops the controller and that action
 * along with the table, so a choice made in the menu acts only while a grid is there.
 */
#include "features/inventory/view/widgets/inventory_two_pane_card.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/inventory_data_table.h"
#include "features/inventory/view/widgets/inventory_filter_controls.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/pickers/anchored_popup.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

// One entry of the columns menu: a check box glyph and the column's title.
class ColumnEntry final : public QAbstractButton {
public:
    ColumnEntry(const QString& title, bool shown, QWidget* parent) : QAbstractButton(parent), shown_(shown) {
        setText(title);
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        setFont(ctx::font(this, TextRole::bodyMedium, 500, 13));
    }
    bool isShownColumn() const { return shown_; }
    // 16 at the edge, 18 for the icon, 10 between, the title, and 16 at the end. openColumnsMenu
    // takes its width from this and counts 48 for each entry, so the height must match there.
    QSize sizeHint() const override { return QSize(QFontMetrics(font()).horizontalAdvance(text()) + 16 + 18 + 10 + 16, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const ColorScheme& scheme = ctx::colorScheme(this);
        if (underMouse()) {
            QColor hover = scheme.onSurface;
            hover.setAlphaF(0.06);
            p.fillRect(rect(), hover);
        }
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF icon(rtl ? width() - 16 - 18 : 16, (height() - 18) / 2.0, 18, 18);
        KitIcons::paint(p, icon, shown_ ? QStringLiteral("square-check") : QStringLiteral("square"),
                        shown_ ? scheme.primary : scheme.onSurfaceVariant);
        p.setPen(scheme.onSurface);
        p.setFont(font());
        // The text starts 44 from the leading edge, which is 16 + 18 + 10, clear of the icon; the
        // insets swap sides in a right-to-left layout.
        p.drawText(rect().adjusted(rtl ? 16 : 44, 0, rtl ? -44 : -16, 0), Qt::AlignVCenter | Qt::AlignLeading, text());
    }
    // The hover fill is read from underMouse during painting, so entering and leaving each have to
    // ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    bool shown_;
};

}  // namespace

InventoryTwoPaneBody::InventoryTwoPaneBody(InventoryBloc& bloc, Clock& clock, QWidget* searchBar, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), clock_(clock) {
    setObjectName(QStringLiteral("inventoryTwoPaneBody"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    // Leaves one pixel on each side for the outline that paintEvent draws, which the children
    // would otherwise cover.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* toolbarBox = new QWidget(this);
    toolbar_ = new QVBoxLayout(toolbarBox);
    toolbar_->setContentsMargins(16, 12, 16, 12);
    toolbar_->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The search field is optional. Once given, it becomes a child of the toolbar box and is
    // destroyed with it.
    if (searchBar) {
        searchBar->setParent(toolbarBox);
        searchBar->setMinimumWidth(280);
        searchBar->setMaximumWidth(520);
        row->addWidget(searchBar, 1);
    }
    row->addStretch(0);
    filter_ = new InventoryFilterButton(bloc, clock, toolbarBox);
    row->addWidget(filter_);
    AppToolbarIconButton::Options look;
    look.color = [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; };
    // Made without an action or a tooltip: onStateManager sets the first once a grid exists, the
    // theme callback below sets the second.
    columns_ = new AppToolbarIconButton(QStringLiteral("menu-2"), QString(), {}, look, toolbarBox);
    columns_->setObjectName(QStringLiteral("inventoryColumnsButton"));
    row->addWidget(columns_);
    toolbar_->addLayout(row);
    filtersBar_ = new InventoryActiveFiltersBar(bloc, toolbarBox);
    toolbar_->addWidget(filtersBar_);
    column->addWidget(toolbarBox);
    column->addWidget(AppDivider::hairline());
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_, 1);

    connect(&bloc, &BlocBase::stateChanged, this, [this] { render(); });
    ThemeFollower::install(this, [this] {
        columns_->setToolTip(ctx::tr2(this, QStringLiteral("Columns"), QStringLiteral("الأعمدة")));
        // Forgetting what was shown gets render past its equality check, so texts are made again
        // even when the stock has not changed. The cleared language alone suffices, as
        // textLanguage gives "en" or "ar".
        shownStock_ = InventoryScopeState::initial();
        shownLanguage_.clear();
        render();
    });
    // Asked for after the connection is made, so that state changes it causes reach render.
    bloc.loadFilterLists();
}

void InventoryTwoPaneBody::setScanBanner(QWidget* banner) {
    if (banner_ == banner) return;
    // The card owns the banner it was given, so the caller must not use a replaced one again.
    // banner_ is a QPointer and turns null if the banner is destroyed elsewhere.
    if (banner_) banner_->deleteLater();
    banner_ = banner;
    if (banner) {
        banner->setParent(toolbar_->parentWidget());
        // Index 1 is between the row of controls and the applied filters. setParent hides a
        // widget, hence the show() that follows.
        toolbar_->insertWidget(1, banner);
        banner->show();
    }
}

void InventoryTwoPaneBody::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(box, ctx::surfaces(this).card());
    p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
    p.drawPath(box);
}

// Swaps whatever the body holds for the given widget; null leaves it empty. deleteLater keeps the
// old table alive until the event loop runs again, so a call that started inside it can still
// return. The controller and the button's action go too, since both belong to the old grid.
void InventoryTwoPaneBody::showState(QWidget* widget) {
    if (table_) {
        table_->deleteLater();
        table_ = nullptr;
        stateManager_ = nullptr;
        columns_->setOnPressed({});
    }
    if (stateWidget_) stateWidget_->deleteLater();
    stateWidget_ = widget;
    if (widget) body_->addWidget(widget, 1);
}

void InventoryTwoPaneBody::render() {
    if (!bloc_) return;
    const InventoryState& state = bloc_->state();
    const QString language = inventory_texts::textLanguage(this);
    // Changes to other parts of the bloc's state end here without touching the table.
    if (state.stock == shownStock_ && state.filterLists == shownLists_ && language == shownLanguage_) return;
    shownStock_ = state.stock;
    shownLists_ = state.filterLists;
    shownLanguage_ = language;
    // Empty until the lists have loaded. Their arrival changes filterLists, which brings render
    // back here to pass the types on.
    const QList<ItemTypeEntity> types = state.filterLists.kind() == InventoryFilterListsState::Kind::loaded
                                            ? state.filterLists.lists().itemTypes
                                            : QList<ItemTypeEntity>{};
    if (const InventoryScopeState::Loaded* loaded = state.stock.asLoaded()) {
        if (!loaded->items.isEmpty()) {
            QList<InventoryItemEntity> items;
            items.reserve(loaded->items.size());
            for (const InventoryRow& row : loaded->items) items.append(row.item());
            // A new page or filter result goes into the present table, so its grid and controller
            // are not replaced.
            if (table_) {
                table_->setInput(std::move(items), loaded->pagination, types);
                return;
            }
            // Has to come before table_ is set, because showState deletes the table it finds
            // there. Here it removes a spinner or message.
            showState(nullptr);
            InventoryDataTable::Options options;
            // The callbacks are held by the table, so they watch the bloc and the card through
            // QPointer and do nothing once either is gone.
            QPointer<InventoryBloc> bloc = bloc_;
            options.onPageChanged = [bloc](int page) {
                if (bloc) bloc->goToPage(page);
            };
            options.onPageSizeChanged = [bloc](int size) {
                if (bloc) bloc->setPageSize(size);
            };
            QPointer<InventoryTwoPaneBody> self(this);
            options.onStateManager = [self](GridController* controller) {
                if (self) self->onStateManager(controller);
            };
            table_ = new InventoryDataTable(std::move(items), loaded->pagination, types, std::move(options), this);
            body_->addWidget(table_, 1);
            return;
        }
        // An empty result of a search says that nothing was found; without a query it says that
        // nothing is stocked yet.
        const bool searched = !loaded->query.isEmpty();
        showState(new AppFeedbackState(searched ? inventory_texts::noItemsFound(this) : inventory_texts::noStockedItems(this),
                                       searched ? QStringLiteral(":/widgets/animations/no_search_result.json")
                                                : QStringLiteral(":/widgets/animations/empty_box_lottie.json")));
        stateWidget_->setObjectName(QStringLiteral("inventoryTableFeedback"));
        return;
    }
    if (const InventoryScopeState::Error* error = state.stock.asError()) {
        AppFeedbackState::Options options;
        options.isError = true;
        QPointer<InventoryBloc> bloc = bloc_;
        options.onRetry = [bloc] {
            if (bloc) bloc->started();
        };
        const QString own = ctx::isAr(this) ? error->failure.ar : error->failure.en;
        showState(new AppFeedbackState(own.isEmpty() ? inventory_texts::noStockedItems(this) : own,
                                       QStringLiteral(":/widgets/animations/no_search_result.json"), options));
        stateWidget_->setObjectName(QStringLiteral("inventoryTableError"));
        return;
    }
    if (state.stock.isLoading()) {
        // Created without a parent; it gets one when showState adds it to the body's layout.
        auto* holder = new QWidget;
        auto* center = new QVBoxLayout(holder);
        center->addWidget(new AppSpinner(32), 0, Qt::AlignCenter);
        showState(holder);
        stateWidget_->setObjectName(QStringLiteral("inventoryTableLoading"));
        return;
    }
    // A state that is neither loaded, failed nor loading leaves the body empty.
    showState(nullptr);
}

void InventoryTwoPaneBody::onStateManager(GridController* controller) {
    if (!controller) return;
    for (const GridColumn& c : controller->columns()) {
        if (isInternalField(c.field)) continue;
        const bool hide = hidden_.contains(c.field);
        // Only columns that differ from the user's choice are changed, so a second call with the
        // same controller does no needless work.
        if (controller->isHidden(c.field) != hide) controller->hideColumn(c.field, hide);
    }
    if (controller != stateManager_) {
        stateManager_ = controller;
        columns_->setOnPressed([this] { openColumnsMenu(); });
    }
}

void InventoryTwoPaneBody::toggleColumn(const QString& field) {
    if (!stateManager_) return;
    const bool hide = !stateManager_->isHidden(field);
    // Recorded before the grid changes, so that onStateManager, if it runs during hideColumn,
    // agrees with the new choice. The set also carries the choice over to the next table.
    if (hide) hidden_.insert(field);
    else hidden_.remove(field);
    stateManager_->hideColumn(field, hide);
}

void InventoryTwoPaneBody::openColumnsMenu() {
    // menu_ turns null when the popup is destroyed, so there is one menu at a time and it can be
    // opened again later.
    if (!stateManager_ || menu_) return;
    AnchoredPopup::Look look;
    look.fill = [](const QWidget* w) { return ctx::surfaces(w).elevated(); };
    look.radius = 8;
    auto* popup = new AnchoredPopup(AnchoredPopup::hostFor(this), look);
    popup->setObjectName(QStringLiteral("inventoryColumnsMenu"));
    auto* list = new QVBoxLayout(popup);
    list->setContentsMargins(0, 4, 0, 4);
    list->setSpacing(0);
    int widest = 0;
    int count = 0;
    QPointer<InventoryTwoPaneBody> self(this);
    for (const GridColumn& c : stateManager_->columns()) {
        if (isInternalField(c.field)) continue;
        const QString title = c.title.isEmpty() ? QStringLiteral("(unnamed)") : c.title;
        auto* entry = new ColumnEntry(title, !stateManager_->isHidden(c.field), popup);
        entry->setObjectName(QStringLiteral("columnEntry:") + c.field);
        // Copied for the click handler, as c refers to a column only within this loop.
        const QString field = c.field;
        connect(entry, &QAbstractButton::clicked, popup, [self, popup, field] {
            // One choice closes the menu. The popup may outlast the card, so self is checked
            // before the toggle.
            popup->close();
            if (self) self->toggleColumn(field);
        });
        list->addWidget(entry);
        widest = std::max(widest, entry->sizeHint().width());
        ++count;
    }
    menu_ = popup;
    // The 8 is the list's margin of 4 above and 4 below: five columns make 48 * 5 + 8 = 248. The
    // width follows the widest entry but is at least 200.
    popup->openBelow(columns_, QSize(std::max(widest, 200), 48 * count + 8));
}
