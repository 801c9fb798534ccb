/*
 * Filters the whole application's events to gather quick key strokes into codes. eventFilter picks
 * one delivery of each key while the owner's window is active, deals with Escape itself and passes
 * other presses to keyDown, which checks the gap, the length and the closing Return. The
 * collection, its overflow flag and the last key's time are reset together when a code ends or a
 * text input has the focus.
 */
#include "ui_kit/widgets/scanner/keyboard_scanner_listener.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "core/helpers/clock.h"

KeyboardScannerListener::KeyboardScannerListener(QWidget* owner, Clock& clock,
                                                 std::function<void(const QString&)> onCode,
                                                 std::function<void()> onEscape)
    : QObject(owner), owner_(owner), clock_(clock), onCode_(std::move(onCode)), onEscape_(std::move(onEscape)) {
    qApp->installEventFilter(this);
}

KeyboardScannerListener::~KeyboardScannerListener() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyboardScannerListener::isTextInput(const QWidget* widget) {
    if (!widget) return false;
    // Not by the input-method flag: item views carry it for their keyboard search.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

QChar KeyboardScannerListener::asciiDigit(QChar c) {
    // For example, the Arabic-Indic digit three has the digit value 3 and becomes '3'.
    if (c.unicode() < 0x80 || !c.isDigit()) return c;
    const int value = c.digitValue();
    return value >= 0 && value <= 9 ? QChar(u'0' + value) : c;
}

bool KeyboardScannerListener::listening() const {
    if (!owner_ || !owner_->isVisible()) return false;
    const QWidget* window = owner_->window();
    return window && window->isActiveWindow();
}

// A key event reaches the window, then the focus widget, then each parent that ignores it; the
// first widget delivery is the one that counts.
bool KeyboardScannerListener::isFirstDelivery(QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != owner_->window()) return false;
    if (QWidget* focus = QApplication::focusWidget()) return widget == focus;
    return widget->isWindow();
}

bool KeyboardScannerListener::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt offers a key as ShortcutOverride before KeyPress. Both are examined so that Escape can be
    // claimed early, but characters are taken at KeyPress only, so none counts twice.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    if (!listening() || !isFirstDelivery(watched)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        // Taking the override keeps the window's Escape shortcut from popping a second route.
        event->accept();
        if (type == QEvent::KeyPress && onEscape_) {
            collected_.clear();
            onEscape_();
        }
        // Escape is swallowed at both stages, even without an onEscape_.
        return true;
    }
    if (type == QEvent::KeyPress) keyDown(*key);
    return false;
}

void KeyboardScannerListener::keyDown(const QKeyEvent& key) {
    if (isTextInput(QApplication::focusWidget())) {
        collected_.clear();
        overflow_ = false;
        lastKeyAt_.reset();
        return;
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    QString text;
    if (!enter) {
        for (const QChar c : key.text())
            if (c.isPrint()) text += asciiDigit(c);
        // Shift and other keys without printable text leave before the clock is read, so they do
        // not restart the gap.
        if (text.isEmpty()) return;
    }
    const std::chrono::milliseconds now = clock_.elapsed();
    // The gap runs from the previous key, not the first: 20 characters 100 ms apart stay one code,
    // and a gap of exactly 120 ms still joins. Return is held to it too; coming 200 ms late, it
    // finds nothing to deliver.
    if (lastKeyAt_ && now - *lastKeyAt_ > kMaxGap) {
        collected_.clear();
        overflow_ = false;
    }
    lastKeyAt_ = now;
    if (!enter) {
        // A 129th character marks the whole run, so Return drops it instead of delivering a
        // shortened code.
        if (collected_.size() + text.size() > kMaxCodeLength) overflow_ = true;
        else collected_ += text;
        return;
    }
    // The code is copied out and the state reset before the callback, so keys handled during it
    // begin a new code.
    const QString code = overflow_ ? QString() : collected_;
    collected_.clear();
    overflow_ = false;
    lastKeyAt_.reset();
    if (!code.isEmpty() && onCode_) onCode_(code);
}
