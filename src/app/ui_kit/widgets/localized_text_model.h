#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class QWidget;

// A text in English and Arabic as the server sends it; either may be missing.
struct LocalizedTextModel {
    std::optional<QString> en;
    std::optional<QString> ar;

    // "ar": the Arabic text, else the English one; any other code the reverse. Blank texts
    // and the literal "null" count as missing.
    std::optional<QString> valueFor(const QString& languageCode) const;
    std::optional<QString> forContext(const QWidget* widget) const;

    bool operator==(const LocalizedTextModel&) const = default;
    QString describe() const;
};

struct LocalizedTextModelMapper {
    static LocalizedTextModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const LocalizedTextModel& model);  // missing variants are left out
};
