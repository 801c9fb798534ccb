/*
 * Swallows mouse-button and key events while the button is chosen, before QAbstractButton can turn
 * them into a click, and hands every other event on, so painting, hover and focus work as usual.
 */
#include "features/orders_management/view/widgets/header/orders_choice_button.h"

#include <QEvent>

void OrdersChoiceButton::setChosen(bool chosen) {
    chosen_ = chosen;
    setCursor(chosen_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

bool OrdersChoiceButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (chosen_) {
            event->accept();
            return true;
        }
        break;
    default: break;
    }
    return QAbstractButton::event(event);
}
