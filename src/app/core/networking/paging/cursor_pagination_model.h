#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

#include "core/helpers/json_read_record.h"

// The cursor page information of a list (omits nulls): task comments and the ticket chats.
struct CursorPaginationModel {
    qint64 perPage = 0;
    std::optional<QString> nextCursor;
    std::optional<QString> prevCursor;
    bool hasMorePages = false;
    std::optional<qint64> total;
    bool operator==(const CursorPaginationModel&) const = default;
};

struct CursorPaginationModelMapper {
    static CursorPaginationModel fromMap(const QJsonObject& json) {
        using namespace json_read::record;
        return CursorPaginationModel{whole(json, QStringLiteral("per_page")), optText(json, QStringLiteral("next_cursor")),
                                     optText(json, QStringLiteral("prev_cursor")),
                                     flag(json, QStringLiteral("has_more_pages")), optWhole(json, QStringLiteral("total"))};
    }
    static QJsonObject toJson(const CursorPaginationModel& m) {
        QJsonObject json{{QStringLiteral("per_page"), m.perPage}, {QStringLiteral("has_more_pages"), m.hasMorePages}};
        if (m.nextCursor) json.insert(QStringLiteral("next_cursor"), *m.nextCursor);
        if (m.prevCursor) json.insert(QStringLiteral("prev_cursor"), *m.prevCursor);
        if (m.total) json.insert(QStringLiteral("total"), *m.total);
        return json;
    }
};

// The rewrite before a comment decodes (task comments, ticket chat messages): an object holding
// "comment" gives that value, once; any other value stays.
inline QJsonValue commentHook(const QJsonValue& value) {
    if (value.isObject() && value.toObject().contains(QStringLiteral("comment")))
        return value.toObject().value(QStringLiteral("comment"));
    return value;
}
