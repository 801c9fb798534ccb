#pragma once

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_editor.h"

class QLineEdit;
class TapGroup;

// The editor of a text field: one borderless line in the frame, digits only for "integer"
// fields. It reports the text, or nothing once it is empty, and follows values given later.
class FilterTextField final : public FilterEditor {
public:
    FilterTextField(DynamicFilterField field, QJsonValue value, OnChanged onChanged, QWidget* parent = nullptr);
    ~FilterTextField() override;
    void setValue(const QJsonValue& value) override;
    QLineEdit* edit() const { return edit_; }

private:
    void retranslate();
    DynamicFilterField field_;
    OnChanged onChanged_;
    QLineEdit* edit_;
    TapGroup* tapGroup_;
};
