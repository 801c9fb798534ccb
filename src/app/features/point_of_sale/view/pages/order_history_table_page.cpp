/*
 * Lists the stored orders in a grid that filter chips and a search box can narrow. Two watches
 * feed the page, one with the orders and one with the active session; each callback keeps its
 * latest value and calls rebuild(), as do a new filter, a new search and a change of language or
 * theme. rebuild() works out the visible orders from those stored values and then makes the grid
 * or hands it new input. Each row also carries values without a visible column, which lead a
 * double tap back to its order and tell the status cell whether the order is completed.
 */
#include "features/point_of_sale/view/pages/order_history_table_page.h"

#include <QEvent>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "features/point_of_sale/application/active_pos_session_use_case.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/view/widgets/pos_page_header.h"
#include "features/point_of_sale/view/widgets/table/pos_order_texts.h"
#include "features/point_of_sale/view/widgets/table/pos_status_delegate.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_page_header.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/search/search_field.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/table/pos_data_grid.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// Shown when an order has no reference number, no customer or no phone. A value that is present
// but empty is left as it is.
const QString kDash = QStringLiteral("--");

// Only the text is lower-cased here, so the needle must arrive in lower case. An absent text never
// matches.
bool contains(const std::optional<QString>& text, const QString& needle) {
    return text && text->toLower().contains(needle);
}

// The label follows the two-way type and not the stored text, so an order stored as "pending"
// reads "In Progress".
QString statusLabel(const QWidget* w, OrderStatusType type) {
    return type == OrderStatusType::completed ? ctx::tr2(w, "Completed", "مكتمل") : ctx::tr2(w, "In Progress", "قيد التنفيذ");
}

}  // namespace

// The status isn't trimmed: "Completed" counts as completed, "completed " with a space does not.
OrderStatusType statusForOrder(const PosOrderEntity& order) {
    return order.status.toLower() == QStringLiteral("completed") ? OrderStatusType::completed : OrderStatusType::inProgress;
}

// An order must pass the search and then the filter. The result holds copies, so it stays usable
// after the source list is replaced.
std::vector<PosOrderEntity> applyOrderFilters(const std::vector<PosOrderEntity>& orders, OrderFilter filter,
                                              const QString& search, std::optional<qint64> sessionId) {
    const QString q = search.toLower();
    std::vector<PosOrderEntity> kept;
    kept.reserve(orders.size());
    for (const PosOrderEntity& order : orders) {
        // An empty search skips the test altogether; otherwise an order with neither customer nor
        // reference number would be dropped for having no text to compare.
        if (!q.isEmpty()) {
            // One matching field is enough: "055" keeps an order whose phone is "0551234" even
            // when its customer's name doesn't match. An order without a customer can still be
            // found by its reference number.
            const bool found = (order.customer && order.customer->fullName.toLower().contains(q)) ||
                               (order.customer && contains(order.customer->phoneNumber, q)) ||
                               contains(order.referenceNumber, q);
            if (!found) continue;
        }
        // Inside this switch, continue goes on to the next order and drops this one, while break
        // only leaves the switch and reaches the push_back below.
        switch (filter) {
        case OrderFilter::all: break;
        case OrderFilter::currentSession:
            // With no active session this filter keeps nothing. Testing that first means an absent
            // session id is never compared with an order's.
            if (!sessionId || order.posSessionId != sessionId) continue;
            break;
        case OrderFilter::onProcess:
            if (statusForOrder(order) != OrderStatusType::inProgress) continue;
            break;
        case OrderFilter::completed:
            if (statusForOrder(order) != OrderStatusType::completed) continue;
            break;
        }
        kept.push_back(order);
    }
    return kept;
}

