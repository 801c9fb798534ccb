#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Frames of the Pusher channels protocol (version 7): one JSON object per text message.
namespace realtime_frames {

inline constexpr auto kConnectionEstablished = "pusher:connection_established";
inline constexpr auto kSubscribe = "pusher:subscribe";
inline constexpr auto kPing = "pusher:ping";
inline constexpr auto kPong = "pusher:pong";
inline constexpr auto kSubscriptionSucceeded = "pusher:subscription_succeeded";
inline constexpr auto kInternalSubscriptionSucceeded = "pusher_internal:subscription_succeeded";
inline constexpr auto kSubscriptionError = "pusher:subscription_error";
inline constexpr auto kInternalSubscriptionError = "pusher_internal:subscription_error";
inline constexpr auto kBroadcastNotification = "Illuminate\\Notifications\\Events\\BroadcastNotificationCreated";

// The frame of a text message; none for text that is not a JSON object.
std::optional<QJsonObject> decode(const QString& text);
// The frame's "data": a JSON text decoded again (or an object as sent); empty otherwise.
QJsonObject data(const QJsonObject& frame);
// The frame's "data" when it is a JSON text of an object, as a broadcast's must be; none otherwise.
std::optional<QJsonObject> dataText(const QJsonObject& frame);
QString eventOf(const QJsonObject& frame);
// The text under a key of the object a JSON text holds, read without building the document (the
// dispatch reads a feature_type from every payload); none when the text is no well-formed object
// or the key's value is no text. The last of two equal keys counts, as in a decoded object.
std::optional<QString> topLevelText(QStringView json, QLatin1StringView key);
// topLevelText of the frame's "data" text; none when "data" is no text.
std::optional<QString> dataTextValue(const QJsonObject& frame, QLatin1StringView key);

// {"event": "pusher:subscribe", "data": {"auth", "channel", "channel_data"}}; data is an object.
QString subscribe(const QString& auth, const QString& channel, const QJsonValue& channelData);
QString ping();
QString pong();

}  // namespace realtime_frames
