#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <expected>

#include "features/chats/domain/entities/chat.h"
#include "features/chats/domain/entities/ticket.h"

// The ticket and message records of a realtime message, or why they do not decode.
namespace ticket_payload_decoder {

std::expected<Ticket, QString> ticket(const QJsonValue& record);
std::expected<chats::Chat, QString> chat(const QJsonValue& record);

}  // namespace ticket_payload_decoder
