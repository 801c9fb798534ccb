/*
 * Converts the server's page block between JSON, the model and the domain copy, and renders it as
 * text. Reading accepts the addresses and the item range as optional, and writing puts every key
 * back, with null for an absent value.
 */
#include "core/networking/paging/pagination_model.h"

#include "core/helpers/json_read.h"

namespace {
// An explicit null keeps the key in the written object, so toMap has the same seven keys for every
// page.
QJsonValue orNull(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
QJsonValue orNull(const std::optional<int>& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
QString textOf(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
QString textOf(const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }
}  // namespace

PaginationModel PaginationModel::fromMap(const QJsonObject& json) {
    using namespace json_read;
    // Values are matched to members by position, so this order must follow the struct's
    // declaration. Swapping the two addresses, or from and to, would still compile.
    return PaginationModel{requireInt(json, QStringLiteral("total")),
                           requireInt(json, QStringLiteral("per_page")),
                           requireInt(json, QStringLiteral("current_page")),
                           optString(json, QStringLiteral("next_page_url")),
                           optString(json, QStringLiteral("prev_page_url")),
                           optInt(json, QStringLiteral("from")),
                           optInt(json, QStringLiteral("to"))};
}

QJsonObject PaginationModel::toMap() const {
    return QJsonObject{{QStringLiteral("total"), total},
                       {QStringLiteral("per_page"), perPage},
                       {QStringLiteral("current_page"), currentPage},
                       {QStringLiteral("next_page_url"), orNull(nextPageUrl)},
                       {QStringLiteral("prev_page_url"), orNull(prevPageUrl)},
                       {QStringLiteral("from"), orNull(from)},
                       {QStringLiteral("to"), orNull(to)}};
}

QString PaginationModel::describe() const {
    return QStringLiteral("PaginationModel(total: %1, perPage: %2, currentPage: %3, nextPageUrl: %4, prevPageUrl: %5, "
                          "from: %6, to: %7)")
        .arg(total)
        .arg(perPage)
        .arg(currentPage)
        .arg(textOf(nextPageUrl), textOf(prevPageUrl), textOf(from), textOf(to));
}

PaginationEntity toEntity(const PaginationModel& m) {
    // Also positional: both structs must keep their members in the same order.
    return PaginationEntity{m.total, m.perPage, m.currentPage, m.nextPageUrl, m.prevPageUrl, m.from, m.to};
}
