/*
 * Decodes the notification JSON into wire models and throws JsonReadError when a text map is
 * missing or malformed. NotificationResponse::fromMap reads the page and runs
 * BaseNotificationMapper::fromMap on each entry; that reads the shared fields first and then lets
 * kindFieldsOf read those that depend on the type. The small helpers above them deal with text
 * maps and lists of objects. UserFileRespMapper handles the separate answer that lists uploaded
 * files.
 */
#include "features/notifications/data/models/notification_model.h"

#include "core/helpers/json_read.h"
#include "core/helpers/json_read_record.h"

namespace rec = json_read::record;

namespace {

// The value is narrowed to int by a plain cast, so it has to fit in one.
int wholeOf(const QJsonObject& o, const QString& key) { return int(rec::whole(o, key)); }

// Reads an object of language code to text. The what argument only serves the error text: a null
// under "en" in title reports "title.en: is not a text". An empty object gives an empty map.
LocalizedMap textMapOf(const QJsonValue& value, const QString& what) {
    if (!value.isObject()) throw JsonReadError((what + QStringLiteral(": is not a text map")).toStdString());
    LocalizedMap map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        // Only null, missing and nested values are refused; numbers and booleans go on to
        // json_read::text.
        if (v.isNull() || v.isUndefined() || v.isObject() || v.isArray())
            throw JsonReadError((what + QStringLiteral(".") + it.key() + QStringLiteral(": is not a text")).toStdString());
        map.entries.insert(it.key(), json_read::text(v));
    }
    return map;
}

// A missing key and an explicit null count as the same thing, and both throw.
LocalizedMap textMap(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) throw JsonReadError((key + QStringLiteral(": is required")).toStdString());
    return textMapOf(v, key);
}

// Tolerates only absence: a missing or null key gives nullopt, but a present value of the wrong
// shape still throws.
std::optional<LocalizedMap> optTextMap(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return textMapOf(v, key);
}

// Decodes a JSON array element by element, in order. The list's type is deduced from what decode
// returns for a QJsonObject, so the callers name no type. If decode throws for one element, the
// exception leaves the function and the whole list is lost.
template <class Decode>
auto objectsOf(const QJsonArray& list, const QString& key, Decode decode) {
    QList<std::decay_t<decltype(decode(QJsonObject()))>> out;
    out.reserve(list.size());
    for (const QJsonValue& element : list) out.append(decode(rec::objectOf(element, key)));
    return out;
}

// The values are positional and must follow the member order of Metadata. Braced values are
// evaluated from left to right, so with several bad fields the first in this order is the one
// reported.
Metadata metadataOf(const QJsonObject& o) {
    return Metadata{rec::optDateTime(o, QStringLiteral("timestamp")), rec::optText(o, QStringLiteral("priority")),
                    rec::text(o, QStringLiteral("created_at")), rec::text(o, QStringLiteral("updated_at")),
                    rec::optText(o, QStringLiteral("read_at"))};
}

// The display text is required, so one selection entry without it fails the whole notification.
SelectionDetail selectionDetailOf(const QJsonObject& o) {
    return SelectionDetail{rec::flag(o, QStringLiteral("drop_down")), rec::text(o, QStringLiteral("type")),
                           rec::text(o, QStringLiteral("key")), textMap(o, QStringLiteral("display")),
                           rec::optFlag(o, QStringLiteral("response"))};
}

OptionsDetails optionOf(const QJsonObject& o) {
    QJsonValue value = o.value(QStringLiteral("value"));
    // An explicit null is turned into Undefined, the value a missing key already gives, so later
    // code has one form of "no value" to handle.
    if (value.isNull()) value = QJsonValue(QJsonValue::Undefined);
    return OptionsDetails{rec::text(o, QStringLiteral("color")), textMap(o, QStringLiteral("display")), value};
}

