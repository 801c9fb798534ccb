#include "core/sync/engine/record_store.h"

#include <QUuid>

#include "core/components/database/daos/session_dao.h"
#include "core/helpers/json_convert.h"

namespace record_store {

namespace {

template <class Companion>
std::optional<QString> storedUuid(db::DbConnection& c, qint64 id) {
    // One text per table, so the statement is prepared once.
    static const QString sql =
        QStringLiteral("SELECT \"uuid\" FROM ") + Companion::table().quotedName() + QStringLiteral(" WHERE \"id\" = ?1");
    std::optional<QString> uuid;
    c.forEachRow(sql, {id}, [&uuid](const db::ResultCursor& row) { uuid = db::textOf(row.value(0)); });
    return uuid;
}

template <class Companion>
void keepOrMakeUuid(db::DbConnection& c, Companion& values) {
    if (values.uuid.isPresent() || !values.id.hasValue()) return;
    const auto stored = storedUuid<Companion>(c, values.id.value());
    values.uuid = stored ? *stored : newUuid();
}

QList<qint64> categoryIdsOf(const QJsonObject& record) {
    const QJsonValue categories = record.value(QStringLiteral("categories"));
    if (categories.isArray()) {
        QList<qint64> ids;
        for (const QJsonValue& category : categories.toArray()) {
            const auto id = json_convert::toInteger(category.toObject().value(QStringLiteral("id")), QStringLiteral("categories.id"));
            if (id) ids.append(*id);
        }
        return ids;
    }
    return json_convert::toIntegerList(record.value(QStringLiteral("category_ids")), QStringLiteral("category_ids"))
        .value_or(QList<qint64>());
}

// The fields of an item record as the catalog reads them, each looked up once where the record holds
// it: "image" from a non-empty "image_view_url", object names and descriptions as their JSON text and,
// with `integerActive`, an integer "is_active" as a flag.
class ItemFields {
public:
    ItemFields(const QJsonObject& record, bool integerActive) : record_(record) {
        const QJsonValue url = record.value(QStringLiteral("image_view_url"));
        if (url.isString() && !url.toString().isEmpty()) image_ = url;
        else image_ = record.value(QStringLiteral("image"));
        name_ = asText(record.value(QStringLiteral("name")));
        description_ = asText(record.value(QStringLiteral("description")));
        active_ = record.value(QStringLiteral("is_active"));
        if (integerActive && active_.isDouble()) active_ = active_.toDouble() != 0;
    }

    QJsonValue value(const QString& key) const {
        if (key == QLatin1String("name")) return name_;
        if (key == QLatin1String("description")) return description_;
        if (key == QLatin1String("image")) return image_;
        if (key == QLatin1String("is_active")) return active_;
        return record_.value(key);
    }

private:
    static QJsonValue asText(QJsonValue value) {
        return value.isObject() ? QJsonValue(json_convert::compactText(value.toObject())) : value;
    }

    const QJsonObject& record_;
    QJsonValue image_;
    QJsonValue name_;
    QJsonValue description_;
    QJsonValue active_;
};

// One field of ItemDto's list read straight into its column; the category ids travel beside the row.
#define VANTO_ITEM_READ(field, key, K, R, column, conv)                                                   \
    if constexpr (!std::is_same_v<::sync_dto::K, ::sync_dto::IntList>) {                                  \
        const auto read = ::sync_dto::readValue<::sync_dto::K, ::sync_dto::R>(fields.value(QStringLiteral(key)), \
                                                                               QStringLiteral(key));      \
        VANTO_SYNC_CONV_##conv(values.column, read, key)                                                  \
    }

}  // namespace

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

ItemWithCategories item(const QJsonObject& record, bool integerActive,
                        std::optional<CatalogDao::SearchIndex::Body>* searchBody) {
    const QList<qint64> categoryIds = categoryIdsOf(record);
    const ItemFields fields(record, integerActive);
    db::ItemsCompanion values;
    VANTO_SYNC_ITEM_FIELDS(VANTO_ITEM_READ)
    const QJsonValue quantity = record.value(QStringLiteral("quantity"));
    if (quantity.isUndefined() || quantity.isNull()) {
        values.quantity = qint64{0};
    } else {
        const std::optional<qint64> whole = json_read::exactInteger(quantity);
        if (!whole) json_convert::fail(QStringLiteral("quantity"), "is not an integer");
        values.quantity = *whole;
    }
    if (searchBody) {
        const QJsonValue name = record.value(QStringLiteral("name"));
        *searchBody = name.isObject() ? CatalogDao::SearchIndex::body(values, name.toObject()) : std::nullopt;
    }
    return {std::move(values), std::vector<qint64>(categoryIds.begin(), categoryIds.end())};
}

QJsonObject normalisedCustomer(const QJsonObject& record) {
    QJsonObject copy = record;
    copy.remove(QStringLiteral("is_deleted"));
    const QJsonValue active = copy.value(QStringLiteral("is_active"));
    if (active.isDouble()) copy.insert(QStringLiteral("is_active"), active.toDouble() != 0);
    auto missing = [&copy](const QString& key) {
        const QJsonValue value = copy.value(key);
        return value.isUndefined() || value.isNull();
    };
    if (missing(QStringLiteral("global_id")))
        copy.insert(QStringLiteral("global_id"), json_read::text(copy.value(QStringLiteral("id"))));
    if (missing(QStringLiteral("full_name"))) copy.insert(QStringLiteral("full_name"), QString());
    if (missing(QStringLiteral("phone_number"))) copy.insert(QStringLiteral("phone_number"), QString());
    return copy;
}

void storeCustomer(db::DbConnection& c, db::CustomersCompanion customer) {
    keepOrMakeUuid(c, customer);
    c.upsert(customer);
}

void storeOrder(db::DbConnection& c, db::OrdersCompanion order) {
    keepOrMakeUuid(c, order);
    c.upsert(order);
}

void storePosSession(db::DbConnection& c, const PosSessionDto& session) {
    SessionDao::upsertRemoteSession(c, session.toCompanion());
    // The declared columns are integers; SQLite keeps a fractional amount as it is.
    QStringList sets;
    db::DbValues params;
    for (const auto& [column, amount] : session.exactAmounts()) {
        if (amount) params.emplace_back(*amount);
        else params.emplace_back(std::monostate{});
        sets << db::quoteIdentifier(column) + QStringLiteral(" = ?") + QString::number(params.size());
    }
    params.push_back(session.id);
    c.execute(QStringLiteral("UPDATE \"pos_sessions\" SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE \"id\" = ?") + QString::number(params.size()),
              params);
}

void softDelete(db::DbConnection& c, const db::TableDescriptor& table, qint64 id, const QDateTime& now) {
    c.execute(QStringLiteral("UPDATE ") + table.quotedName() + QStringLiteral(" SET \"deleted_at\" = ?1 WHERE \"id\" = ?2"),
              {db::dateTimeValue(now), id});
    c.announce(table.name());
}

}  // namespace record_store
