/*
 * Compares a part with the error last seen and shows a toast when they differ; a part without an
 * error clears that memory, so the same error can show again later.
 */
#include "features/attendance/view/widgets/attendance_error_toast.h"

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

std::optional<QString> AttendanceErrorToast::messageFor(const AttendanceError& error, const QString& languageCode) {
    for (const QString& code : {languageCode, QStringLiteral("en")}) {
        const QString text = error.message.value(code);
        if (!text.isEmpty()) return text;
    }
    return std::nullopt;
}

void AttendanceErrorToast::follow(const AttendanceState& part, QWidget* context) {
    const AttendanceError* error = errorOf(part);
    if (!error) {
        current_.reset();
        return;
    }
    if (current_ && *current_ == *error) return;
    // Remembered before the text is looked up, so an error without a message is not tried again
    // either.
    current_ = *error;
    if (const std::optional<QString> text = messageFor(*error, ctx::locale(context))) {
        showCustomSnackBarOverlay(context, *text, error->isError);
        ++shown_;
    }
}
