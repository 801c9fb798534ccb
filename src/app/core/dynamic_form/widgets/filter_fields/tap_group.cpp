/*
 * Filters the application's events for mouse presses and compares the global position with each
 * member's rectangle. Deleted and hidden members are skipped, so a closed panel does not count as
 * inside. The filter returns false in each case, so the press still reaches its target.
 */
#include "core/dynamic_form/widgets/filter_fields/tap_group.h"

#include <QApplication>
#include <QMouseEvent>

TapGroup::TapGroup(QList<QWidget*> members, std::function<void()> onOutside, QObject* parent)
    : QObject(parent), onOutside_(std::move(onOutside)) {
    for (QWidget* member : members) members_.append(member);
    qApp->installEventFilter(this);
}

TapGroup::~TapGroup() {
    // qApp is null once the application object is gone, and then there is no filter to remove.
    if (qApp) qApp->removeEventFilter(this);
}

bool TapGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    for (const QPointer<QWidget>& member : members_) {
        if (!member || !member->isVisible()) continue;
        if (member->rect().contains(member->mapFromGlobal(global))) return false;
    }
    if (onOutside_) onOutside_();
    return false;
}
