#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// A store location: the bound location of the device, or a tenant's location.
struct LocationEntity {
    int id = 0;
    QString nameAr;
    QString nameEn;
    std::optional<QString> storeCode;
    std::optional<QString> telephone;
    std::optional<int> cityId;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<int> districtId;
    std::optional<int> streetId;
    bool isActive = true;
    std::optional<QString> type;
    QString code;
    std::optional<QString> addressText;

    // The name in the asked language, falling back to the other one.
    QString name(bool english) const {
        const QString& first = english ? nameEn : nameAr;
        return first.isEmpty() ? (english ? nameAr : nameEn) : first;
    }

    // JSON under the field names. Decoding throws JsonReadError for a missing required field
    // (id, nameAr, nameEn, isActive, code); numbers sent as text are read leniently.
    static LocationEntity fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    // Compact JSON text with the keys in field order.
    QByteArray toJson() const;

    QString describe() const;
    bool operator==(const LocationEntity&) const = default;
};

size_t qHash(const LocationEntity& location, size_t seed = 0);
