// Tickets and their chats: the REST answers decoded into entities, and the realtime ticket and
// chat payloads, whose decoder answers a value or an error text and never throws.
#include "features/chats/data/mappers/ticket_payload_decoder.h"
#include "features/chats/data/models/chat_model.h"
#include "features/chats/data/models/ticket_model.h"
#include "features/chats/data/models/ticket_to_entity.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonValue value = fuzz::json(data, size);
    (void)ticket_payload_decoder::ticket(value);
    (void)ticket_payload_decoder::chat(value);
    fuzz::forEachObject(value, [](const QJsonObject& o) {
        (void)ticket_payload_decoder::ticket(o);
        (void)ticket_payload_decoder::chat(o);
        fuzz::decodes([&] { (void)toEntity(TicketChatResponseMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(ChatListModelMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(ChatModelMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(TicketModelMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(TenantEmployeeSearchResponse::fromMap(o)); });
        fuzz::decodes([&] { (void)TicketFormFieldsResponse::fromMap(o); });
    });
    return 0;
}
