/*
 * Shows rows in a table view and follows new input without rebuilding the widget. Rows go from
 * setInput() through a signature check to one queued runSync(), which appends to the row model or
 * refills it. A filter and sort proxy stands between that model and the view, so view indexes must
 * be mapped back before they pick a row. The controller is made only in load(), one event-loop
 * turn after construction; input given earlier is kept and compared in attach(). The syncing,
 * clearing and restyling flags stop signals raised by the grid's own work from starting that work
 * again.
 */
#include "ui_kit/widgets/table/app_data_grid.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/table/app_data_table_config.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/table/grid_filter_popup.h"
#include "ui_kit/widgets/table/grid_filter_proxy.h"
#include "ui_kit/widgets/table/grid_footer.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/table/rows_signature.h"

namespace {
// Null counts as no text field, because qobject_cast of null gives null.
bool isTextField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Watches a text field until it loses the focus.
class FocusOutWatch : public QObject {
public:
    // The watch is a child of the field, so it dies with the field if the focus never leaves it.
    FocusOutWatch(QWidget* field, std::function<void()> onLost) : QObject(field), onLost_(std::move(onLost)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            auto lost = std::move(onLost_);
            // The deletion is only queued, so this object still exists while the callback below
            // runs.
            deleteLater();
            if (lost) lost();
        }
        // False lets the field go on to handle the event itself.
        return false;
    }

private:
    std::function<void()> onLost_;
};
}  // namespace

// Builds the chain of model, proxy and view before any controller exists. The input is copied into
// inputColumns_ and inputRows_ before the parameters are moved into the model, so attach() can
// later compare the rows asked for with the rows held.
AppDataGrid::AppDataGrid(GridColumns columns, GridRows rows, Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), inputColumns_(columns), inputRows_(rows) {
    setObjectName(QStringLiteral("appDataGrid"));
    model_ = new GridRowModel(this);
    model_->setColumns(std::move(columns));
    model_->replaceRows(std::move(rows));
    proxy_ = new GridFilterProxy(this);
    proxy_->setSourceModel(model_);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("gridView"));
    view_->setModel(proxy_);
    view_->setAlternatingRowColors(true);
    view_->setShowGrid(true);
    view_->setWordWrap(false);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->horizontalHeader()->setSectionsMovable(false);
    for (int i = 0; i < model_->columns().size(); ++i) {
        view_->setColumnWidth(i, int(model_->columns()[i].width));
        view_->setColumnHidden(i, model_->columns()[i].hidden);
    }
    // Sorting orders by the cells' values (a number column numerically), on its sortable columns.
    proxy_->setSortRole(Qt::EditRole);
    // One sortable column makes the whole header clickable; sortBy() then turns away clicks on
    // columns that do not allow sorting.
    bool sortable = false;
    for (const GridColumn& c : model_->columns()) sortable = sortable || (c.enableSorting && !isInternalField(c.field));
    view_->horizontalHeader()->setSectionsClickable(sortable);
    view_->horizontalHeader()->setSortIndicatorShown(sortable);
    // Section -1 marks no column as sorted, which matches a proxy that has not sorted yet.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { sortBy(section); });
    footer_ = new GridFooter(view_, model_, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(view_, 1);
    column->addWidget(footer_);
    if (options_.noRowsWidget) {
        // As a child of the viewport the widget lies over the cells but not the header, and its
        // geometry is in viewport coordinates, as updateNoRows() sets it.
        options_.noRowsWidget->setParent(view_->viewport());
        options_.noRowsWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The clicked index counts rows as shown. With a sort in force the top row may be row 5 of
        // the model, so it must be mapped before it indexes rows().
        const QModelIndex source = proxy_->mapToSource(index);
        if (source.isValid() && options_.onSelected) options_.onSelected(model_->rows()[source.row()]);
    });
    connect(view_->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int section = view_->horizontalHeader()->logicalIndexAt(at);
        const GridColumn* c = model_->column(section);
        if (!c) return;
        if (QMenu* menu = buildColumnMenu(c->field)) menu->popup(view_->horizontalHeader()->mapToGlobal(at));
    });
    // These listen to the proxy, not the model, so rows that a filter hides or brings back also
    // update the empty state.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] { updateNoRows(); });
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, [this] { updateNoRows(); });
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, [this] { updateNoRows(); });
    // The signal comes for focus moves anywhere in the application; managerChanged() works out
    // whether this grid lost the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { managerChanged(); });
    restyle();
    updateNoRows();
    // The grid reports that it has loaded after the frame that builds it.
    QTimer::singleShot(0, this, [this] { load(); });
}

