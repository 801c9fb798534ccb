/*
 * Converts decoded wire notifications into the entities the rest of the feature uses. kindEntity
 * picks the entity class from the variant and fills what is particular to that kind; toEntity then
 * adds the id, title, message and metadata common to all kinds. The page version runs this for
 * each notification and leaves out those without an entity.
 */
#include "features/notifications/data/models/notification_entity_mapper.h"

#include "features/notifications/domain/entities/option_notification_entity.h"
#include "features/notifications/domain/entities/selection_notification_entity.h"
#include "features/notifications/domain/entities/upload_files_notification_entity.h"

namespace {

// Joins several lambdas into one callable, so that std::visit picks the lambda by the type the
// variant holds.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// Returns an entity with only its kind's own fields set; the shared ones are still at their
// defaults until toEntity fills them.
NotificationRef kindEntity(const NotificationKindFields& fields) {
    // Every type in the variant needs a matching lambda here, so a new kind without one does not
    // compile.
    return std::visit(
        Overloaded{
            [](const UnKnownNotification&) -> NotificationRef { return nullptr; },
            [](const DynamicInformativeNotification&) -> NotificationRef {
                return std::make_shared<DynamicInformativeNotificationEntity>();
            },
            [](const DynamicTicketsNotification&) -> NotificationRef { return std::make_shared<DynamicTicketNotificationEntity>(); },
            [](const DynamicTaskAssignNotification&) -> NotificationRef {
                return std::make_shared<DynamicTaskAssignNotificationEntity>();
            },
            [](const DynamicOptionsNotification& o) -> NotificationRef {
                auto e = std::make_shared<DynamicOptionNotificationEntity>();
                // The actions keep the order in which the server listed them.
                for (const OptionsDetails& d : o.optionsDetails) e->actions.append(OptionDetailEntity{d.display, d.color, d.value});
                e->payload = o.payload;
                e->url = o.url;
                e->actionsKey = o.actionsKey;
                e->key = o.key;
                e->optionResp = o.optionResp;
                return e;
            },
            [](const DynamicSelectionNotification& s) -> NotificationRef {
                auto e = std::make_shared<DynamicSelectionNotificationEntity>();
                e->key = s.key;
                for (const SelectionDetail& d : s.selectionDetails)
                    e->selectionDetails.append(SelectionDetailEntity{d.dropDown, d.key, d.display, d.response});
                // Each wire row becomes two separate entities, one in rows and one in responseRows
                // at the same index. Because they are distinct objects, changing a response row
                // leaves the original row as it came.
                for (const NotificationRow& row : s.rows) {
                    e->rows.append(std::make_shared<NotificationRowEntity>(NotificationRowEntity{row.values, true}));
                    e->responseRows.append(std::make_shared<NotificationRowEntity>(NotificationRowEntity{row.values, true}));
                }
                e->payload = s.payload;
                e->url = s.url;
                return e;
            },
            [](const DynamicUploadFilesNotification& u) -> NotificationRef {
                auto e = std::make_shared<DynamicUploadFilesNotificationEntity>();
                // The values are positional: accepted types, size limit, then the form field name
                // for the files.
                e->uploadDetails = UploadDetails{u.uploadDetails.acceptedFileTypes, u.uploadDetails.maxFileSize,
                                                 u.uploadDetails.fileField};
                e->payload = u.payload;
                e->url = u.url;
                return e;
            },
        },
        fields);
}

}  // namespace

NotificationRef BaseNotificationEntityMapper::toEntity(const BaseNotification& model) {
    NotificationRef entity = kindEntity(model.fields);
    // An unknown kind has to leave here, before the shared fields are written through the pointer.
    if (!entity) return nullptr;
    entity->notificationId = model.id;
    // A missing title becomes a map with empty "en" and "ar" texts, so lookups of either language
    // still find an entry.
    entity->title = model.title.value_or(
        LocalizedMap{{{QStringLiteral("en"), QString()}, {QStringLiteral("ar"), QString()}}});
    entity->message = model.message;
    entity->metadata = MetadataEntity{model.metadata.priority, model.metadata.readAt, model.metadata.updatedAt};
    return entity;
}

// The result can be shorter than the wire page: 10 notifications with 2 of an unknown kind give 8
// entities. The unread count is taken over from the server and not adjusted, so it may include the
// ones left out.
NotificationResponseEntity toEntity(const NotificationResponse& response) {
    NotificationResponseEntity page;
    for (const BaseNotification& model : response.notifications.data)
        if (NotificationRef entity = BaseNotificationEntityMapper::toEntity(model)) page.notificationsList.notifications.append(entity);
    page.notificationsList.nextPageUrl = response.notifications.nextPageUrl;
    page.unreadCount = response.unreadCount;
    return page;
}
