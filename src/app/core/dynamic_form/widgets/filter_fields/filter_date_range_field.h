#pragma once

#include <QDate>
#include <QStringList>
#include <optional>

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_editor.h"
#include "ui_kit/widgets/pickers/app_date_mode.h"

class AppPillToggle;
class FilterFieldShell;
class QLabel;

// The editor of a date field: "Single Date" or "Date Range" with a toggle, one or two date boxes
// that open the kit's date picker. Dates are written and read with the field's pattern in the C
// locale, so the digits stay ASCII in Arabic too. A stored text that does not parse is shown as
// it is, and the picker then opens without a date.
class FilterDateRangeField final : public FilterEditor {
public:
    FilterDateRangeField(DynamicFilterField field, QJsonValue value, OnChanged onChanged, QWidget* parent = nullptr);
    void setValue(const QJsonValue& value) override;

    bool rangeMode() const { return range_; }
    void setRangeMode(bool range);
    // "yyyy-MM-dd" for "YYYY-MM-DD" (the default).
    QString pattern() const;
    std::optional<QDate> dateAt(int index) const;
    QString boxText(int index) const;
    // Opens the picker for the boxes.
    void pick();
    // What the picker returned: none when it was dismissed.
    void applyPicked(const std::optional<DatePickerResult>& result);
    std::optional<AppDateMode> pickerMode() const { return pickerMode_; }

private:
    void retranslate();
    void render();
    QStringList texts() const;

    DynamicFilterField field_;
    QJsonValue value_;
    OnChanged onChanged_;
    bool range_;
    QLabel* caption_;
    AppPillToggle* toggle_;
    QLabel* startText_;
    QLabel* endText_;
    QWidget* endBox_;
    QWidget* arrow_;
    std::optional<AppDateMode> pickerMode_;
};
