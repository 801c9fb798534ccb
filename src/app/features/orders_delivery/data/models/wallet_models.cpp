#include "features/orders_delivery/data/models/wallet_models.h"

#include "features/orders_delivery/data/models/wire_fields.h"

namespace delivery {

namespace {
template <class T>
void insertIf(OrderedJsonObject& out, const char* key, const std::optional<T>& value) {
    if (value) out.insert(QLatin1String(key), QJsonValue(*value));
}
}  // namespace

TransactionsModel TransactionsModelMapper::fromMap(const QJsonObject& json) {
    const wire::Fields f(json, "TransactionsModel");
    return TransactionsModel{f.text("facilitated_by"), f.text("type"),     f.integer("transaction_id"),
                             f.text("account_type"),   f.optText("order_id"), f.text("date"),
                             f.text("amount")};
}
OrderedJsonObject TransactionsModelMapper::toJson(const TransactionsModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("facilitated_by"), m.facilitatedBy);
    out.insert(QStringLiteral("type"), m.type);
    out.insert(QStringLiteral("transaction_id"), QJsonValue(m.transactionId));
    out.insert(QStringLiteral("account_type"), m.accountType);
    insertIf(out, "order_id", m.orderId);
    out.insert(QStringLiteral("date"), m.date);
    out.insert(QStringLiteral("amount"), m.amount);
    return out;
}

WalletResponse WalletResponseMapper::fromMap(const QJsonObject& json) {
    const wire::Fields f(json, "WalletResponse");
    WalletResponse m;
    m.balance = f.text("balance");
    f.real("cash");  // a number or numeric text, else the reply fails
    f.real("credit");
    m.cash = json.value(QLatin1String("cash"));
    m.credit = json.value(QLatin1String("credit"));
    m.transactions = f.objects("transactions", f.list("transactions"), &TransactionsModelMapper::fromMap);
    m.pagination = PaginationModel::fromMap(f.object("pagination"));
    return m;
}
OrderedJsonObject WalletResponseMapper::toJson(const WalletResponse& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("balance"), m.balance);
    out.insert(QStringLiteral("cash"), m.cash);
    out.insert(QStringLiteral("credit"), m.credit);
    OrderedJsonArray rows;
    for (const TransactionsModel& row : m.transactions) rows.append(TransactionsModelMapper::toJson(row));
    out.insert(QStringLiteral("transactions"), rows);
    out.insert(QStringLiteral("pagination"), QJsonValue(m.pagination.toMap()));
    return out;
}

}  // namespace delivery
