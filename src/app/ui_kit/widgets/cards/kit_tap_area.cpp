/*
 * Accepts a press so that it does not travel on to the parent, then runs the stored action when a
 * left release lands inside.
 */
#include "ui_kit/widgets/cards/kit_tap_area.h"

#include <QMouseEvent>

KitTapArea::KitTapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
}

void KitTapArea::mousePressEvent(QMouseEvent* event) { event->accept(); }

void KitTapArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}
