/*
 * Reads and writes the wallet history reply, and gives its models their text form and hashes.
 * WalletResponseMapper leads in both directions: it handles the balance figures itself and passes
 * the rows and the page block to the other two mappers. Fields are read through wire::Fields,
 * which is given the model's name, and written in a fixed order to ordered JSON.
 */
#include "features/orders_delivery/data/models/wallet_models.h"

#include "core/helpers/describe.h"
#include "core/helpers/optional_hash.h"
#include "features/orders_delivery/data/models/wire_fields.h"

namespace delivery {

using wire::insertIf;

TransactionsModel TransactionsModelMapper::fromMap(const QJsonObject& json) {
    const wire::Fields f(json, "TransactionsModel");
    // The values are matched to the struct by position. Several neighbours are plain texts, so a
    // changed member order in TransactionsModel could still compile and put values in the wrong
    // fields.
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
    // The order id may have no value, so it goes through insertIf, unlike the plain members around
    // it.
    insertIf(out, "order_id", m.orderId);
    out.insert(QStringLiteral("date"), m.date);
    out.insert(QStringLiteral("amount"), m.amount);
    return out;
}

WalletPaginationModel WalletPaginationModelMapper::fromMap(const QJsonObject& json) {
    const wire::Fields f(json, "WalletPaginationModel");
    // Position decides here too: the first three are all integers, and swapping two of them would
    // go unnoticed by the compiler.
    return WalletPaginationModel{f.integer("total"),         f.integer("per_page"),     f.integer("current_page"),
                                 f.optText("next_page_url"), f.optText("prev_page_url"), f.optInteger("from"),
                                 f.optInteger("to")};
}
OrderedJsonObject WalletPaginationModelMapper::toJson(const WalletPaginationModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("total"), QJsonValue(m.total));
    out.insert(QStringLiteral("per_page"), QJsonValue(m.perPage));
    out.insert(QStringLiteral("current_page"), QJsonValue(m.currentPage));
    insertIf(out, "next_page_url", m.nextPageUrl);
    insertIf(out, "prev_page_url", m.prevPageUrl);
    insertIf(out, "from", m.from);
    insertIf(out, "to", m.to);
    return out;
}

WalletResponse WalletResponseMapper::fromMap(const QJsonObject& json) {
    const wire::Fields f(json, "WalletResponse");
    WalletResponse m;
    m.balance = f.text("balance");
    // The results are dropped on purpose, as these calls serve only as checks. The raw values are
    // stored below, so a cash of "0.10" stays that text and does not pass through a double.
    f.real("cash");  // a number or numeric text, else the reply fails
    f.real("credit");
    m.cash = json.value(QLatin1String("cash"));
    m.credit = json.value(QLatin1String("credit"));
    m.transactions = f.objects("transactions", f.list("transactions"), &TransactionsModelMapper::fromMap);
    m.pagination = WalletPaginationModelMapper::fromMap(f.object("pagination"));
    return m;
}
OrderedJsonObject WalletResponseMapper::toJson(const WalletResponse& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("balance"), m.balance);
    // Cash and credit go out as they were held: text stays text and a number stays a number.
    out.insert(QStringLiteral("cash"), m.cash);
    out.insert(QStringLiteral("credit"), m.credit);
    // With no transactions the key is still written, with an empty array.
    OrderedJsonArray rows;
    for (const TransactionsModel& row : m.transactions) rows.append(TransactionsModelMapper::toJson(row));
    out.insert(QStringLiteral("transactions"), rows);
    out.insert(QStringLiteral("pagination"), WalletPaginationModelMapper::toJson(m.pagination));
    return out;
}

// The labels are the C++ member names and not the wire keys, so this text cannot be read back by
// fromMap.
QString TransactionsModel::describe() const {
    return FieldsText(u"TransactionsModel")
        .field(u"facilitatedBy", facilitatedBy)
        .field(u"type", type)
        .field(u"transactionId", transactionId)
        .field(u"accountType", accountType)
        .field(u"orderId", orderId)
        .field(u"date", date)
        .field(u"amount", amount);
}
// Uses the same fields as the defaulted ==. A new member joins == by itself but must be added here
// by hand; forgetting it only costs collisions, while hashing something == ignores would break
// lookups.
size_t qHash(const TransactionsModel& m, size_t seed) {
    return qHashMulti(seed, m.facilitatedBy, m.type, m.transactionId, m.accountType, qHashOptional(m.orderId), m.date,
                      m.amount);
}

QString WalletPaginationModel::describe() const {
    return FieldsText(u"WalletPaginationModel")
        .field(u"total", total)
        .field(u"perPage", perPage)
        .field(u"currentPage", currentPage)
        .field(u"nextPageUrl", nextPageUrl)
        .field(u"prevPageUrl", prevPageUrl)
        .field(u"from", from)
        .field(u"to", to);
}
size_t qHash(const WalletPaginationModel& m, size_t seed) {
    return qHashMulti(seed, m.total, m.perPage, m.currentPage, qHashOptional(m.nextPageUrl), qHashOptional(m.prevPageUrl),
                      qHashOptional(m.from), qHashOptional(m.to));
}

QString WalletResponse::describe() const {
    return FieldsText(u"WalletResponse")
        .field(u"balance", balance)
        .field(u"cash", cash)
        .field(u"credit", credit)
        .field(u"transactions", transactions)
        .field(u"pagination", pagination);
}
// Hashing the list runs the row hash on each transaction, so the cost grows with the number of
// rows.
size_t qHash(const WalletResponse& m, size_t seed) {
    return qHashMulti(seed, m.balance, m.cash, m.credit, m.transactions, m.pagination);
}

}  // namespace delivery
