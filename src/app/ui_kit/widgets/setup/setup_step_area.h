#pragma once

#include <QPointer>
#include <QWidget>

#include <QVariantAnimation>

// The step area of a wizard: one content at a time; a new one slides in from the end side and
// fades in while the old one fades out (300 ms, none when motion is reduced). In Arabic the
// slide runs the other way unless not mirrored. With sizedByContent the area asks for the size
// of its content.
class SetupStepArea : public QWidget {
public:
    explicit SetupStepArea(QWidget* parent, bool sizedByContent = false, bool mirroredInArabic = true);

    QWidget* current() const { return current_; }
    // The running slide, null when none runs.
    QVariantAnimation* animation() const { return animation_; }
    // Shows next in place of the current content, sliding forward or back unless not animated.
    void show(QWidget* next, bool forward, bool animated = true);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    static void drop(QWidget* gone);

    bool sizedByContent_;
    bool mirroredInArabic_;
    QPointer<QWidget> current_;
    QPointer<QWidget> leaving_;
    QPointer<QVariantAnimation> animation_;
};
