#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/networking/base_to_json_model.h"

// The envelope of answers that carry only a message: {"message": {"en", "ar"}}.
struct ApiResponse : BaseToJsonModel {
    QJsonObject message;

    // Decodes after MessageResponseHook; raises JsonReadError for input that is not an object.
    static ApiResponse fromValue(const QJsonValue& input);
    static ApiResponse fromMap(const QJsonObject& input) { return fromValue(QJsonValue(input)); }
    QJsonObject toMap() const { return QJsonObject{{QStringLiteral("message"), message}}; }
    QString describe() const;
    bool operator==(const ApiResponse& other) const { return message == other.message; }
};

// Turns {"message": "text", ...} into {"message": {"en": text, "ar": text}}; other input passes unchanged.
QJsonValue messageResponseHook(const QJsonValue& input);
