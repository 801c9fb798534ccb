#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <set>

#include "support/development_tenant.h"

namespace {

// One sale or customer pushed through the sync tunnel, as the program sends it.
LoopbackHttpServer::Request pushOf(const char* query, const QJsonObject& entry) {
    const QJsonObject envelope{{QStringLiteral("query"), QString::fromLatin1(query)},
                               {QStringLiteral("data"), QJsonObject{{QStringLiteral("payload"), QJsonArray{entry}}}}};
    LoopbackHttpServer::Request request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/api/pos/sync/push");
    request.headers.insert(QStringLiteral("idempotency-key"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    request.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return request;
}

qint64 idOf(const LoopbackHttpServer::Response& answer) {
    EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
    return QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("id")).toInteger(-1);
}

}  // namespace

// The tenant keeps what it holds in memory: a device that synced with an earlier run still maps
// that run's ids to its sales, so a run started again must not give them out once more.
TEST(DevelopmentTenantRecordIdsTest, ATenantStartedAgainGivesSalesAndCustomersIdsNoEarlierRunGave) {
    const QDateTime firstStart(QDate(2026, 12, 29), QTime(8, 0), Qt::UTC);
    std::set<qint64> orderIds, customerIds;
    for (const int later : {0, 1, 60}) {  // started again a second, then a minute, after
        DevelopmentTenant::Options options;
        options.items = 10;
        options.categories = 2;
        options.customers = 2;
        options.startedAt = firstStart.addSecs(later);
        DevelopmentTenant tenant(options);
        for (int i = 0; i < 20; ++i) {
            const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const QJsonObject sale{{QStringLiteral("order"), QJsonObject{{QStringLiteral("uuid"), uuid},
                                                                         {QStringLiteral("reference_number"), uuid}}}};
            EXPECT_TRUE(orderIds.insert(idOf(tenant.sync().answer(pushOf("/syncOrders", sale)))).second)
                << "run started " << later << " s later, sale " << i;
            const QJsonObject customer{{QStringLiteral("customer"), QJsonObject{{QStringLiteral("full_name"), uuid}}}};
            EXPECT_TRUE(customerIds.insert(idOf(tenant.sync().answer(pushOf("/syncCustomers", customer)))).second)
                << "run started " << later << " s later, customer " << i;
        }
    }
    EXPECT_EQ(orderIds.count(-1), 0u);
}
