#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;
class QMenu;

// The available quantity of an item in the table while editing (80 x 30): a digits-only field
// of at most max's digits and a chevron opening the list 1 to max (the current one bold in
// primary). A typed number in range is reported on enter or when the field loses focus; any
// other text (empty, 0, above max) puts the current value back and reports nothing.
class QuantityEditor : public QWidget {
public:
    QuantityEditor(int value, int max, std::function<void(int)> onChanged, QWidget* parent = nullptr);

    // The owner's value, as a rebuild gives it: replaces the text when it differs.
    void setValue(int value);
    int value() const { return value_; }
    int max() const { return max_; }
    QLineEdit* field() const { return field_; }
    QToolButton* chevron() const { return chevron_; }
    // The menu of choices, built on first opening.
    QMenu* menu();
    void openMenu();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void commit();

    int value_;
    int max_;
    std::function<void(int)> onChanged_;
    QLineEdit* field_;
    QToolButton* chevron_;
    QMenu* menu_ = nullptr;
};
