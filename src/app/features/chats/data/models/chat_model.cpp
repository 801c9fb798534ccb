/*
 * Decodes one message or a page of messages, with a hook first bringing the value to a single
 * shape and the readers then taking fields out by key. The page mapper passes its entries one by
 * one to the message mapper and keeps their order. An exception from one entry ends the whole
 * page, so no partial list is returned.
 */
#include "features/chats/data/models/chat_model.h"

#include <QJsonArray>

#include "core/helpers/json_read_record.h"

using namespace json_read::record;

namespace {
QString key(const char* name) { return QString::fromLatin1(name); }
}  // namespace

ChatModel ChatModelMapper::fromMap(const QJsonValue& value) {
    const QJsonObject json = objectOf(commentHook(value), key("chat"));
    ChatModel m;
    m.id = whole(json, key("id"));
    m.commentableType = text(json, key("commentable_type"));
    m.originalText = text(json, key("original_text"));
    m.text = text(json, key("text"));
    m.commentableId = whole(json, key("commentable_id"));
    m.createdAt = text(json, key("created_at"));
    m.updatedAt = text(json, key("updated_at"));
    // The only one of the message's own fields read as optional, which keeps an absent flag
    // distinct from 0.
    m.isReadWeb = optWhole(json, key("is_read_web"));
    m.isReadApp = whole(json, key("is_read_app"));
    m.commentator = UserModelMapper::fromMap(object(json, key("commentator")));
    return m;
}

QJsonValue chatListDataHook(const QJsonValue& value) {
    if (!value.isObject()) return value;
    const QJsonObject json = value.toObject();
    const QJsonValue data = json.value(key("data"));
    // An object under "data" marks the chat page, and its comments move up to become the data. If
    // they are missing the key is left out, as QJsonObject stores no undefined values.
    if (data.isObject()) {
        const QJsonObject page = data.toObject();
        return QJsonObject{{key("data"), page.value(key("comments"))}, {key("pagination"), page.value(key("pagination"))}};
    }
    const QJsonValue more = json.value(key("has_more_page"));
    const bool hasMore = more.isBool() && more.toBool();
    // The embedded shape brings no cursors, so a pagination object is made up for it. With
    // "has_more_page" true the result says "has_more_pages" true, yet both cursors are null and
    // there is none to follow.
    return QJsonObject{{key("data"), data},
                       {key("pagination"), QJsonObject{{key("per_page"), 10},
                                                       {key("next_cursor"), QJsonValue::Null},
                                                       {key("prev_cursor"), QJsonValue::Null},
                                                       {key("has_more_pages"), hasMore}}}};
}

ChatListModel ChatListModelMapper::fromMap(const QJsonValue& value) {
    const QJsonObject json = objectOf(chatListDataHook(value), key("comments"));
    ChatListModel m;
    const QJsonArray data = list(json, key("data"));
    m.data.reserve(data.size());
    for (const QJsonValue& entry : data) m.data.append(ChatModelMapper::fromMap(entry));
    m.pagination = CursorPaginationModelMapper::fromMap(object(json, key("pagination")));
    return m;
}
