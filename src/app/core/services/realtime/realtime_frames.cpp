#include "core/services/realtime/realtime_frames.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace realtime_frames {

namespace {
QString text(const QJsonObject& frame) { return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)); }
}  // namespace

std::optional<QJsonObject> decode(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

QJsonObject data(const QJsonObject& frame) {
    const QJsonValue value = frame.value(QLatin1String("data"));
    if (value.isObject()) return value.toObject();
    if (!value.isString()) return {};
    return decode(value.toString()).value_or(QJsonObject());
}

std::optional<QJsonObject> dataText(const QJsonObject& frame) {
    const QJsonValue value = frame.value(QLatin1String("data"));
    if (!value.isString()) return std::nullopt;
    return decode(value.toString());
}

QString eventOf(const QJsonObject& frame) { return frame.value(QLatin1String("event")).toString(); }

QString subscribe(const QString& auth, const QString& channel, const QJsonValue& channelData) {
    const QJsonObject payload{{QStringLiteral("auth"), auth},
                              {QStringLiteral("channel"), channel},
                              {QStringLiteral("channel_data"), channelData.isUndefined() ? QJsonValue() : channelData}};
    return text({{QStringLiteral("event"), QString::fromLatin1(kSubscribe)}, {QStringLiteral("data"), payload}});
}

QString ping() { return text({{QStringLiteral("event"), QString::fromLatin1(kPing)}, {QStringLiteral("data"), QJsonObject()}}); }

QString pong() { return text({{QStringLiteral("event"), QString::fromLatin1(kPong)}, {QStringLiteral("data"), QJsonObject()}}); }

}  // namespace realtime_frames
