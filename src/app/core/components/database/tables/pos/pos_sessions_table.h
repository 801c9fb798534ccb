/*
 * Describes a POS session from opening to closing, including its cash count, sales totals and the
 * settings and credentials that came with it. One column list feeds the row struct and the
 * companion. Orders refer to a session through their pos_session_id, so a session should be stored
 * before the orders that name it when foreign keys are enforced.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The POS sessions the server opened for this device; "open" is the active one. The two credential
// columns are stored encrypted and masked in every text form.
#define VANTO_DB_POS_SESSIONS_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "PRIMARY KEY AUTOINCREMENT") \
    X(openedAt, "opened_at", DateTime, NotNull, none(), "") \
    X(closedAt, "closed_at", DateTime, Nullable, none(), "") \
    X(status, "status", Text, NotNull, none(), "") \
    X(openingCashAmount, "opening_cash_amount", Integer, Nullable, none(), "") \
    X(expectedCashAmount, "expected_cash_amount", Integer, Nullable, none(), "") \
    X(actualCashAmount, "actual_cash_amount", Integer, Nullable, none(), "") \
    X(cashDifference, "cash_difference", Integer, Nullable, none(), "") \
    X(reasonOfCashDifference, "reason_of_cash_difference", Text, Nullable, none(), "") \
    X(cardPaymentsTotal, "card_payments_total", Integer, Nullable, none(), "") \
    X(cashPaymentsTotal, "cash_payments_total", Integer, Nullable, none(), "") \
    X(totalSalesCount, "total_sales_count", Integer, Nullable, none(), "") \
    X(grossSalesAmount, "gross_sales_amount", Integer, Nullable, none(), "") \
    X(vatTotal, "vat_total", Integer, Nullable, none(), "") \
    X(reportFileName, "report_file_name", Text, Nullable, none(), "") \
    X(cashierId, "cashier_id", Integer, Nullable, none(), "") \
    X(locationDeviceId, "location_device_id", Integer, Nullable, none(), "") \
    X(personalAccessToken, "personal_access_token", Text, Nullable, none(), "") \
    X(nearpayJwt, "nearpay_jwt", Text, Nullable, none(), "") \
    X(cashierInfo, "cashier_info", Text, Nullable, none(), "") \
    X(vatNumber, "vat_number", Text, Nullable, none(), "") \
    X(crNumber, "cr_number", Text, Nullable, none(), "") \
    X(posConfiguration, "pos_configuration", Text, Nullable, none(), "") \
    X(createdAt, "created_at", DateTime, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, Nullable, none(), "") \
    X(deletedAt, "deleted_at", DateTime, Nullable, none(), "")

// The cash and sales amounts are Integer columns here, whereas orders keep theirs as Real, so the
// two cannot be assumed to share a representation. closedAt is nullable because an open session
// has no closing time yet.
struct PosSession {
    VANTO_DB_ROW(PosSession, VANTO_DB_POS_SESSIONS_COLUMNS)
};

struct PosSessionsCompanion {
    VANTO_DB_COMPANION(PosSessionsCompanion, PosSession, VANTO_DB_POS_SESSIONS_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static PosSessionsCompanion insert(QDateTime openedAt, QString status) {
        // Only the opening time and the status are required. The token columns are nullable and
        // stay absent unless the caller sets them; renaming either column also means changing the
        // list in the table definition, which names them as strings.
        PosSessionsCompanion values;
        values.openedAt = std::move(openedAt);
        values.status = std::move(status);
        return values;
    }
};

}  // namespace db
