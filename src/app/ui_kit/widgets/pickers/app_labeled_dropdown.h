#pragma once

#include <QWidget>
#include <functional>

#include "ui_kit/widgets/pickers/app_dropdown_option.h"

class KitText;
class QComboBox;

// A small label over an outlined single-line selector of fixed options.
class AppLabeledDropdown : public QWidget {
public:
    AppLabeledDropdown(const QString& label, QVariant value, QList<AppDropdownOption> options,
                       std::function<void(const QVariant&)> onChanged, QWidget* parent = nullptr);

    QComboBox* combo() const { return combo_; }
    // The label of the option shown as chosen (the one whose value equals the value).
    QString selectedLabel() const;
    void setValue(const QVariant& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    QList<AppDropdownOption> options_;
    std::function<void(const QVariant&)> onChanged_;
    KitText* label_;
    QWidget* box_;
    QComboBox* combo_;
    bool restyling_ = false;
};
