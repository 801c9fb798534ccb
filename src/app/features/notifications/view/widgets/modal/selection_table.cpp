/*
 * Shows a notification's rows as a table and records the user's ticks and quantities. Received
 * values in rows are only read; input goes to responseRows, matched by row index. The model
 * handles the ticks through setData, while the quantity boxes are real widgets placed over the
 * cells and write straight to the response rows, bypassing the model. The header checkbox and the
 * row ticks drive each other through setAllSelected and dataChanged. Whether the table is editable
 * is settled in the constructor and decides if there is a tick column, which shifts the detail
 * columns by one.
 */
#include "features/notifications/view/widgets/modal/selection_table.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpinBox>

#include "core/helpers/json_read.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/pickers/app_combo_box.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {
// A whole number N of a drop-down cell, or none.
std::optional<qint64> quantityOf(const QJsonValue& value) {
    // Accepts 12, 12.0 and " 12 " as 12; 2.5, -3 and "abc" give none. The upper bound keeps the
    // double in a range where whole numbers are exact and the cast cannot overflow.
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == std::floor(d) && d >= 0 && d < 1e12) return qint64(d);
        return std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok && n >= 0) return n;
    }
    return std::nullopt;
}
// The largest N offered as a list: 1000 still gets a combo box, 1001 a spin box.
constexpr qint64 kLargestList = 1000;
constexpr QSize kBoxSize(100, 30);
// Used both around the box in its cell and in the minimum column width, so the two agree: 100 + 2
// * 4 = 108.
constexpr int kCellMargin = 4;
}  // namespace

SelectionTableModel::SelectionTableModel(std::shared_ptr<DynamicSelectionNotificationEntity> notification, bool editable,
                                         QObject* parent)
    : QAbstractTableModel(parent), notification_(std::move(notification)), editable_(editable) {}

QString SelectionTableModel::cellText(const QJsonValue& value, const QString& language) {
    if (value.isUndefined() || value.isNull()) return {};
    if (value.isObject()) {
        const QJsonObject map = value.toObject();
        return json_read::text(map.contains(language) ? map.value(language) : map.value(QStringLiteral("en")));
    }
    return json_read::text(value);
}

void SelectionTableModel::setLanguage(const QString& language) {
    language_ = language;
    // An empty table has no valid first or last index to report, so only the header is announced
    // then.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// The tick column maps to detail -1 and so fails the range check.
bool SelectionTableModel::isDropDown(const QModelIndex& index) const {
    const int d = detailColumn(index.column());
    return editable_ && d >= 0 && d < notification_->selectionDetails.size() && notification_->selectionDetails[d].dropDown;
}

int SelectionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(notification_->rows.size());
}

int SelectionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(notification_->selectionDetails.size()) + (editable_ ? 1 : 0);
}

QVariant SelectionTableModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // Both lists are checked because the tick is read from responseRows and the values from rows.
    if (row < 0 || row >= notification_->rows.size() || row >= notification_->responseRows.size()) return {};
    if (editable_ && index.column() == 0) {
        if (role == Qt::CheckStateRole) return notification_->responseRows[row]->isSelected ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    const int d = detailColumn(index.column());
    if (d < 0 || d >= notification_->selectionDetails.size()) return {};
    const QJsonValue value = notification_->rows[row]->values.value(notification_->selectionDetails[d].key);
    // A cell covered by a quantity box returns no text, which would otherwise be painted beneath
    // it. The test matches the one in buildEditors: a drop-down value of 2.5 gets no box and is
    // shown as text.
    if (role == Qt::DisplayRole) return isDropDown(index) && quantityOf(value) ? QVariant() : QVariant(cellText(value, language_));
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

bool SelectionTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable_ || index.column() != 0 || role != Qt::CheckStateRole) return false;
    notification_->responseRows[index.row()]->isSelected = value.toInt() == Qt::Checked;
    // Announces the whole row; the signal also makes the header checkbox update itself.
    Q_EMIT dataChanged(index, index.siblingAtColumn(columnCount() - 1));
    return true;
}

void SelectionTableModel::setAllSelected(bool selected) {
    // Writes all rows first and signals once, so listeners never see a half-changed selection.
    for (const NotificationRowRef& row : notification_->responseRows) row->isSelected = selected;
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Also true when there are no rows.
bool SelectionTableModel::allSelected() const {
    for (const NotificationRowRef& row : notification_->responseRows)
        if (!row->isSelected) return false;
    return true;
}

Qt::ItemFlags SelectionTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    // Lets a click on the tick reach setData. No cell is selectable or editable, as the quantity
    // boxes take their input themselves.
    if (editable_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant SelectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // The tick column has no title; the header checkbox is placed over it.
    const int d = detailColumn(section);
    if (role == Qt::DisplayRole && d >= 0 && d < notification_->selectionDetails.size())
        return notification_->selectionDetails[d].display.of(language_);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

double SelectionTable::columnFraction(const SelectionDetailEntity& detail) {
    // Compares the English name whatever language is shown, so the widths stay the same when the
    // language changes.
    return detail.display.entries.value(QStringLiteral("en")) == u"Name" ? 0.42 : 0.162;
}

SelectionTable::SelectionTable(std::shared_ptr<DynamicSelectionNotificationEntity> notification, QWidget* parent)
    : QTableView(parent), notification_(std::move(notification)) {
    setObjectName(QStringLiteral("selectionTable"));
    const bool editable = !notification_->isRead();
    // Must run before buildEditors, whose handlers hold on to the individual response rows.
    notification_->resetResponseRows();
    model_ = new SelectionTableModel(notification_, editable, this);
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Fixed sections cannot be dragged, which leaves the widths to layoutColumns alone.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    if (editable) {
        headerCheck_ = new QCheckBox(horizontalHeader());
        headerCheck_->setObjectName(QStringLiteral("selectAllRows"));
        // Set before toggled is connected, so this does not call setAllSelected.
        headerCheck_->setChecked(true);
        connect(headerCheck_, &QCheckBox::toggled, this, [this](bool on) { model_->setAllSelected(on); });
        connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
            // Without the blocker, unticking one row would untick the header, whose toggled signal
            // would then clear every other row.
            const QSignalBlocker block(headerCheck_);
            headerCheck_->setChecked(model_->allSelected());
        });
    }
    // Needs the model to be set already, because setIndexWidget takes only indexes of the view's
    // current model.
    buildEditors();
    ThemeFollower::install(this, [this] { retranslate(); });
}

