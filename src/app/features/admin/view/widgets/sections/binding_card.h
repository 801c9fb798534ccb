#pragma once

#include <QString>
#include <QWidget>
#include <vector>

// One row of a binding card: a leading view, a label in capitals, a value and an optional
// trailing view.
struct BindingCardRow {
    QWidget* leading = nullptr;
    QString label;
    QString value;
    QWidget* trailing = nullptr;
};

// A card on the page background with radius 16 and an outline-variant border holding summary
// rows: the current binding and the device name card of the admin sections.
class BindingCard : public QWidget {
public:
    explicit BindingCard(std::vector<BindingCardRow> rows, QWidget* parent = nullptr);
    // The value texts shown, in row order.
    QStringList values() const { return values_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList values_;
};

// A round icon of a summary row, in the primary tone or in the success tone.
QWidget* bindingIconCircle(const QString& icon, bool success = false);
// The tenant's two letters in a rounded square.
QWidget* bindingMonogram(const QString& letters);
