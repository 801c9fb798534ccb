#pragma once

#include <QDateTime>
#include <QString>

#include "features/chats/data/models/chat_model.h"
#include "features/chats/data/models/ticket_model.h"
#include "features/chats/domain/entities/chat.h"
#include "features/chats/domain/entities/ticket.h"

// Wire records to the entities the screens hold. A "created_at" that does not parse raises
// JsonReadError. Times are shown in local time.
namespace ticket_display {
// "MMM d, h:mm a" of a local time in the language, as every date of the program reads.
QString timeText(const QDateTime& local, bool arabic);
}  // namespace ticket_display

chats::Chat toEntity(const ChatModel& model);
chats::ChatList toEntity(const ChatListModel& model);
Ticket toEntity(const TicketModel& model);
TicketChat toEntity(const TicketChatResponse& model);
TenantEmployeeSearchResult toEntity(const TenantEmployeeSearchResponse& model);
