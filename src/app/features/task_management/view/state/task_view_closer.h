#pragma once

#include <QString>

// What a live delete of the open task does on screen: close what shows it (the modals over the
// task and, in the narrow layout, the details route) and tell the user.
class TaskViewCloser {
public:
    virtual ~TaskViewCloser() = default;
    // Nothing happens without a navigator.
    virtual void closeTaskView() = 0;
    // A warning snack bar with the text of the current language.
    virtual void showMessage(const QString& en, const QString& ar) = 0;
};
