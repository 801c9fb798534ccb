/*
 * Builds a caption over an outlined box that holds a frameless combo box, and ties the combo's
 * rows to a fixed list of options. Row numbers are the link between the two: a value is turned
 * into a row to show it, and a chosen row is turned back into a value for the callback. Values set
 * from code stay silent; only a choice by the user is reported.
 */
#include "ui_kit/widgets/pickers/app_labeled_dropdown.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/text_theme.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/outlined_box.h"
#include "ui_kit/widgets/pickers/bare_combo_box.h"

AppLabeledDropdown::AppLabeledDropdown(const QString& label, QVariant value, QList<AppDropdownOption> options,
                                       std::function<void(const QVariant&)> onChanged, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("appLabeledDropdown"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    label_ = new KitText(label, TextRole::labelSmall, this);
    label_->setWeight(600);
    label_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    column->addWidget(label_);
    // The selector: low surface-container fill, a faint outline, radius 8 and the chevron.
    box_ = new OutlinedBox({.fill = [](const QWidget* w) { return ctx::colorScheme(w).surfaceContainerLow; },
                            .border = [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).outline, 0.18); },
                            .borderWidth = 0.6,
                            .radius = 8,
                            .chevron = true},
                           this);
    box_->setFixedHeight(40);
    column->addWidget(box_);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(12, 0, 12 + 16, 0);
    combo_ = new BareComboBox(box_);
    combo_->setObjectName(QStringLiteral("dropdownCombo"));
    // Rows are added in the order of options_, so a combo index is also an index into options_.
    for (const AppDropdownOption& o : options_) combo_->addItem(o.label);
    row->addWidget(combo_);
    setValue(value);
    // activated comes only from the user, so setValue() does not call onChanged_. It also comes
    // when the current row is picked again, so the callback may get an unchanged value.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < options_.size() && onChanged_) onChanged_(options_[index].value);
    });
    restyle();
}

void AppLabeledDropdown::setValue(const QVariant& value) {
    int at = -1;
    // With no match the index stays -1 and the combo shows no choice. The loop runs on after a
    // match, so of two options with equal values the later one is shown.
    for (int i = 0; i < options_.size(); ++i)
        if (options_[i].value == value) at = i;
    combo_->setCurrentIndex(at);
}

QString AppLabeledDropdown::selectedLabel() const {
    const int i = combo_->currentIndex();
    return i >= 0 ? options_[i].label : QString();
}

void AppLabeledDropdown::restyle() {
    // Stops a change event raised while the font is being set from starting a second pass.
    if (restyling_) return;
    restyling_ = true;
    QFont f = ctx::textTheme(this)[TextRole::bodyMedium].toFont();
    f.setWeight(fontWeightOf(600));
    combo_->setFont(f);
    restyling_ = false;
}

void AppLabeledDropdown::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange) restyle();
}
