#pragma once

#include <QHash>
#include <QList>
#include <QPointer>

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_editor.h"
#include "core/dynamic_form/widgets/filter_fields/filter_options_panel.h"

class ChipWrap;
class FilterFieldShell;
class FilterValueChip;
class IconView;
class QLabel;
class TapGroup;

// What the static and the paginated select share: the field line (chips for multiple choice, else
// the first caption or "Select"), the arrow, the drop-down panel in the window with its tap group,
// and the choosing rules. Subclasses say which options the panel lists and how it loads.
class SelectFieldBase : public FilterEditor {
public:
    SelectFieldBase(DynamicFilterField field, QJsonValue value, OnChanged onChanged, bool searchable,
                    double defaultWidth, QWidget* parent);
    ~SelectFieldBase() override;

    void setValue(const QJsonValue& value) override;
    const QJsonValue& value() const { return value_; }
    QList<QJsonValue> selected() const { return selectedValues(value_); }
    const DynamicFilterField& field() const { return field_; }

    bool isOpen() const;
    // Opens a hidden panel, closes a shown one.
    void toggleOpen();
    void close();
    FilterOptionsPanel* panel() const { return panel_; }
    // The options the panel lists now, in order.
    virtual QList<DynamicFilterOption> listedOptions() const = 0;
    // What the field line shows when it is no chip row.
    QString lineText() const;
    QList<FilterValueChip*> chips() const;
    // Taps the listed option at the row: the choosing rules.
    void tapRow(int row);
    void removeValue(const QJsonValue& value);

protected:
    QString optionLabel(const DynamicFilterOption& option) const;
    virtual QString labelForValue(const QJsonValue& value) const;
    virtual void opened() {}
    virtual void searchChanged(const QString& text) = 0;
    virtual void closed() {}
    virtual void retryRequested() {}
    virtual void moreRequested() {}
    virtual void nearEnd() {}
    virtual void choosing(const DynamicFilterOption&) {}
    virtual QString subtitleOf(const DynamicFilterOption&) const { return {}; }
    // After a single choice: the static field closes at once, the paginated one after the frame.
    virtual void closeAfterChoice() { close(); }
    // Rows from the listed options; subclasses set the body and footer after it.
    virtual void renderPanel();
    void report(const QJsonValue& value);
    void renderLine();
    void clearSearchBox();
    bool searchable() const { return searchable_; }
    void placePanel();

private:
    void ensurePanel();
    void retranslate();

    DynamicFilterField field_;
    QJsonValue value_;
    OnChanged onChanged_;
    bool searchable_;
    double defaultWidth_;
    FilterFieldShell* shell_;
    ChipWrap* chipWrap_;
    QLabel* line_;
    IconView* arrow_;
    QPointer<FilterOptionsPanel> panel_;
    TapGroup* tapGroup_ = nullptr;
};