void SelectionTable::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    model_->setLanguage(ctx::locale(this));
    horizontalHeader()->setFont(ctx::font(this, TextRole::titleSmall, 500));
    setFont(ctx::font(this, TextRole::bodyMedium));
    setStyleSheet(QStringLiteral("QTableView, QHeaderView { background: %1; color: %2; } QHeaderView::section { background: %1; color: %2;"
                                 " border: none; border-bottom: 1px solid %3; padding: 6px; }")
                      .arg(s.surface.name(), s.onSurface.name(), s.outlineVariant.name()));
}

void SelectionTable::buildEditors() {
    for (int row = 0; row < model_->rowCount(); ++row) {
        for (int column = 0; column < model_->columnCount(); ++column) {
            const QModelIndex index = model_->index(row, column);
            if (!model_->isDropDown(index)) continue;
            const SelectionDetailEntity& detail = notification_->selectionDetails[model_->detailColumn(column)];
            const std::optional<qint64> n = quantityOf(notification_->rows[row]->values.value(detail.key));
            if (!n) continue;  // shown as text, sent as received
            // The handlers capture this shared pointer by value, so the row they write to lives as
            // long as the connection.
            const NotificationRowRef working = notification_->responseRows[row];
            const QString key = detail.key;
            QWidget* editor = nullptr;
            if (*n > kLargestList) {
                auto* spin = new QSpinBox(viewport());
                spin->setLocale(QLocale::c());  // Western digits in both languages, as every figure
                // The spin box works in int, so a larger N is capped: 5000000000 becomes
                // 2147483647.
                spin->setRange(1, int(std::min<qint64>(*n, std::numeric_limits<int>::max())));
                // Set before the handler is connected, so the starting value is not written to the
                // response row; only a later change is.
                spin->setValue(spin->maximum());
                connect(spin, &QSpinBox::valueChanged, this, [working, key](int v) { working->values.insert(key, v); });
                editor = spin;
            } else {
                auto* combo = new AppComboBox(viewport());
                // Item i - 1 carries the number i, so for N = 5 the last index, 4, shows 5.
                for (qint64 i = 1; i <= *n; ++i) combo->addItem(bidi::isolated(QString::number(i)), int(i));
                combo->setCurrentIndex(combo->count() - 1);
                // activated fires only for a choice made by the user. The number comes from the
                // item data, because the text has gone through bidi::isolated for display.
                connect(combo, &QComboBox::activated, this, [working, key, combo](int i) {
                    working->values.insert(key, combo->itemData(i).toInt());
                });
                editor = combo;
            }
            editor->setObjectName(QStringLiteral("quantity-%1-%2").arg(row).arg(key));
            editor->setFixedSize(kBoxSize);
            // The view stretches an index widget over its cell, so a plain holder takes that size
            // and keeps the fixed-size box centred in it.
            auto* cell = new QWidget(viewport());
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(kCellMargin, kCellMargin, kCellMargin, kCellMargin);
            layout->addWidget(editor, 0, Qt::AlignCenter);
            editor->setParent(cell);
            setIndexWidget(index, cell);
        }
    }
}

void SelectionTable::layoutColumns() {
    const int width = viewport()->width();
    int used = 0;
    if (model_->editable()) {
        setColumnWidth(0, 44);
        used = 44;
    }
    for (int d = 0; d < notification_->selectionDetails.size(); ++d) {
        const SelectionDetailEntity& detail = notification_->selectionDetails[d];
        const int column = model_->editable() ? d + 1 : d;
        // The tick column is taken off first: a viewport of 1000 leaves 956, so "Name" gets 401
        // and another column 154.
        const int share = int((width - used) * columnFraction(detail));
        // A drop-down column is never narrower than its box, which would be cut at its edges.
        const bool holdsBoxes = model_->editable() && detail.dropDown;
        // At a viewport width of 600 the share is 90, so a drop-down column is raised to 108. The
        // columns may then add up to more than the viewport.
        setColumnWidth(column, holdsBoxes ? std::max(share, kBoxSize.width() + 2 * kCellMargin) : share);
    }
    if (headerCheck_) {
        const int x = horizontalHeader()->sectionViewportPosition(0);
        // 12 on each side of the 20 wide box fills the 44 of the tick column; a header 32 high
        // puts it at y = 6.
        headerCheck_->setGeometry(x + 12, (horizontalHeader()->height() - 20) / 2, 20, 20);
    }
}

void SelectionTable::resizeEvent(QResizeEvent* event) {
    // The base class goes first so that the header has its new geometry before the checkbox is
    // placed by it.
    QTableView::resizeEvent(event);
    layoutColumns();
}
