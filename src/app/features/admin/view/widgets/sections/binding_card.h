#pragma once

#include <QWidget>
#include <vector>

// A card on the page background with radius 16 and an outline-variant border holding summary
// rows: the current binding and the device name card of the admin sections.
class BindingCard : public QWidget {
public:
    explicit BindingCard(std::vector<QWidget*> rows, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
