#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "core/dynamic_form/models/filter_values.h"
#include "core/dynamic_form/widgets/filter_fields/filter_editor.h"

class AppActionButton;
class AppPillToggle;
class FilterFieldLabel;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The filter form of a list: the fields given (or those offered for the leading choice), edited
// in a draft copy of the values that Apply hands back. It opens and closes nothing itself: the
// caller shows it in a modal and closes that from the callbacks. Editors follow the draft: one
// per field key, kept while its field is shown, so a reset empties them all.
class DynamicFilterSheet : public QWidget {
public:
    using FieldBuilder =
        std::function<FilterEditor*(const DynamicFilterField& field, const QJsonValue& value, FilterEditor::OnChanged onChanged)>;
    struct Options {
        QString title;
        QString titleAr;  // the title in Arabic; the English one when empty
        QList<DynamicFilterField> fields;
        FilterValues values;
        std::function<void(const FilterValues&)> onApply;
        std::function<void()> onClose;
        bool compact = false;
        std::optional<DynamicFilterField> leadingField;
        std::function<QList<DynamicFilterField>(const std::optional<QString>&)> fieldsForLeading;
        FieldBuilder fieldBuilder;
    };

    explicit DynamicFilterSheet(Options options, QWidget* parent = nullptr);

    const FilterValues& draft() const { return draft_; }
    // The fields shown now, in order.
    QList<DynamicFilterField> shownFields() const;
    FilterEditor* editorFor(const QString& key) const { return editors_.value(key); }
    AppPillToggle* leadingSwitcher() const { return leading_; }
    QString fieldLabel(const QMap<QString, QString>& labels) const;

    void set(const QString& key, const QJsonValue& value);
    void setLeading(const QVariant& value);
    void reset();
    void apply();
    void closeSheet();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void render();
    FilterEditor* makeEditor(const DynamicFilterField& field);
    std::optional<QString> leadingValue() const;

    Options options_;
    FilterValues draft_;
    QLabel* title_;
    QWidget* bar_;
    QScrollArea* scroll_;
    QWidget* body_;
    QVBoxLayout* bodyColumn_;
    QLabel* leadingCaption_ = nullptr;
    AppPillToggle* leading_ = nullptr;
    QWidget* footer_;
    AppActionButton* resetButton_;
    AppActionButton* applyButton_;
    QHash<QString, FilterEditor*> editors_;
    QHash<QString, FilterFieldLabel*> captions_;
    bool rendering_ = false;
};
