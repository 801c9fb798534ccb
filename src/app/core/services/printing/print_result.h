#pragma once

#include <QString>
#include <optional>

// How a print ended; the message explains a failure when there is one.
struct PrintResult {
    bool success = false;
    std::optional<QString> message = std::nullopt;

    bool operator==(const PrintResult&) const = default;
    QString describe() const {
        return QStringLiteral("PrintResult(success: %1, message: %2)")
            .arg(success ? QStringLiteral("true") : QStringLiteral("false"), message.value_or(QStringLiteral("null")));
    }

    static PrintResult notConfigured() { return {false, QStringLiteral("No printer configured")}; }
};
