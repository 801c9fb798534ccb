#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// A message in English and Arabic; screens show the entry of the current language.
struct BilingualMessage {
    QString en;
    QString ar;

    QString message(bool arabic) const { return arabic && !ar.isEmpty() ? ar : en; }
    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("en"), en}, {QStringLiteral("ar"), ar}}; }
    // "{en: …, ar: …}", the form used in exception texts.
    QString describe() const { return QStringLiteral("{en: %1, ar: %2}").arg(en, ar); }
    bool operator==(const BilingualMessage&) const = default;

    // The bilingual form of a server "message" value: an object with a non-null "en" or "ar" (each
    // filling in for the other), or a non-empty text under both; none for anything else.
    static std::optional<BilingualMessage> fromMessageValue(const QJsonValue& message);
};

// One language's entry of a message map as text; a missing or null entry is absent.
std::optional<QString> messageEntry(const QJsonObject& message, const QString& language);

// The keys of the two fixed failure texts.
enum class FailureStrings { INTERNET_CONNECTION_FAILUE, SERVER_ERROR };

// The bilingual message of a fixed failure text.
BilingualMessage getFailure(FailureStrings key);
