#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/helpers/ordered_json.h"
#include "core/networking/paging/pagination_model.h"

namespace delivery {

struct TransactionsModel {
    QString facilitatedBy;
    QString type;
    qint64 transactionId = 0;
    QString accountType;
    std::optional<QString> orderId;
    QString date;
    QString amount;
    bool operator==(const TransactionsModel&) const = default;
};

// The wallet's page block is the server's common one.
using WalletPaginationModel = PaginationModel;

// The wallet history reply.
struct WalletResponse {
    QString balance;
    QJsonValue cash;    // a number or numeric text, read exactly by the conversion
    QJsonValue credit;
    QList<TransactionsModel> transactions;
    WalletPaginationModel pagination;
    bool operator==(const WalletResponse&) const = default;
};

struct TransactionsModelMapper {
    static TransactionsModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const TransactionsModel& model);
};
struct WalletResponseMapper {
    static WalletResponse fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const WalletResponse& model);
};

}  // namespace delivery
