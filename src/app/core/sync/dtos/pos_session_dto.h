/*
 * Carries a POS session between its JSON and the local table. fromBackendJson first puts the token
 * under the key the field list knows and then decodes through PosSessionDtoMapper::fromMap, which
 * can also be called directly. Storing a whole session takes both toCompanion and exactAmounts,
 * since the companion alone lacks the eight money columns.
 */
#pragma once

#include "core/components/database/tables/all_tables.h"
#include "core/sync/dtos/sync_record.h"

// A POS session as the sync delivers it. Its money figures are kept exact (see exactAmounts);
// the token and the card-terminal key are credentials, masked in the text form.
#define VANTO_SYNC_POS_SESSION_FIELDS(X)                                                          \
    X(id, "id", Int, Req, id, AsIs)                                                               \
    X(openedAt, "opened_at", Text, Req, openedAt, StrictDate)                                     \
    X(closedAt, "closed_at", Text, Opt, closedAt, Date)                                           \
    X(status, "status", Text, Req, status, AsIs)                                                  \
    X(openingCashAmount, "opening_cash_amount", Real, Opt, openingCashAmount, Skip)               \
    X(expectedCashAmount, "expected_cash_amount", Real, Opt, expectedCashAmount, Skip)            \
    X(actualCashAmount, "actual_cash_amount", Real, Opt, actualCashAmount, Skip)                  \
    X(cashDifference, "cash_difference", Real, Opt, cashDifference, Skip)                         \
    X(reasonOfCashDifference, "reason_of_cash_difference", Text, Opt, reasonOfCashDifference, AsIs) \
    X(cardPaymentsTotal, "card_payments_total", Real, Opt, cardPaymentsTotal, Skip)               \
    X(cashPaymentsTotal, "cash_payments_total", Real, Opt, cashPaymentsTotal, Skip)               \
    X(totalSalesCount, "total_sales_count", Int, Opt, totalSalesCount, AsIs)                      \
    X(grossSalesAmount, "gross_sales_amount", Real, Opt, grossSalesAmount, Skip)                  \
    X(vatTotal, "vat_total", Real, Opt, vatTotal, Skip)                                           \
    X(reportFileName, "report_file_name", Text, Opt, reportFileName, AsIs)                        \
    X(cashierId, "cashier_id", Int, Opt, cashierId, AsIs)                                         \
    X(locationDeviceId, "location_device_id", Int, Opt, locationDeviceId, AsIs)                   \
    X(personalAccessToken, "personal_access_token", Text, Opt, personalAccessToken, AsIs)         \
    X(nearpayJwt, "nearpay_jwt", Text, Opt, nearpayJwt, AsIs)                                     \
    X(cashierInfo, "cashier_info", Text, Opt, cashierInfo, AsIs)                                  \
    X(vatNumber, "vat_number", Text, Opt, vatNumber, AsIs)                                        \
    X(crNumber, "cr_number", Text, Opt, crNumber, AsIs)                                           \
    X(posConfiguration, "pos_configuration", Text, Opt, posConfiguration, AsIs)                   \
    X(createdAt, "created_at", Text, Opt, createdAt, Date)                                        \
    X(updatedAt, "updated_at", Text, Opt, updatedAt, Date)                                        \
    X(deletedAt, "deleted_at", Text, Opt, deletedAt, Date)

// opened_at is the one required date: it goes to strictDateTime together with its key, whereas
// closed_at and the other dates are optional and go through lenientDateTime. This happens in
// toCompanion, so a session can be decoded and compared before its dates are looked at.
struct PosSessionDto {
    // Masking depends on the JSON keys personal_access_token and nearpay_jwt being named in
    // isSecretKey. Renaming either key in the field list, or adding another credential, needs the
    // same change there, or describe shows the value.
    VANTO_SYNC_RECORD(PosSessionDto, VANTO_SYNC_POS_SESSION_FIELDS)

    // "token", when present, replaces "personal_access_token" (its text form; null stays null).
    static PosSessionDto fromBackendJson(const QJsonObject& json);
    // Every column but the money figures, which exactAmounts gives.
    db::PosSessionsCompanion toCompanion() const;
    // The money columns with their exact amounts, in column order.
    std::vector<std::pair<QString, std::optional<double>>> exactAmounts() const;
};

struct PosSessionDtoMapper {
    // Does not look at a token key: a credential sent just under that name is left unread, so such
    // a map must go through fromBackendJson.
    static PosSessionDto fromMap(const QJsonObject& map);
    // Writes the token and the card-terminal key unmasked, under the names that fromMap reads.
    static QJsonObject toJson(const PosSessionDto& dto);
};
