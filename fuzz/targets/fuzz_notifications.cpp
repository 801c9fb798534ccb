// Notifications: the inbox answer decoded into entities, and the realtime payload, whose decoder
// answers a value or an error text and never throws.
#include "features/notifications/data/mappers/notification_payload_decoder.h"
#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/data/models/notification_model.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::forEachObject(fuzz::json(data, size), [](const QJsonObject& o) {
        (void)notification_payload_decoder::notification(o);
        fuzz::decodes([&] { (void)toEntity(NotificationResponse::fromMap(o)); });
        fuzz::decodes([&] { (void)BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)UserFileRespMapper::fromMap(o); });
    });
    return 0;
}
