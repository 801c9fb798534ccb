/*
 * Places a child panel under an anchor widget and closes it on outside input. openBelow() attaches
 * to the anchor, fits the panel into its parent and installs an application-wide event filter. The
 * filter then decides when to hide, and hideEvent() undoes the filter and reports the close.
 */
#include "ui_kit/widgets/pickers/anchored_popup.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/kit_theme_holder.h"

AnchoredPopup::AnchoredPopup(QWidget* window, Look look) : QFrame(window), look_(std::move(look)) { hide(); }

QWidget* AnchoredPopup::hostFor(const QWidget* anchor) {
    const KitThemeHolder* holder = KitThemeHolder::maybeOf(anchor);
    // A host in another window is passed over, since openBelow() maps the anchor's position into
    // the panel's parent.
    if (holder && holder->host() && holder->host()->window() == anchor->window()) return holder->host();
    return anchor->window();
}

void AnchoredPopup::follow(const QWidget* anchor) {
    if (anchor_ == anchor) return;
    // Without this, the destruction of a former anchor would still delete the panel.
    if (anchor_) {
        anchor_->removeEventFilter(this);
        disconnect(anchor_, nullptr, this, nullptr);
    }
    anchor_ = const_cast<QWidget*>(anchor);
    anchor_->installEventFilter(this);
    connect(anchor_, &QObject::destroyed, this, [this] {
        onClosed_ = {};  // its owner is gone: nothing to tell
        hide();
        deleteLater();
    });
}

void AnchoredPopup::openBelow(const QWidget* anchor, QSize size, bool centred, QMargins margin) {
    follow(anchor);
    QWidget* win = parentWidget();
    // Leaves 8 free on both sides.
    const int w = std::min(size.width(), win->width() - 16);
    const int h = std::min(size.height(), win->height() - 16);
    QPoint at = anchor->mapTo(win, QPoint(centred ? (anchor->width() - w) / 2 : 0, anchor->height() + 4));
    at += QPoint(margin.left() - margin.right(), margin.top() - margin.bottom());
    // In a window 600 high, a panel of 300 placed at y = 400 would end at 700, so it moves to y =
    // 150.
    if (at.y() + h > win->height()) at.setY(std::max(8, (win->height() - h) / 2));
    // The inner max keeps the upper bound from dropping below 8, which std::clamp requires.
    at.setX(std::clamp(at.x(), 8, std::max(8, win->width() - w - 8)));
    setGeometry(at.x(), at.y(), w, h);
    qApp->installEventFilter(this);  // removed again when it hides
    show();
    raise();
}

bool AnchoredPopup::eventFilter(QObject* watched, QEvent* event) {
    if (!isVisible()) return false;
    // Qt sends ShortcutOverride before the key press. Accepting it makes Escape arrive as a normal
    // KeyPress, and that second event does the hiding.
    const bool escape = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (watched == anchor_ && event->type() == QEvent::Hide) {
        hide();
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Presses inside the panel are left alone. An outside press hides it and still reaches its
        // target, as the filter returns false.
        if (w && w != this && !isAncestorOf(w)) hide();
    } else if (escape) {
        // Taken before any shortcut or sheet sees it: this Escape is the panel's.
        event->accept();
        if (event->type() == QEvent::KeyPress) hide();
        return true;
    }
    return false;
}

void AnchoredPopup::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
    if (onClosed_) onClosed_();
}

void AnchoredPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(look_.border ? QPen(withAlpha(s.outlineVariant, 0.6), 1) : Qt::NoPen);
    p.setBrush(look_.fill ? look_.fill(this) : s.surfaceContainerHigh);
    // The half-unit inset keeps the 1-wide border inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look_.radius, look_.radius);
}
