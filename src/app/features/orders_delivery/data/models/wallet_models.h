/*
 * Holds the value models of the wallet history and the mappers between them and JSON. A
 * WalletResponse contains its rows and page block by value, and equality and hashing go through
 * them member by member, so two replies with equal contents are equal.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/helpers/ordered_json.h"

namespace delivery {

// One row of the history, kept close to the wire: date and amount remain texts, and the date is
// parsed only on conversion to the entity.
struct TransactionsModel {
    QString facilitatedBy;
    QString type;
    qint64 transactionId = 0;
    QString accountType;
    std::optional<QString> orderId;
    QString date;
    QString amount;
    bool operator==(const TransactionsModel&) const = default;
    QString describe() const;
};

// The wallet history's page block.
struct WalletPaginationModel {
    qint64 total = 0;
    qint64 perPage = 0;
    qint64 currentPage = 0;
    // A blank text still counts as a value here; the conversion to Wallet is what treats it as no
    // next page.
    std::optional<QString> nextPageUrl;
    std::optional<QString> prevPageUrl;
    std::optional<qint64> from;
    std::optional<qint64> to;
    bool operator==(const WalletPaginationModel&) const = default;
    QString describe() const;
};

// The wallet history reply.
struct WalletResponse {
    QString balance;
    QJsonValue cash;    // a number or numeric text, read exactly by the conversion
    QJsonValue credit;
    QList<TransactionsModel> transactions;
    WalletPaginationModel pagination;
    bool operator==(const WalletResponse&) const = default;
    QString describe() const;
};

// Hashes consistent with ==.
size_t qHash(const TransactionsModel& model, size_t seed = 0);
size_t qHash(const WalletPaginationModel& model, size_t seed = 0);
size_t qHash(const WalletResponse& model, size_t seed = 0);

struct TransactionsModelMapper {
    static TransactionsModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const TransactionsModel& model);
};
struct WalletPaginationModelMapper {
    static WalletPaginationModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const WalletPaginationModel& model);
};
// Reads or writes the whole reply, nested rows and page block included.
struct WalletResponseMapper {
    static WalletResponse fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const WalletResponse& model);
};

}  // namespace delivery
