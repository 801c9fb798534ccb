#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/helpers/json_read.h"

// What the fuzz targets share: the input as JSON, the objects in it, and the ways a target fails.
namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QByteArray compact(const QJsonValue& value) {
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

// A disagreement or a broken promise: printed, then the run stops as a crash does.
[[noreturn]] inline void fail(const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "FUZZ FAILURE: %s\n%s\n", what, detail.left(2000).constData());
    std::abort();
}

// The input's JSON value (Qt's parser); undefined when it is no JSON document.
inline QJsonValue json(const uint8_t* data, size_t size) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes(data, size), &error);
    if (error.error != QJsonParseError::NoError) return QJsonValue(QJsonValue::Undefined);
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// The input's object, and each object one level inside it (records of a list, a page's "data"),
// so a decoder sees both a whole answer and its records.
inline void forEachObject(const QJsonValue& value, const std::function<void(const QJsonObject&)>& visit) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        visit(object);
        for (auto it = object.begin(); it != object.end(); ++it)
            if (it.value().isObject()) visit(it.value().toObject());
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            if (element.isObject()) visit(element.toObject());
    }
}

// A mapper may refuse an answer only with its decoding error (JsonReadError, which the repository
// turns into a failure); any other exception escapes to libFuzzer and fails the target.
template <class Decode>
void decodes(Decode&& decode) {
    try {
        decode();
    } catch (const JsonReadError&) {
    }
}

}  // namespace fuzz
