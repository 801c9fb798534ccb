/*
 * Runs a callback at installation and again whenever the theme holder or the widget's locale
 * changes. The follower is a child of the widget and is deleted with it. It filters the widget's
 * events to look the holder up again after a reparent or a show.
 */
#include "ui_kit/widgets/theme_follower.h"

#include <QEvent>
#include <QWidget>

#include "ui_kit/theme/kit_theme_holder.h"

ThemeFollower::ThemeFollower(QWidget* widget, std::function<void()> apply)
    : QObject(widget), widget_(widget), apply_(std::move(apply)) {
    widget->installEventFilter(this);
}

ThemeFollower* ThemeFollower::install(QWidget* widget, std::function<void()> apply) {
    auto* follower = new ThemeFollower(widget, std::move(apply));
    follower->bind();
    follower->reapply();
    return follower;
}

void ThemeFollower::reapply() {
    // Stops recursion when the callback itself triggers an event that leads back here.
    if (applying_) return;
    applying_ = true;
    apply_();
    applying_ = false;
}

void ThemeFollower::bind() {
    KitThemeHolder* holder = KitThemeHolder::maybeOf(widget_);
    if (holder == holder_) return;
    // Without this, changes of the former holder would still run the callback.
    if (holder_) disconnect(holder_, nullptr, this, nullptr);
    holder_ = holder;
    if (holder) connect(holder, &KitThemeHolder::changed, this, &ThemeFollower::reapply);
}

bool ThemeFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        KitThemeHolder* before = holder_;
        bind();
        // Showing the widget again under the same holder does not repeat the callback.
        if (holder_ != before) reapply();
    }
    // The widget's own locale reaches it after the holder's change: texts are taken again then.
    if (watched == widget_ && event->type() == QEvent::LocaleChange) reapply();
    return QObject::eventFilter(watched, event);
}
