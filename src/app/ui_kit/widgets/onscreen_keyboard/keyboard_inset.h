#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>

class QWidget;

// How much of a widget's bottom a keyboard covers: the keyboard rectangle is in the
// coordinates of the widget's window, as the platform input method reports it. Nothing for a
// hidden or unknown (empty) keyboard, or one beside the widget.
int keyboardCoveredHeight(const QWidget* widget, const QRectF& keyboard, bool visible);

// Follows the platform's virtual keyboard (a system keyboard on a touch screen, which the input
// method reports) and tells its owner how much of the widget's bottom it covers, again on each
// change of the keyboard and of the widget's place. Desktop builds without such a keyboard
// never hear of one, so the inset stays 0.
class KeyboardInsetFollower : public QObject {
    Q_OBJECT
public:
    KeyboardInsetFollower(QWidget* widget, std::function<void(int)> onInset);

    int inset() const { return inset_; }
    // The keyboard as the input method reports it; the platform's signals lead here.
    void followKeyboard(const QRectF& keyboard, bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QPointer<QWidget> widget_;
    std::function<void(int)> onInset_;
    QRectF keyboard_;
    bool visible_ = false;
    int inset_ = 0;
};