// Builds the widgets first and subscribes last, because the watch callbacks call rebuild(), which
// needs tableHost_ and empty_ to exist.
OrderHistoryTablePage::OrderHistoryTablePage(CreateOrderUseCase& useCase, ActivePosSessionUseCase& session,
                                             Options options, QWidget* parent)
    : QWidget(parent), useCase_(useCase), options_(std::move(options)), searchCtrl_(new TextController({}, this)) {
    setObjectName(QStringLiteral("orderHistoryTablePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildPosPageHeader(this, options_.appBarBuilder, [this] {
        if (options_.onBack) options_.onBack();
    }));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 12, 24, 16);
    body->setSpacing(12);
    column->addLayout(body, 1);

    title_ = new AppPageHeader({.titleEn = QStringLiteral("All Orders"), .titleAr = QStringLiteral("جميع الطلبات")}, this);
    title_->setObjectName(QStringLiteral("historyTitle"));
    body->addWidget(title_);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    // The chips have a row of their own, so rebuildTexts() can append new ones and they still
    // stand before the stretch and the search field.
    chipRow_ = new QHBoxLayout;
    chipRow_->setSpacing(8);
    filters->addLayout(chipRow_);
    filters->addStretch(1);
    SearchField::Options searchOptions;
    searchOptions.hintText = AppSearchBar::standardHint(this);
    // Typing, submitting and clearing all end in setSearch(), which ignores unchanged text, so
    // pressing Enter after typing doesn't rebuild the grid again.
    searchOptions.onChanged = [this](const QString& text) { setSearch(text); };
    searchOptions.onSubmitted = [this](const QString& text) { setSearch(text); };
    searchOptions.onClear = [this] { setSearch(QString()); };
    auto* searchField = new SearchField(searchCtrl_, searchOptions, this);
    searchField->setObjectName(QStringLiteral("historySearch"));
    searchField->setMinimumWidth(220);
    searchField_ = searchField;
    searchEdit_ = searchField->field();
    searchField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    filters->addWidget(searchField, 0);
    body->addLayout(filters);

    tableHost_ = new QWidget(this);
    auto* host = new QVBoxLayout(tableHost_);
    host->setContentsMargins(0, 0, 0, 0);
    // The empty box of the kit's animations, 15 % of the screen height.
    AppFeedbackState::Options emptyLook;
    // Never below 80: a screen 1000 high gives 150, while one 400 high would give 60 and gets 80.
    emptyLook.animationHeight = std::max(80, int(ctx::deviceSizeHeight(this) * 0.15));
    auto* empty = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/empty_box_lottie.json"), emptyLook,
                                       tableHost_);
    empty_ = empty;
    // Kept so that rebuildTexts() can set the message, which is empty until then.
    emptyText_ = empty->messageText();
    emptyText_->setObjectName(QStringLiteral("noOrders"));
    host->addWidget(empty_);
    body->addWidget(tableHost_, 1);

    // Built before the page stands in its window: the texts and colours follow the window's
    // language and theme from the first render on.
    ThemeFollower::install(this, [this] {
        rebuildTexts();
        rebuild();
    });
    // Only the session's id is kept. When the session ends, sessionId_ becomes empty and the
    // current-session filter shows no orders.
    sessionWatch_ = session.watch(this, [this](const std::optional<db::PosSession>& session) {
        sessionId_ = session ? std::optional<qint64>(session->id) : std::nullopt;
        rebuild();
    });
    // The full list is kept beside the filtered one, so a new filter or search needs no new query.
    ordersWatch_ = useCase_->watchAllOrders(this, [this](const std::vector<PosOrderEntity>& orders) {
        orders_ = orders;
        rebuild();
    });
}

// filter_ must be set before rebuildTexts(), which reads it to decide which of the new chips is
// selected. Choosing the current filter again rebuilds as well.
void OrderHistoryTablePage::setFilter(OrderFilter filter) {
    filter_ = filter;
    rebuildTexts();
    rebuild();
}

// Trimming comes before the comparison, so "ali" and "ali " are the same search and the second one
// causes no rebuild. applyOrderFilters() doesn't trim and relies on this.
void OrderHistoryTablePage::setSearch(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == search_) return;
    search_ = trimmed;
    rebuild();
}

void OrderHistoryTablePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The search takes 40 % of the width.
    searchField_->setFixedWidth(std::max(220, int(width() * 0.4)));
}

// Asks whether the page itself hid the message. isVisible() would also be false while the page or
// its window isn't on screen.
bool OrderHistoryTablePage::showsEmpty() const { return !empty_->isHidden(); }

void OrderHistoryTablePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        rebuildTexts();
        rebuild();
    }
}

// Sets the texts outside the grid. The chips get their colours when they are made, so a new theme
// needs new chips just as a new language does.
void OrderHistoryTablePage::rebuildTexts() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    const QStringList labels{ctx::tr2(this, "All", "الكل"), ctx::tr2(this, "Current Session", "الجلسة الحالية"),
                             ctx::tr2(this, "On Process", "قيد المعالجة"), ctx::tr2(this, "Completed", "مكتمل")};
    // The kit's filter chips hold their label and selection: made again (a chip may go from its own tap).
    for (AppFilterChip* chip : chips_) {
        // Hidden at once, because deleteLater() keeps the old chip until the event loop runs and
        // it would stand beside its replacement until then.
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    AppFilterChip::Colors colors;
    colors.selectedBackground = scheme.primary;
    colors.selectedForeground = scheme.onPrimary;
    colors.selectedBorderColor = scheme.primary;
    colors.background = scheme.surface;
    colors.foreground = scheme.onSurface;
    colors.borderColor = scheme.outlineVariant;
    // These names, the labels above and the values of OrderFilter share one order, since the index
    // ties them together: 1 is "Current Session", filterCurrentSession and
    // OrderFilter::currentSession. A new filter needs a place in all three.
    const char* names[] = {"filterAll", "filterCurrentSession", "filterOnProcess", "filterCompleted"};
    for (int i = 0; i < int(labels.size()); ++i) {
        const auto value = static_cast<OrderFilter>(i);
        auto* chip = new AppFilterChip(labels[i], filter_ == value, [this, value] { setFilter(value); }, QString(), colors,
                                       QMarginsF(14, 6, 14, 6), this);
        chip->setObjectName(QString::fromLatin1(names[i]));
        chipRow_->addWidget(chip);
        chips_.push_back(chip);
    }
    if (searchEdit_) searchEdit_->setPlaceholderText(AppSearchBar::standardHint(this));
    emptyText_->setText(ctx::tr2(this, "No orders found", "لا توجد طلبات"));
}