// The base destructor can still move the focus, and Qt drops this object's connections only later,
// in QObject's destructor. Without the early disconnect the focus handler could run on members
// that are already destroyed.
AppDataGrid::~AppDataGrid() { disconnect(qApp, nullptr, this, nullptr); }

// Order matters: attach() sets controller_ and calls onStateManager first, so both are done when
// onLoaded() gets the controller.
void AppDataGrid::load() {
    auto* controller = new GridController(this, view_, model_, proxy_);
    attach(controller);
    AppDataTableConfig::onLoaded(this, controller);
}

void AppDataGrid::attach(GridController* controller) {
    if (controller == controller_) return;
    if (controller_) disconnect(controller_, nullptr, this, nullptr);
    controller_ = controller;
    hadFocus_ = controller_->hasFocus();
    connect(controller_, &GridController::changed, this, [this] { managerChanged(); });
    QWidget* focused = QApplication::focusWidget();
    if (focused && isTextField(focused) && !isAncestorOf(focused)) blockFocusWhileTyping(focused);
    // The two signatures differ when setInput() ran before the controller existed. If the model
    // holds 20 rows and 30 are waiting, the prefix covers the first 20, and runSync() can append
    // the other 10 if those 20 are unchanged.
    rowsSignature_ = rowsSignature(inputRows_);
    heldSignature_ = rowsSignature(model_->rows());
    // Rows given before the grid loaded are not lost.
    if (rowsSignature_ != heldSignature_ && !syncScheduled_) {
        pendingPrefix_ = rowsSignatures(inputRows_, model_->rows().size()).first;
        syncScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            if (syncScheduled_) runSync();
        });
    }
    if (options_.onStateManager) options_.onStateManager(controller_);
}

// Runs on controller changes and on focus moves, and acts only on the step from focused to not
// focused, which hadFocus_ remembers between calls. Changes made during a row sync are ignored, so
// refilling the model does not count as losing the focus.
void AppDataGrid::managerChanged() {
    if (!controller_ || clearing_ || syncing_) return;
    // Focus in a child of the view, such as a cell editor, still counts as the grid's.
    const bool focused = view_->hasFocus() || view_->isAncestorOf(QApplication::focusWidget());
    if (hadFocus_ && !focused && controller_->currentCell().isValid()) {
        // Focus went elsewhere: the current cell and selection go.
        clearing_ = true;
        // hadFocus_ is still true here, so a change signal raised by the clearing would clear
        // again if clearing_ did not stop it.
        controller_->clearCurrentCell();
        clearing_ = false;
    }
    hadFocus_ = focused;
}

// Stores the input first, so a call made before loading is not lost. Equal rows take the short
// path at once; changed rows wait for a queued sync, and several calls before it runs end in one
// update with the last rows.
void AppDataGrid::setInput(GridColumns columns, GridRows rows) {
    inputColumns_ = std::move(columns);
    inputRows_ = std::move(rows);
    if (!controller_ || syncing_) return;
    const auto [prefix, signature] = rowsSignatures(inputRows_, model_->rows().size());
    pendingPrefix_ = prefix;
    // The comparison is with the latest input, not with the rows the model holds. If the same rows
    // come twice while a sync waits, the second call ends here and the queued sync still delivers
    // them.
    if (signature == rowsSignature_) {
        model_->syncColumns(inputColumns_);
        view_->viewport()->update();
        footer_->refresh();
        return;
    }
    rowsSignature_ = signature;
    if (syncScheduled_) return;  // one sync per frame, with the latest rows
    syncScheduled_ = true;
    // syncNow() may have done the work already; the flag is then false and this call does nothing.
    QTimer::singleShot(0, this, [this] {
        if (syncScheduled_) runSync();
    });
}

void AppDataGrid::sortBy(int section, std::optional<Qt::SortOrder> order) {
    const GridColumn* c = model_->column(section);
    if (!c || !c->enableSorting || isInternalField(c->field)) return;
    // The proxy's own state decides the direction, because Qt may move the header's indicator by
    // itself on a click. Clicking section 2 three times gives ascending, descending, ascending;
    // clicking section 3 next starts at ascending. An order passed in is used as it is.
    const Qt::SortOrder next = order.value_or(proxy_->sortColumn() == section && proxy_->sortOrder() == Qt::AscendingOrder
                                                  ? Qt::DescendingOrder
                                                  : Qt::AscendingOrder);
    proxy_->sort(section, next);
    view_->horizontalHeader()->setSortIndicator(section, next);
}

void AppDataGrid::syncNow() {
    if (syncScheduled_) runSync();
}

