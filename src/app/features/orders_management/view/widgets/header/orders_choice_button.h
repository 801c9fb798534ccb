#pragma once

#include <QAbstractButton>

// A button of a one-of-many row (a status tab, a dataset segment): the chosen one takes no
// presses, the others show a pointing hand.
class OrdersChoiceButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);

protected:
    bool event(QEvent* event) override;

private:
    bool chosen_ = false;
};
