#pragma once

#include <QString>
#include <optional>

// The failure value repositories return: a bilingual message ("en" and "ar") screens show.
struct Failure {
    QString en;
    QString ar;
    QString icon;
    std::optional<int> statusCode;

    static Failure of(QString en, QString ar) { return Failure{std::move(en), std::move(ar), {}, {}}; }
    // The message of the current language, English when that language has none.
    QString message(bool arabic) const { return arabic && !ar.isEmpty() ? ar : en; }
    QString describe() const { return QStringLiteral("Failure(%1)").arg(en); }
    bool operator==(const Failure&) const = default;
};
