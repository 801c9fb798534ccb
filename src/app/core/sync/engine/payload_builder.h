#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/tables/all_tables.h"

class AppDatabase;
class SyncDao;

// The keys of a push payload in their order, each with its JSON text.
using PayloadParts = std::vector<std::pair<QString, QByteArray>>;

// Builds what is sent for an outbox entry from the rows as they are at the moment of sending (never
// the stored payload text), so a customer reconciled meanwhile goes out with its server id.
class PayloadBuilder {
public:
    PayloadBuilder(AppDatabase& database, SyncDao& syncDao);

    // "customer": the customer payload; "order": the order payload; none for another type or a row
    // that no longer exists. An entity id that is not an integer fails.
    QCoro::Task<std::optional<PayloadParts>> build(QString entityId, QString entityType);

    // The same, inside a read on the connection.
    static std::optional<PayloadParts> build(db::DbConnection& c, const QString& entityId, const QString& entityType);
    static QString lastFourDigits(const db::OrderTender& tender);

private:
    AppDatabase& database_;
};
