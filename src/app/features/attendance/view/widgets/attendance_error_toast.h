#pragma once

#include <QString>
#include <optional>

#include "features/attendance/view/state/attendance_state.h"

class QWidget;

// Shows a part's error as a toast once: again only after the part has left that error.
class AttendanceErrorToast {
public:
    // The part of the newest state; a new error shows its message in the widget's language.
    void follow(const AttendanceState& part, QWidget* context);
    int shown() const { return shown_; }

    // The message for the language code, else the English one, else none.
    static std::optional<QString> messageFor(const AttendanceError& error, const QString& languageCode);

private:
    std::optional<AttendanceError> current_;
    int shown_ = 0;
};
