#pragma once

#include <QColor>
#include <QMarginsF>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/inputs/qty_stepper_size.h"

class QLineEdit;
class StepButton;

// Edits a whole quantity from 1 to `max`: minus, a typed number, plus. It reports a new value
// through onChanged and shows what its owner gives back through setValue. A typed value that
// the clamp turns back into the current one is not kept when the field loses focus.
class QuantityStepper : public QWidget {
public:
    struct Options {
        int max = 1073741824;
        int value = 1;
        std::function<void(int)> onChanged{};
        QtyStepperSize size = QtyStepperSize::sm;
        std::optional<QColor> backgroundColor{};
        std::optional<QColor> borderColor{};
        double borderRadius = 12;
        std::optional<QMarginsF> padding{};
    };
    explicit QuantityStepper(Options options, QWidget* parent = nullptr);

    int value() const { return options_.value; }
    int max() const { return options_.max; }
    // The owner's new value (and limit), as a rebuild would give them.
    void setValue(int value);
    void setMax(int max);
    QLineEdit* field() const { return field_; }
    StepButton* minusButton() const { return minus_; }
    StepButton* plusButton() const { return plus_; }
    bool minusDisabled() const { return options_.value <= 1; }
    bool plusDisabled() const { return options_.value >= options_.max; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The buttons take the theme's colours again on a palette or style change.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit(qint64 candidate);
    void refreshButtons();

    Options options_;
    QLineEdit* field_;
    StepButton* minus_ = nullptr;
    StepButton* plus_ = nullptr;
    bool boxed_;
};
