#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QObject>
#include <QPointer>

namespace test_support {

// Ends every running animation under `root` that has an end (a looping one runs on) as if its
// time had passed: each takes its last value and reports finished. Animations that their ends
// start are ended too. Returns how many were ended.
inline int finishAnimations(const QObject& root) {
    int ended = 0;
    for (int pass = 0; pass < 100; ++pass) {
        bool any = false;
        QList<QPointer<QAbstractAnimation>> found;
        for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) found << animation;
        for (const QPointer<QAbstractAnimation>& animation : found) {
            // One gone meanwhile (its end deleted it), looping or led by a group is left alone.
            if (!animation || animation->state() != QAbstractAnimation::Running || animation->totalDuration() < 0 ||
                animation->group())
                continue;
            const bool forward = animation->direction() == QAbstractAnimation::Forward;
            animation->setCurrentTime(forward ? animation->totalDuration() : 0);
            ++ended;
            any = true;
        }
        if (!any) break;
    }
    return ended;
}

}  // namespace test_support
