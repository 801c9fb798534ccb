/*
 * Turns a caught exception into a Failure that pairs the exception's own text with a fixed Arabic
 * sentence, one for reads and one for writes.
 */
#include "app_setup/settings/settings_failure.h"

namespace {
Failure failureOf(const std::exception& cause, QString arabic) {
    Failure failure = Failure::of(QString::fromUtf8(cause.what()), std::move(arabic));
    failure.icon = FailureIcons::errorOutlined;
    return failure;
}
}  // namespace

Failure settingsReadFailure(const std::exception& cause) {
    return failureOf(cause, QStringLiteral("تعذّرت قراءة الإعدادات المحفوظة"));
}

Failure settingsWriteFailure(const std::exception& cause) {
    return failureOf(cause, QStringLiteral("تعذّر حفظ الإعدادات"));
}
