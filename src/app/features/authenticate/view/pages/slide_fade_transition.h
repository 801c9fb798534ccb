#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// Where a switching child stands: its horizontal shift as a fraction of its own width, and its
// opacity.
struct SlideFade {
    double dx = 0;
    double opacity = 1;
    bool operator==(const SlideFade&) const = default;
};

// The sign-in card's and the reset flow's switch. `animation` is the child's own switch value
// (an incoming child runs it from 0 to 1, an outgoing one from 1 to 0). The start shift is
// sign x offset (sign +1 forward, flipped for the outgoing child, mirrored right to left); the
// child slides along easeOutCubic of the value and fades with the plain value.
SlideFade slideFadeAuthTransition(double animation, bool incoming, bool forward, Qt::LayoutDirection direction,
                                  double offset = 0.15);

// Holds one child at its full size and swaps it for another with the slide-fade transition:
// 320 ms, easeOutCubic for the incoming child and easeInCubic for the outgoing one, the two
// stacked at the top. The outgoing child is painted from a picture taken as it leaves, and is
// deleted (later) at once.
class AuthSlideSwitcher : public QWidget {
public:
    static constexpr int kDurationMs = 320;

    explicit AuthSlideSwitcher(double offset, QWidget* parent = nullptr);

    QWidget* current() const { return current_; }
    // Replaces the child (the switcher takes it); without animation when not shown or when motion is reduced.
    void setChild(QWidget* child, bool forward, bool animate = true);
    bool isSwitching() const;
    // Jumps to the end of a running switch.
    void finish();
    // The incoming and outgoing placements at a point of a running switch (for tests).
    SlideFade incomingAt(double t) const;
    SlideFade outgoingAt(double t) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place(double t);

    double offset_;
    bool forward_ = true;
    QPointer<QWidget> current_;
    QPixmap outgoing_;
    QVariantAnimation* animation_;
};
