/*
 * Works out how much of a widget's bottom the virtual keyboard covers and reports each change. The
 * follower takes its first reading from the input method in its constructor; afterwards keyboard
 * signals and the widget's own resize and move events lead to update(), which calls the owner only
 * when the number differs.
 */
#include "ui_kit/widgets/onscreen_keyboard/keyboard_inset.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>
#include <algorithm>

int keyboardCoveredHeight(const QWidget* widget, const QRectF& keyboard, bool visible) {
    if (!widget || !visible || keyboard.isEmpty()) return 0;
    const QWidget* window = widget->window();
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (keyboard.right() <= inWindow.left() || keyboard.left() >= inWindow.left() + inWindow.width()) return 0;
    // A widget ending at 800 under a keyboard starting at 500.5 has 299.5 covered, rounded up to
    // 300; if it is just 200 tall, the clamp gives 200.
    const double covered = inWindow.top() + inWindow.height() - keyboard.top();
    return std::clamp(int(std::ceil(covered)), 0, inWindow.height());
}

KeyboardInsetFollower::KeyboardInsetFollower(QWidget* widget, std::function<void(int)> onInset)
    : QObject(widget), widget_(widget), onInset_(std::move(onInset)) {
    QInputMethod* method = QGuiApplication::inputMethod();
    auto read = [this, method] { followKeyboard(method->keyboardRectangle(), method->isVisible()); };
    connect(method, &QInputMethod::keyboardRectangleChanged, this, read);
    connect(method, &QInputMethod::visibleChanged, this, read);
    keyboard_ = method->keyboardRectangle();
    visible_ = method->isVisible();
    widget->installEventFilter(this);
    // This may call onInset before the constructor returns, but only for a covered widget, since
    // inset_ starts at 0.
    update();
}

void KeyboardInsetFollower::followKeyboard(const QRectF& keyboard, bool visible) {
    keyboard_ = keyboard;
    visible_ = visible;
    update();
}

bool KeyboardInsetFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) update();
    return QObject::eventFilter(watched, event);
}

void KeyboardInsetFollower::update() {
    const int inset = keyboardCoveredHeight(widget_, keyboard_, visible_);
    if (inset == inset_) return;
    inset_ = inset;
    if (onInset_) onInset_(inset_);
}
