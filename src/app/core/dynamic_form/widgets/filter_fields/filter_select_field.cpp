/*
 * Offers a fixed list of options and filters it locally by the typed text. A search edit is stored
 * in search_ and renders the panel again, whose body then depends on listedOptions.
 */
#include "core/dynamic_form/widgets/filter_fields/filter_select_field.h"

#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/search/app_search_bar.h"

// The search box appears from 9 options on. The size is read before the list is moved, as the base
// is built before options_.
FilterSelectField::FilterSelectField(DynamicFilterField field, QList<DynamicFilterOption> options, QJsonValue value,
                                     OnChanged onChanged, QWidget* parent)
    : SelectFieldBase(field, std::move(value), std::move(onChanged), options.size() > 8, 260, parent),
      options_(std::move(options)) {
    renderLine();
}

QList<DynamicFilterOption> FilterSelectField::listedOptions() const {
    if (search_.isEmpty()) return options_;
    const QString lowered = search_.toLower();
    QList<DynamicFilterOption> out;
    // English labels match in any letter case, Arabic ones exactly as typed.
    for (const DynamicFilterOption& option : options_)
        if (option.labelEn.toLower().contains(lowered) || (option.labelAr && option.labelAr->contains(search_)))
            out.append(option);
    return out;
}

QString FilterSelectField::labelForValue(const QJsonValue& value) const {
    for (const DynamicFilterOption& option : options_)
        if (option.value == value) return optionLabel(option);
    // A value that no option holds is shown as its own text.
    return valueText(value);
}

void FilterSelectField::searchChanged(const QString& text) {
    search_ = text;
    renderPanel();
}

void FilterSelectField::choosing(const DynamicFilterOption&) {
    if (!field().multiple) return;
    // The panel stays open for further choices, with the search emptied and focused.
    search_.clear();
    clearSearchBox();
    if (panel() && panel()->searchBar()) panel()->searchBar()->field()->setFocus();
}

void FilterSelectField::renderPanel() {
    SelectFieldBase::renderPanel();
    if (!panel()) return;
    panel()->setBody(listedOptions().isEmpty() ? FilterOptionsPanel::Body::empty : FilterOptionsPanel::Body::list);
    // Placed again because filtering changes the height.
    if (isOpen()) placePanel();
}
