/*
 * Holds a decoded notification page as plain values. NotificationResponse wraps a
 * NotificationsList, whose BaseNotification entries pair the shared fields with one alternative of
 * NotificationKindFields. The two fromMap entry points for notifications build this tree from
 * JSON, while UserFileRespMapper stands apart and yields a domain type directly. Equality is
 * member by member throughout, so two decodings of the same JSON can be compared as wholes.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>
#include <variant>

#include "features/notifications/domain/entities/localized_map.h"
#include "features/notifications/domain/entities/user_file_resp.h"

// The wire form of a notification: the fields every kind has, and the kind's own fields chosen
// by "type" (compared exactly). A missing required key or a value of the wrong shape raises
// JsonReadError naming the key; scalars are read by the record rule of core/helpers.

struct Metadata {
    // Held as a parsed moment, while the other times stay as text: equal moments written in two
    // zones match here, but createdAt and updatedAt match on exact characters.
    std::optional<QDateTime> timestamp;
    std::optional<QString> priority;
    QString createdAt;
    QString updatedAt;
    // None means unread, as in the domain's MetadataEntity; an empty string would count as a
    // value.
    std::optional<QString> readAt;
    bool operator==(const Metadata&) const = default;
};

struct DynamicInformativeNotification {
    QString icon;
    bool operator==(const DynamicInformativeNotification&) const = default;
};

struct SelectionDetail {
    bool dropDown = false;
    QString type;
    QString key;
    LocalizedMap display;
    // Three states are kept: true, false and absent. The domain column treats absent as false, so
    // such a column adds nothing to the answer.
    std::optional<bool> response;
    bool operator==(const SelectionDetail&) const = default;
};

struct NotificationRow {
    // Cells stay raw JSON because their names and types vary with the columns; the domain rows are
    // looked up by column key.
    QJsonObject values;
    bool operator==(const NotificationRow&) const = default;
};

struct DynamicSelectionNotification {
    QString key;
    QList<SelectionDetail> selectionDetails;
    QList<NotificationRow> rows;
    // Absent differs from an empty object in comparisons. The domain entity turns an absent
    // payload into {} when it builds an answer.
    std::optional<QJsonObject> payload;
    QString method;
    QString url;
    bool operator==(const DynamicSelectionNotification&) const = default;
};

struct OptionsDetails {
    QString color;
    LocalizedMap display;
    // A default QJsonValue is null, so Undefined is set explicitly to tell "no value given" from a
    // JSON null.
    QJsonValue value = QJsonValue(QJsonValue::Undefined);
    bool operator==(const OptionsDetails&) const = default;
};

struct DynamicOptionsNotification {
    QString key;
    QList<OptionsDetails> optionsDetails;
    QString actionsKey;
    std::optional<QString> optionResp;
    std::optional<QJsonObject> payload;
    QString method;
    QString url;
    bool operator==(const DynamicOptionsNotification&) const = default;
};

struct UploadDetailsModel {
    QList<QString> acceptedFileTypes;
    int maxFileSize = 0;
    QString fileField;
    bool operator==(const UploadDetailsModel&) const = default;
};

struct DynamicUploadFilesNotification {
    std::optional<QJsonObject> payload;
    QString method;
    QString url;
    UploadDetailsModel uploadDetails;
    bool operator==(const DynamicUploadFilesNotification&) const = default;
};

// Has no fields of its own; which variant alternative is active is all the information it carries.
struct DynamicTicketsNotification {
    bool operator==(const DynamicTicketsNotification&) const = default;
};
struct DynamicTaskAssignNotification {
    bool operator==(const DynamicTaskAssignNotification&) const = default;
};
// Comes first in NotificationKindFields, so a default-constructed BaseNotification holds this
// alternative. Putting another type first would change that default.
struct UnKnownNotification {
    bool operator==(const UnKnownNotification&) const = default;
};

using NotificationKindFields =
    std::variant<UnKnownNotification, DynamicInformativeNotification, DynamicSelectionNotification,
                 DynamicOptionsNotification, DynamicUploadFilesNotification, DynamicTicketsNotification,
                 DynamicTaskAssignNotification>;

struct BaseNotification {
    QString id;
    QString type;
    std::optional<QString> version;
    std::optional<LocalizedMap> title;
    LocalizedMap message;
    Metadata metadata;
    // Test the active alternative before reading it: std::get on the wrong one throws
    // std::bad_variant_access. The type text above is a separate member, and nothing in the struct
    // keeps the two in step.
    NotificationKindFields fields;
    bool operator==(const BaseNotification&) const = default;
};

struct BaseNotificationMapper {
    static BaseNotification fromMap(const QJsonObject& json);
};

struct NotificationsList {
    int currentPage = 0;
    QList<BaseNotification> data;
    QString firstPageUrl;
    QString lastPageUrl;
    std::optional<QString> nextPageUrl;
    QString path;
    int perPage = 0;
    // None is distinct from 0, so check it before using it in arithmetic.
    std::optional<int> to;
    int total = 0;
    bool operator==(const NotificationsList&) const = default;
};

struct NotificationResponse {
    NotificationsList notifications;
    int unreadCount = 0;
    static NotificationResponse fromMap(const QJsonObject& json);
    bool operator==(const NotificationResponse&) const = default;
};

struct UserFileRespMapper {
    static UserFileRespModel fromMap(const QJsonObject& json);
};
