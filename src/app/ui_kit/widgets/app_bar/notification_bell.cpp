/*
 * Keeps a tab in step with the unread count held by the chrome hooks. bind() finds the hooks and
 * listens to them, refresh() compares counts, and build() swaps in a new tab when they differ.
 * Binding is tried again on show and on a change of parent, as the hooks are looked up from this
 * widget.
 */
#include "ui_kit/widgets/app_bar/notification_bell.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/app_bar/notification_tab.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"

NotificationBell::NotificationBell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notificationBell"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The count is read before the first build, so the refresh that may follow from bind() finds
    // it unchanged and doesn't build a second tab.
    count_ = chrome::unreadCountOf(this);
    build();
    bind();
}

QSize NotificationBell::sizeHint() const { return tab_ ? tab_->sizeHint() : QSize(); }

void NotificationBell::bind() {
    ChromeHooks* hooks = ChromeHooks::maybeOf(this);
    // Binding again to the same hooks would connect the signal twice, so it stops here. That makes
    // repeated calls from the show and parent events harmless.
    if (hooks == hooks_) return;
    if (hooks_) disconnect(hooks_, nullptr, this, nullptr);
    hooks_ = hooks;
    if (hooks) connect(hooks, &ChromeHooks::unreadCountChanged, this, &NotificationBell::refresh);
    refresh();
}

void NotificationBell::refresh() {
    const int count = chrome::unreadCountOf(this);
    if (count == count_ && tab_) return;
    count_ = count;
    build();
}

void NotificationBell::build() {
    auto* next = new NotificationTab(QString::number(count_), count_ != 0, this);
    // The first tab replaces nothing and appears without a fade.
    if (tab_) {
        layout()->removeWidget(tab_);
        tab_->deleteLater();
        const auto d = AppMotion::fromContext(this, AppMotion::shortDuration);
        if (d.count() > 0) {
            auto* effect = new QGraphicsOpacityEffect(next);
            effect->setOpacity(0);
            next->setGraphicsEffect(effect);
            // The animation is a child of the new tab, so it goes with the tab if another count
            // arrives in mid-fade.
            auto* fade = new QPropertyAnimation(effect, "opacity", next);
            fade->setDuration(int(d.count()));
            fade->setStartValue(0.0);
            fade->setEndValue(1.0);
            connect(fade, &QPropertyAnimation::finished, next, [next] { next->setGraphicsEffect(nullptr); });
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    tab_ = next;
    layout()->addWidget(tab_);
    ++builds_;
    updateGeometry();
}

void NotificationBell::showEvent(QShowEvent* event) {
    bind();
    QWidget::showEvent(event);
}

bool NotificationBell::event(QEvent* event) {
    // This event reaches only the widget that was moved; when an ancestor moves, the next show
    // does the binding.
    if (event->type() == QEvent::ParentChange) bind();
    return QWidget::event(event);
}
