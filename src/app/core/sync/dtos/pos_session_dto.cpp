/*
 * Decodes a POS session, also from JSON that carries its credential under another key, and hands
 * its columns over in two parts, the companion and the list of exact amounts.
 */
#include "core/sync/dtos/pos_session_dto.h"

VANTO_SYNC_DEFINE_RECORD(PosSessionDto, VANTO_SYNC_POS_SESSION_FIELDS)

PosSessionDto PosSessionDto::fromBackendJson(const QJsonObject& json) {
    QJsonObject copy = json;
    if (copy.contains(QStringLiteral("token"))) {
        const QJsonValue token = copy.value(QStringLiteral("token"));
        // The insert overwrites a personal_access_token already in the copy, so token wins when
        // both are sent, even when it is null.
        copy.insert(QStringLiteral("personal_access_token"),
                    token.isNull() || token.isUndefined() ? QJsonValue(QJsonValue::Null) : QJsonValue(json_read::text(token)));
    }
    return PosSessionDtoMapper::fromMap(copy);
}

db::PosSessionsCompanion PosSessionDto::toCompanion() const {
    const PosSessionDto& dto = *this;
    db::PosSessionsCompanion values;
    VANTO_SYNC_POS_SESSION_FIELDS(VANTO_SYNC_CONVERT)
    return values;
}

std::vector<std::pair<QString, std::optional<double>>> PosSessionDto::exactAmounts() const {
    // Each amount here has the Skip conversion in the field list. A new money column needs both,
    // because Skip alone would leave it out of either result.
    return {{QStringLiteral("opening_cash_amount"), openingCashAmount},
            {QStringLiteral("expected_cash_amount"), expectedCashAmount},
            {QStringLiteral("actual_cash_amount"), actualCashAmount},
            {QStringLiteral("cash_difference"), cashDifference},
            {QStringLiteral("card_payments_total"), cardPaymentsTotal},
            {QStringLiteral("cash_payments_total"), cashPaymentsTotal},
            {QStringLiteral("gross_sales_amount"), grossSalesAmount},
            {QStringLiteral("vat_total"), vatTotal}};
}
