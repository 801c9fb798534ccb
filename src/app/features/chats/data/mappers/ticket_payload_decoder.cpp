/*
 * Decodes single ticket and message records into entities and turns an exception into the error
 * text of std::expected. The mapper and toEntity both run inside the try, so a failure in either
 * step is reported the same way.
 */
#include "features/chats/data/mappers/ticket_payload_decoder.h"

#include "core/helpers/json_read.h"
#include "core/helpers/json_read_record.h"
#include "features/chats/data/models/ticket_to_entity.h"

namespace ticket_payload_decoder {

std::expected<Ticket, QString> ticket(const QJsonValue& record) {
    try {
        return toEntity(TicketModelMapper::fromMap(json_read::record::objectOf(record, QStringLiteral("ticket"))));
    } catch (const std::exception& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
}

std::expected<chats::Chat, QString> chat(const QJsonValue& record) {
    try {
        // The raw value goes in because ChatModelMapper unwraps a "comment" member and extracts
        // the object itself.
        return toEntity(ChatModelMapper::fromMap(record));
    } catch (const std::exception& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
}

}  // namespace ticket_payload_decoder