// Brings the model up to the latest input. The flag is cleared first, so a timer still queued
// finds nothing to do and later input can schedule a new sync.
void AppDataGrid::runSync() {
    syncScheduled_ = false;
    QWidget* focused = QApplication::focusWidget();
    QPointer<QWidget> field = focused && isTextField(focused) && !isAncestorOf(focused) ? focused : nullptr;
    // -1 stands for nothing to restore. selectionStart() also gives -1 when no text is selected,
    // and then the cursor position is used instead.
    int selStart = -1, selLength = 0, cursor = -1;
    if (auto* line = qobject_cast<QLineEdit*>(field.data())) {
        selStart = line->selectionStart();
        selLength = int(line->selectedText().size());
        cursor = line->cursorPosition();
    }
    if (field) blockFocusWhileTyping(field);
    model_->syncColumns(inputColumns_);
    // From here until the rows are in, setInput() only stores its input and managerChanged()
    // returns at once.
    syncing_ = true;
    const qsizetype n = model_->rows().size();
    const qsizetype m = inputRows_.size();
    // Appending needs a model that is not empty, a longer input and an unchanged beginning. With
    // 50 rows held and 75 given, the last 25 are appended if the first 50 match; an edit in row 3
    // changes the prefix signature and leads to a refill.
    if (n >= 1 && n < m && pendingPrefix_ == heldSignature_) model_->appendRows(inputRows_, n);
    else model_->replaceRows(inputRows_);
    heldSignature_ = rowsSignature_;
    syncing_ = false;
    footer_->refresh();
    if (!field) return;
    // After the frame: the field keeps (or gets back) the focus and its selection.
    QTimer::singleShot(0, this, [this, field, selStart, selLength, cursor] {
        // The field may have been destroyed since the timer was set; the QPointer is then null.
        if (!field) return;
        if (!field->hasFocus()) field->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(field.data())) {
            const int len = int(line->text().size());
            // The text may have become shorter in the meantime, so both values are clamped. A
            // selection from 4 with length 5 in a text now 6 long becomes start 4, length 2.
            if (selStart >= 0) line->setSelection(std::clamp(selStart, 0, len), std::clamp(selLength, 0, len - std::clamp(selStart, 0, len)));
            else if (cursor >= 0) line->setCursorPosition(std::clamp(cursor, 0, len));
        }
    });
}

// Takes the focus policy away from the view until the field loses the focus. If the policy is
// already NoFocus nothing is done, since a second watch would record NoFocus as the policy to put
// back.
void AppDataGrid::blockFocusWhileTyping(QWidget* field) {
    if (view_->focusPolicy() == Qt::NoFocus) return;
    const Qt::FocusPolicy before = view_->focusPolicy();
    view_->setFocusPolicy(Qt::NoFocus);
    typingField_ = field;
    QPointer<GridController> manager = controller_;
    new FocusOutWatch(field, [this, self = QPointer<AppDataGrid>(this), manager, before] {
        // The watch belongs to the field and can outlive the grid, so self is tested before any
        // member is read.
        if (!self || manager != controller_) return;
        view_->setFocusPolicy(before);
    });
}

// The texts returned are also the keys by which buildColumnMenu() picks the action, so both must
// take them from the same table. An unfrozen column with every option on gives seven entries; a
// frozen one gives six, as one unfreeze entry replaces the two freeze entries. Without a
// controller a column counts as not frozen.
QStringList AppDataGrid::columnMenuEntries(const QString& field) const {
    const int s = model_->sectionOf(field);
    if (s < 0 || !model_->columns()[s].enableContextMenu) return {};
    const GridColumn& c = model_->columns()[s];
    const GridTexts t = AppDataTableConfig::texts(ctx::loc(this).isEnglish());
    QStringList out;
    if (controller_ && controller_->frozen(field) != GridColumnFreeze::none) out << t.unfreezeColumn;
    else out << t.freezeColumnToStart << t.freezeColumnToEnd;
    out << t.autoFitColumn;
    if (c.enableHideColumnMenuItem) out << t.hideColumn;
    if (c.enableSetColumnsMenuItem) out << t.setColumns;
    if (c.enableFilterMenuItem) out << t.setFilter << t.resetFilter;
    return out;
}

