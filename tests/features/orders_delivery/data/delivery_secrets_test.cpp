// Every text form of the delivery types that the log may show, and every trace and log record of
// a driver's calls, leave out the customer's code, the collect token, names and phones.
#include <gtest/gtest.h>

#include "core/env/env.h"
#include "core/helpers/describe.h"
#include "core/services/logging/dev_log.h"
#include "features/orders_delivery/data/datasources/driver_orders_data_source.h"
#include "features/orders_delivery/data/datasources/driver_wallet_data_source.h"
#include "features/orders_delivery/data/models/driver_action_response_mapper.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/repositories/driver_orders_repository_impl.h"
#include "features/orders_delivery/data/repositories/driver_wallet_repository_impl.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "support/await.h"
#include "support/driver_payloads.h"
#include "support/driver_tenant.h"
#include "support/log_capture.h"
#include "support/stderr_capture.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;
using test_support::await;

// Marker texts that would not turn up in a log by chance, so a match can only mean that the value
// leaked.
const QString kOtp = QStringLiteral("otp-SECRET-4821");
const QString kToken = QStringLiteral("collect-SECRET-77");

QStringList secrets() { return {kOtp, kToken, p::kCustomerName, p::kCustomerPhone}; }

// Puts the secrets into parameters, replies, entities and models, and searches the text that
// describe gives for each. What may remain is enough for tracing: the keys of the data and the
// length of a name.
TEST(DeliverySecretsTest, NoTextFormHoldsACodeTokenNameOrPhone) {
    ManualClock clock;
    const Order order = toEntity(OrderModelMapper::fromMap(p::order(57)), clock);
    // The token and the code sit in the free-form data beside a whole order, so printing any of
    // its values could give them away.
    QJsonObject data{{"order", p::order(57)}, {"collect_token", kToken}, {"otp", kOtp}};
    const DriverActionResponse reply = DriverActionResponseMapper::fromMap(p::actionReply(data));
    const std::vector<std::pair<const char*, QString>> texts = {
        {"complete params", CompleteOrderParams{57, "cash", kOtp}.describe()},
        {"issue", OrderIssueParam{"57", p::kCustomerName}.describe()},
        {"action reply", reply.describe()},
        {"action result", OrderActionResult{reply, order}.describe()},
        {"order", order.describe()},
        {"customer", order.customer->describe()},
        {"realtime", DeliveryRealtimeMessage{order, "updated", false, "", true}.describe()},
        {"order model", OrderModelMapper::fromMap(p::order(57)).describe()},
        {"customer model", CustomerModelMapper::fromMap(p::order(57)["customer"].toObject()).describe()},
        {"active-orders reply", OrderResponseMapper::fromMap(p::activeOrders({p::order(57)}, {p::order(58)})).describe()},
    };
    for (const auto& [name, text] : texts) {
        // An empty text would pass the search below without having shown anything.
        EXPECT_FALSE(text.isEmpty()) << name;
        for (const QString& secret : secrets()) EXPECT_FALSE(text.contains(secret)) << name << ": " << text.toStdString();
    }
    EXPECT_TRUE(reply.describe().contains(QStringLiteral("collect_token")));  // the keys of data stay
    // The name is replaced by its number of characters, and that number has to be in the text.
    EXPECT_TRUE(order.customer->describe().contains(QString::number(p::kCustomerName.size())));
}

// Runs real calls through repositories and data sources against a test tenant, with traces and log
// records captured. Success, refusal and unreadable answers are all covered, because error paths
// are where a body or a bad value is most easily quoted.
TEST(DeliverySecretsTest, NoTraceOrLogOfTheDriversCallsHoldsThem) {
    ManualClock clock;
    DriverTenant tenant(clock);
    DriverOrdersRepositoryImpl orders(std::make_shared<DriverOrdersDataSourceImpl>(tenant.client()), clock);
    DriverWalletRepositoryImpl wallet(std::make_shared<DriverWalletDataSourceImpl>(tenant.client()), clock);
    DeliveryRealtimeService realtime(clock);
    QObject context;
    QObject::connect(&realtime, &DeliveryRealtimeService::messagePublished, &context, [](const DeliveryRealtimeMessage&) {});

    // Capturing starts before the first call, so the traces of the requests, which carry the code,
    // are searched as well.
    LogCapture log;
    DevLog::enabled = true;
    StderrCapture capture;
    // Accepted, refused (echoing the code), and undecodable answers.
    await(orders.completeOrder({57, "cash", kOtp}));
    // The server's refusal repeats the code in its body, so the body must not end up in the error
    // or the log.
    tenant.answer(ApiRoutes::driver_order_complete(), 422,
                  p::text(QJsonObject{{"message", p::names("Wrong code", "رمز خاطئ")}, {"otp", kOtp}}));
    const auto refused = await(orders.completeOrder({57, "cash", kOtp}));
    // The status is 200 but the message is a plain text where an object of names is needed, so the
    // decode fails on a value that is itself the code.
    tenant.answer(ApiRoutes::driver_order_complete(), 200,
                  p::text(QJsonObject{{"message", kOtp}, {"status", p::kCustomerName}}));
    const auto undecodable = await(orders.completeOrder({57, "cash", kOtp}));
    await(wallet.driverWalletTransfer(kToken));
    // This body is not JSON at all and contains the token, so a parse error that quoted its input
    // would reveal it.
    tenant.answer(ApiRoutes::driver_wallet_collect(), 200, "not json " + kToken.toUtf8());
    const auto badTransfer = await(wallet.driverWalletTransfer(kToken));
    realtime.ingestOrder({{"data", QString::fromUtf8(p::text({{"type", "updated"}, {"order", p::order(57)}}))}});
    QJsonObject broken = p::order(58);
    // The name stands where a number belongs, so the error may name the id key but not quote the
    // value it found.
    broken["id"] = p::kCustomerName;
    realtime.ingestOrder({{"data", QString::fromUtf8(p::text({{"order", broken}}))}});
    const QString traced = capture.finish();
    DevLog::enabled = false;

    // Collects whatever a log could show: the trace, each record's message and error, and the text
    // of the failures returned.
    QStringList texts{traced};
    for (const LogMessage& record : log.records) texts << record.message << record.error.value_or(QString());
    for (const auto* result : {&refused, &undecodable}) {
        // The error may only be read from a result without a value, and a call that succeeded
        // would mean its error path was never tried.
        ASSERT_FALSE(result->has_value());
        texts << result->error().describe();
    }
    ASSERT_FALSE(badTransfer.has_value());
    texts << badTransfer.error().describe();
    // Searches each text for each secret, since a value may leak in a place other than the call it
    // was sent with.
    for (const QString& text : texts)
        for (const QString& secret : secrets()) EXPECT_FALSE(text.contains(secret)) << text.toStdString();
}

}  // namespace
