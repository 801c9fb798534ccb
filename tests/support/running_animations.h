#pragma once

#include <QAbstractAnimation>
#include <QApplication>
#include <QWidget>
#include <vector>

namespace test_support {

// The animations under `root` that run and will end by themselves (a fade, a slide, a scroll
// into place); looping ones (spinners, pulses) never end and are left out.
inline std::vector<const QAbstractAnimation*> runningAnimations(const QObject& root) {
    std::vector<const QAbstractAnimation*> running;
    for (const QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>())
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() != -1) running.push_back(animation);
    return running;
}

// Whether such an animation runs in any window.
inline bool animating() {
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (!runningAnimations(*top).empty()) return true;
    return false;
}

}  // namespace test_support
