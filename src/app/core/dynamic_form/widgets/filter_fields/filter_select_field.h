#pragma once

#include "core/dynamic_form/widgets/filter_fields/select_field_base.h"

// The select editor over static options, single or multiple choice; more than 8 options bring a
// search box that filters the panel as it is typed.
class FilterSelectField final : public SelectFieldBase {
public:
    FilterSelectField(DynamicFilterField field, QList<DynamicFilterOption> options, QJsonValue value,
                      OnChanged onChanged, QWidget* parent = nullptr);

    QList<DynamicFilterOption> listedOptions() const override;
    const QString& searchText() const { return search_; }

protected:
    QString labelForValue(const QJsonValue& value) const override;
    void searchChanged(const QString& text) override;
    void closed() override { search_.clear(); }
    void choosing(const DynamicFilterOption& option) override;
    void renderPanel() override;

private:
    QList<DynamicFilterOption> options_;
    QString search_;
};