// Picks the variant by the type text and reads its fields from the same object that holds the
// shared ones. The comparison is exact, including case.
NotificationKindFields kindFieldsOf(const QString& type, const QJsonObject& o) {
    if (type == u"flutter-information") return DynamicInformativeNotification{rec::text(o, QStringLiteral("icon"))};
    if (type == u"flutter-selection") {
        DynamicSelectionNotification s;
        s.key = rec::text(o, QStringLiteral("key"));
        s.selectionDetails = objectsOf(rec::list(o, QStringLiteral("selection_details")), QStringLiteral("selection_details"),
                                       selectionDetailOf);
        // Each row is kept as the whole JSON object, so its columns are not checked here.
        s.rows = objectsOf(rec::list(o, QStringLiteral("data")), QStringLiteral("data"),
                           [](const QJsonObject& row) { return NotificationRow{row}; });
        s.payload = rec::optObject(o, QStringLiteral("payload"));
        s.method = rec::text(o, QStringLiteral("method"));
        s.url = rec::text(o, QStringLiteral("url"));
        return s;
    }
    if (type == u"flutter-option") {
        DynamicOptionsNotification n;
        n.key = rec::text(o, QStringLiteral("key"));
        n.optionsDetails = objectsOf(rec::list(o, QStringLiteral("actions")), QStringLiteral("actions"), optionOf);
        n.actionsKey = rec::text(o, QStringLiteral("actions_key"));
        n.optionResp = rec::optText(o, QStringLiteral("user_option_response"));
        n.payload = rec::optObject(o, QStringLiteral("payload"));
        n.method = rec::text(o, QStringLiteral("method"));
        n.url = rec::text(o, QStringLiteral("url"));
        return n;
    }
    // The limits for the files sit in a nested upload_details object, while payload, method and
    // url are read from the top level.
    if (type == u"flutter-uploadfile") {
        DynamicUploadFilesNotification u;
        u.payload = rec::optObject(o, QStringLiteral("payload"));
        u.method = rec::text(o, QStringLiteral("method"));
        u.url = rec::text(o, QStringLiteral("url"));
        const QJsonObject details = rec::object(o, QStringLiteral("upload_details"));
        for (const QJsonValue& t : rec::list(details, QStringLiteral("accepted_file_types")))
            u.uploadDetails.acceptedFileTypes.append(rec::textOf(t, QStringLiteral("accepted_file_types")));
        u.uploadDetails.maxFileSize = wholeOf(details, QStringLiteral("max_file_size"));
        u.uploadDetails.fileField = rec::text(details, QStringLiteral("file_field"));
        return u;
    }
    // These two kinds carry no fields of their own, so the type alone is enough.
    if (type == u"tickets") return DynamicTicketsNotification{};
    if (type == u"tasks") return DynamicTaskAssignNotification{};
    // An unfamiliar type is not an error. It gives a marker that the entity mapper later drops, so
    // one new kind from the server does not fail the whole page.
    return UnKnownNotification{};
}

}  // namespace

// The type has to be read before the fields that depend on it. Message and metadata are read for
// every type, so an unknown kind with a missing message still throws.
BaseNotification BaseNotificationMapper::fromMap(const QJsonObject& o) {
    BaseNotification n;
    n.id = rec::text(o, QStringLiteral("id"));
    n.type = rec::text(o, QStringLiteral("type"));
    // Selections and options must have a title: without one they throw, whereas a "tickets"
    // notification without a title gets nullopt. The version is read with the same split.
    const bool strict = n.type == u"flutter-selection" || n.type == u"flutter-option";
    n.version = strict ? std::optional<QString>(rec::text(o, QStringLiteral("version"))) : rec::optText(o, QStringLiteral("version"));
    n.title = strict ? std::optional<LocalizedMap>(textMap(o, QStringLiteral("title"))) : optTextMap(o, QStringLiteral("title"));
    n.message = textMap(o, QStringLiteral("message"));
    n.metadata = metadataOf(rec::object(o, QStringLiteral("metadata")));
    n.fields = kindFieldsOf(n.type, o);
    return n;
}

// The paging values come from the nested "notifications" object, but unread_count is read from the
// top level beside it.
NotificationResponse NotificationResponse::fromMap(const QJsonObject& o) {
    NotificationResponse r;
    const QJsonObject page = rec::object(o, QStringLiteral("notifications"));
    r.notifications.currentPage = wholeOf(page, QStringLiteral("current_page"));
    // One entry that fails to decode throws out of here, so the page is returned complete or not
    // at all.
    r.notifications.data = objectsOf(rec::list(page, QStringLiteral("data")), QStringLiteral("data"), BaseNotificationMapper::fromMap);
    r.notifications.firstPageUrl = rec::text(page, QStringLiteral("first_page_url"));
    r.notifications.lastPageUrl = rec::text(page, QStringLiteral("last_page_url"));
    r.notifications.nextPageUrl = rec::optText(page, QStringLiteral("next_page_url"));
    r.notifications.path = rec::text(page, QStringLiteral("path"));
    r.notifications.perPage = wholeOf(page, QStringLiteral("per_page"));
    // When the key is absent, the member keeps its default.
    if (const auto to = rec::optWhole(page, QStringLiteral("to"))) r.notifications.to = int(*to);
    r.notifications.total = wholeOf(page, QStringLiteral("total"));
    r.unreadCount = wholeOf(o, QStringLiteral("unread_count"));
    return r;
}

// An answer without the list is valid and gives a model with no files added. When the list is
// there, each entry is decoded from its file_name and url.
UserFileRespModel UserFileRespMapper::fromMap(const QJsonObject& o) {
    UserFileRespModel model;
    if (const auto list = rec::optList(o, QStringLiteral("user_files_response"))) {
        model.userUploadedFiles = objectsOf(*list, QStringLiteral("user_files_response"), [](const QJsonObject& f) {
            return notifications::FileModel{rec::text(f, QStringLiteral("file_name")), rec::text(f, QStringLiteral("url"))};
        });
    }
    return model;
}
