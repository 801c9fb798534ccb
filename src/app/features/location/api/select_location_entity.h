#pragma once

#include <QHashFunctions>
#include <QMap>
#include <QString>
#include <optional>

namespace location_models {
struct Location;
}

// One location the setup and rebind wizards offer: its id, its name by language code and its code.
// JSON keys "id", "name", "code"; "code" may be missing or null.
struct SelectLocationEntity {
    int id = 0;
    QMap<QString, QString> name;
    std::optional<QString> code;

    static SelectLocationEntity fromLocationResponse(const location_models::Location& location);
    // The name of the language, else the English one, else the empty text.
    QString getLocalizedName(const QString& languageCode) const;

    // Throws JsonReadError naming the key for a missing "id" or "name".
    static SelectLocationEntity fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString describe() const;
    bool operator==(const SelectLocationEntity&) const = default;
};

size_t qHash(const SelectLocationEntity& entity, size_t seed = 0);