// Works out shown_ afresh and passes it on. Columns and rows are built each time, but the grid
// widget is kept as long as the language stays the same.
void OrderHistoryTablePage::rebuild() {
    shown_ = applyOrderFilters(orders_, filter_, search_, sessionId_);
    const bool english = !ctx::isAr(this);
    GridColumns columns;
    {
        CustomDataColumn::TextOptions reference{.enableContextMenu = true, .enableFilterMenuItem = true, .enableSorting = true,
                                                .minWidth = 170, .width = 180};
        columns << CustomDataColumn::createTextColumn(QStringLiteral("referenceNo"), ctx::tr2(this, "Reference No.", "الرقم المرجعي"), reference);
        CustomDataColumn::TextOptions plain{.enableContextMenu = true, .enableFilterMenuItem = true, .minWidth = 220, .width = 230};
        columns << CustomDataColumn::createTextColumn(QStringLiteral("customer"), ctx::tr2(this, "Customer", "العميل"), plain);
        // The same options object serves the remaining text columns, so each width holds until it
        // is changed: 120 for the phone, 180 for the status, 240 for the creation time. Moving a
        // column means moving its widths too.
        plain.minWidth = 120;
        plain.width = 120;
        columns << CustomDataColumn::createTextColumn(QStringLiteral("phone"), ctx::tr2(this, "Phone No.", "الهاتف"), plain);
        plain.minWidth = 170;
        plain.width = 180;
        columns << CustomDataColumn::createTextColumn(QStringLiteral("status"), ctx::tr2(this, "Status", "الحالة"), plain);
        CustomDataColumn::NumberOptions total{.enableContextMenu = true, .enableFilterMenuItem = true, .enableSorting = true,
                                              .minWidth = 140, .numberFormat = QStringLiteral("#,##0.00"), .width = 160};
        GridColumn totalColumn = CustomDataColumn::createNumberColumn(QStringLiteral("total"), ctx::tr2(this, "Total Price", "السعر الإجمالي"), total);
        // Only the displayed text is formatted; the row keeps the total as a number.
        totalColumn.renderer = [](const GridRow& row) { return pos_order_texts::amount(row.value(QStringLiteral("total")).toDouble()); };
        columns << totalColumn;
        plain.minWidth = 220;
        plain.width = 240;
        columns << CustomDataColumn::createTextColumn(QStringLiteral("createdAt"), ctx::tr2(this, "Creation Time", "وقت الإنشاء"), plain);
        // A hidden column with the stored status in lower case. Unlike the visible status it
        // doesn't change with the language, so the delegate below can compare it.
        GridColumn statusKey;
        statusKey.field = QStringLiteral("statusKey");
        statusKey.hidden = true;
        columns << statusKey;
    }
    GridRows rows;
    rows.reserve(qsizetype(shown_.size()));
    for (const PosOrderEntity& order : shown_) {
        GridRow row;
        // No column has this field. openShownRow() reads it back, so a row's place in the grid
        // needn't match its place in shown_.
        row.insert(QStringLiteral("_orderId"), order.id);
        row.insert(QStringLiteral("referenceNo"), order.referenceNumber.value_or(kDash));
        row.insert(QStringLiteral("customer"), order.customer ? order.customer->fullName : kDash);
        row.insert(QStringLiteral("phone"), order.customer ? order.customer->phoneNumber.value_or(kDash) : kDash);
        row.insert(QStringLiteral("status"), statusLabel(this, statusForOrder(order)));
        row.insert(QStringLiteral("total"), order.totalPrice.toDouble());
        row.insert(QStringLiteral("createdAt"), pos_order_texts::creationTime(order.createdAt, english));
        row.insert(QStringLiteral("statusKey"), order.status.toLower());
        rows.push_back(std::move(row));
    }

    const QString language = english ? QStringLiteral("en") : QStringLiteral("ar");
    empty_->setVisible(shown_.empty());
    // A grid made for the other language is deleted instead of being given new headings; the null
    // pointer then leads into the branch that makes a new one.
    if (grid_ && gridLanguage_ != language) {
        delete grid_;
        grid_ = nullptr;
    }
    if (!grid_) {
        PosDataGrid::Options gridOptions;
        gridOptions.mode = PosGridMode::selectRow;
        gridOptions.borderRadius = PosDataTableConfig::kTableRadius;
        gridOptions.onRowDoubleTap = [this](int shownIndex) { openShownRow(shownIndex); };
        grid_ = new PosDataGrid(columns, rows, gridOptions, tableHost_);
        grid_->setObjectName(QStringLiteral("ordersGrid_") + language);
        gridLanguage_ = language;
        GridRowModel* model = grid_->grid()->model();
        // The status cell holds translated text, so completion is read from the hidden key of the
        // row shown at that position. The delegate is a child of the grid and goes with it, which
        // is why each new grid gets its own.
        auto* delegate = new PosStatusDelegate(
            [this](const QModelIndex& index) {
                const auto row = grid_->shownRow(index.row());
                return row && row->value(QStringLiteral("statusKey")).toString() == QStringLiteral("completed");
            },
            grid_);
        // The section is looked up by field name, so columns can be added or moved without
        // touching this line.
        grid_->grid()->view()->setItemDelegateForColumn(model->sectionOf(QStringLiteral("status")), delegate);
        tableHost_->layout()->addWidget(grid_);
    } else {
        grid_->setInput(columns, rows);
    }
    // The opposite of the condition for empty_, so either the grid or the message is shown.
    grid_->setVisible(!shown_.empty());
}

// The index counts rows as the grid shows them. The order is then looked up by id in the full
// list, and if the row or the order is gone, nothing opens.
void OrderHistoryTablePage::openShownRow(int shownIndex) {
    if (!grid_) return;
    const auto row = grid_->shownRow(shownIndex);
    if (!row) return;
    const qint64 id = row->value(QStringLiteral("_orderId")).toLongLong();
    for (const PosOrderEntity& order : orders_) {
        if (order.id == id) {
            if (options_.onOpenOrder) options_.onOpenOrder(order);
            return;
        }
    }
}
