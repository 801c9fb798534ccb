#pragma once

#include <QPointer>
#include <memory>

#include "ui_kit/widgets/pickers/anchored_popup.h"
#include "ui_kit/widgets/table/grid_filter_proxy.h"

class Clock;
class ClockTimer;
class GridController;
class QComboBox;
class QLineEdit;

// The "Set filter" panel of a column: column (or all columns), type and value; the value
// applies 250 ms after the last keystroke.
class GridFilterPopup : public AnchoredPopup {
public:
    GridFilterPopup(QWidget* window, GridController* controller, const QString& field, Clock* clock = nullptr);
    ~GridFilterPopup() override;
    QComboBox* columnBox() const { return column_; }
    QComboBox* typeBox() const { return type_; }
    QLineEdit* valueEdit() const { return value_; }

private:
    void apply();
    QPointer<GridController> controller_;
    Clock* clock_;
    std::unique_ptr<ClockTimer> pending_;
    QComboBox* column_;
    QComboBox* type_;
    QLineEdit* value_;
    QString applied_;
};