// Returns null when the column offers no entries or the grid has not loaded; the caller shows the
// menu, which deletes itself when closed.
QMenu* AppDataGrid::buildColumnMenu(const QString& field) {
    const QStringList entries = columnMenuEntries(field);
    if (entries.isEmpty() || !controller_) return nullptr;
    const GridTexts t = AppDataTableConfig::texts(ctx::loc(this).isEnglish());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridColumnMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<GridController> c = controller_;
    for (const QString& entry : entries) {
        QAction* a = menu->addAction(entry);
        // The texts are captured by value, so an entry is matched in the language the menu was
        // built in, even if the language changes while it is open.
        connect(a, &QAction::triggered, this, [this, c, field, entry, t] {
            if (!c) return;
            if (entry == t.unfreezeColumn) c->freezeColumn(field, GridColumnFreeze::none);
            else if (entry == t.freezeColumnToStart) c->freezeColumn(field, GridColumnFreeze::start);
            else if (entry == t.freezeColumnToEnd) c->freezeColumn(field, GridColumnFreeze::end);
            else if (entry == t.autoFitColumn) c->autoFitColumn(field);
            else if (entry == t.hideColumn) c->hideColumn(field, true);
            else if (entry == t.setColumns) openSetColumns();
            else if (entry == t.setFilter) openFilter(field);
            else if (entry == t.resetFilter) c->resetFilter(field);
        });
    }
    return menu;
}

void AppDataGrid::openSetColumns() {
    if (!controller_) return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridSetColumns"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSection(AppDataTableConfig::texts(ctx::loc(this).isEnglish()).setColumnsTitle);
    QPointer<GridController> c = controller_;
    for (const GridColumn& column : controller_->columns()) {
        // Internal columns are left out, so the user cannot show or hide them here.
        if (isInternalField(column.field)) continue;
        QAction* a = menu->addAction(column.title);
        a->setCheckable(true);
        a->setChecked(!controller_->isHidden(column.field));
        // Connected after setChecked(), so setting the initial tick does not call hideColumn(). A
        // tick means shown, hence the negation.
        connect(a, &QAction::toggled, this, [c, field = column.field](bool shown) {
            if (c) c->hideColumn(field, !shown);
        });
    }
    menu->popup(view_->horizontalHeader()->mapToGlobal(QPoint(0, view_->horizontalHeader()->height())));
}

void AppDataGrid::openFilter(const QString& field) {
    if (!controller_) return;
    auto* popup = new GridFilterPopup(window(), controller_, field);
    popup->openBelow(view_->horizontalHeader(), QSize(420, 150));
}

void AppDataGrid::setGridFont(const QFont& font) {
    view_->setFont(font);
    QFont header = font;
    header.setWeight(QFont::Bold);
    view_->horizontalHeader()->setFont(header);
}

void AppDataGrid::restyle() {
    // If a step below causes a style or palette change on the grid, changeEvent() calls this
    // method again; the flag ends that loop.
    if (restyling_) return;
    restyling_ = true;
    const GridConfiguration c = AppDataTableConfig::configuration(this);
    AppDataTableConfig::noTextScaling(this, this);
    view_->verticalHeader()->setDefaultSectionSize(int(c.rowHeight));
    view_->horizontalHeader()->setFixedHeight(int(c.columnHeight));
    // HexArgb writes the alpha first, as style sheets read it, so translucent colours survive:
    // opaque red becomes "#ffff0000".
    const auto hex = [](const QColor& col) { return col.name(QColor::HexArgb); };
    // The first arg() call fills %1 to %7 together, which leaves %8 for the scrollbar thickness in
    // the second. A new colour must keep this numbering in step.
    view_->setStyleSheet(
        QStringLiteral(
            "QTableView { background: %1; alternate-background-color: %2; gridline-color: %3; color: %4;"
            " border: 1px solid %5; border-radius: 0; selection-background-color: %6; selection-color: %4; }"
            "QTableView::item { padding: 0 8px; }"
            "QHeaderView::section { background: %1; color: %7; border: none; border-right: 1px solid %3;"
            " border-bottom: 1px solid %3; padding: 0 8px; }"
            "QScrollBar:vertical { width: %8px; background: transparent; }"
            "QScrollBar:horizontal { height: %8px; background: transparent; }"
            "QScrollBar::handle { background: %3; border-radius: 1px; }"
            "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }")
            .arg(hex(c.rowColor), hex(c.oddRowColor), hex(c.borderColor), hex(c.cellTextColor), hex(c.gridBorderColor),
                 hex(c.activatedColor), hex(c.columnTextColor))
            .arg(int(c.scrollbarThickness)));
    restyling_ = false;
}

void AppDataGrid::updateNoRows() {
    QWidget* w = options_.noRowsWidget;
    if (!w) return;
    w->setGeometry(view_->viewport()->rect());
    // The proxy's count is also 0 when a filter hides every row, so the widget shows then too.
    w->setVisible(proxy_->rowCount() == 0);
}

void AppDataGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateNoRows();
    // Before loading there is no controller, and the columns keep the widths set in the
    // constructor.
    if (controller_) controller_->fitColumnsToWidth();
}

void AppDataGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) restyle();
}
