/*
 * Builds a small form that edits one filter at a time and hands it to the grid controller as the
 * user changes it. A pick in either combo box applies at once, while each edit of the value
 * replaces the timer in pending_ and applies when that fires. applied_ remembers the field that
 * last received the filter, so choosing another column moves the filter instead of leaving a
 * second one behind.
 */
#include "ui_kit/widgets/table/grid_filter_popup.h"

#include <QFormLayout>
#include <QLineEdit>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/pickers/app_combo_box.h"
#include "ui_kit/widgets/table/app_data_table_config.h"
#include "ui_kit/widgets/table/grid_controller.h"

GridFilterPopup::GridFilterPopup(QWidget* window, GridController* controller, const QString& field, Clock* clock)
    : AnchoredPopup(window, Look{}), controller_(controller), clock_(clock) {
    setObjectName(QStringLiteral("gridFilterPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    const GridConfiguration config = AppDataTableConfig::configuration(this);
    const GridTexts& t = config.texts;
    auto* form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    column_ = new AppComboBox(this);
    column_->addItem(t.filterAllColumns, QString());
    for (const GridColumn& c : controller->columns())
        if (!isInternalField(c.field)) column_->addItem(c.title, c.field);
    // findData gives -1 for a field that is not listed; max turns that into 0, the all-columns
    // entry.
    column_->setCurrentIndex(std::max(0, column_->findData(field)));
    type_ = new AppComboBox(this);
    const std::pair<GridFilterType, QString> types[] = {
        {GridFilterType::contains, t.filterContains},         {GridFilterType::equals, t.filterEquals},
        {GridFilterType::startsWith, t.filterStartsWith},     {GridFilterType::endsWith, t.filterEndsWith},
        {GridFilterType::greaterThan, t.filterGreaterThan},   {GridFilterType::greaterThanOrEqualTo, t.filterGreaterThanOrEqualTo},
        {GridFilterType::lessThan, t.filterLessThan},         {GridFilterType::lessThanOrEqualTo, t.filterLessThanOrEqualTo}};
    // The type is stored as an int, which findData matches below and apply() casts back, so the
    // order of the list carries no meaning.
    for (const auto& [type, text] : types) type_->addItem(text, int(type));
    const std::optional<GridFilterProxy::Filter> current = controller->filterOf(field);
    type_->setCurrentIndex(type_->findData(int(current ? current->type : controller->defaultFilterType(field))));
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("gridFilterValue"));
    if (current) value_->setText(current->value);
    applied_ = field;
    form->addRow(t.filterColumn, column_);
    form->addRow(t.filterType, type_);
    form->addRow(t.filterValue, value_);
    // textEdited reports user edits only, so the setText above starts no timer.
    connect(value_, &QLineEdit::textEdited, this, [this, delay = config.filterDebounce] {
        pending_ = widgetClock(this, clock_).singleShot(delay, [this] { apply(); });
    });
    connect(type_, &QComboBox::activated, this, [this] { apply(); });
    connect(column_, &QComboBox::activated, this, [this] { apply(); });
    setOnClosed([this] { pending_.reset(); });
}

// Defined here because the header only declares ClockTimer, and unique_ptr needs the full type to
// delete it.
GridFilterPopup::~GridFilterPopup() { pending_.reset(); }

void GridFilterPopup::apply() {
    // The QPointer turns null if the controller is destroyed while the popup is still open.
    if (!controller_) return;
    const QString field = column_->currentData().toString();
    // Opened for "price" and switched to "name", this clears the filter on "price", then sets
    // "name" with the same type and value.
    if (field != applied_) controller_->resetFilter(applied_);
    applied_ = field;
    controller_->setFilter(field, {GridFilterType(type_->currentData().toInt()), value_->text()});
}
