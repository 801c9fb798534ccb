/*
 * Runs the driver orders repository with its real data source against a loopback HTTP server and
 * checks both ends of a call: the request that arrives and the Result that comes back. A test
 * usually sets an answer on the tenant, awaits a repository call, then reads the last request, the
 * decoded order or the failure. Failures are checked for their English and Arabic texts, icon and
 * status, and for what the log and the description may reveal. The last test pushes the active
 * orders past the size at which decoding moves to a worker.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "core/env/env.h"
#include "core/networking/rest_exceptions.h"
#include "features/orders_delivery/data/datasources/driver_orders_data_source.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/repositories/driver_orders_repository_impl.h"
#include "support/await.h"
#include "support/driver_payloads.h"
#include "support/driver_tenant.h"
#include "support/log_capture.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;
using test_support::await;

class DriverOrdersDataTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: clock, tenant, remote, repository.
    // Each one is built from those before it, so the declarations below must keep that order.
    DriverOrdersDataTest()
        : remote(std::make_shared<DriverOrdersDataSourceImpl>(tenant.client())), repository(remote, clock) {}

    // The scan route stands for the actions here: the tests that use this helper vary just the
    // reply's data, and the decoding of that data is what they look at.
    Result<OrderActionResult> actionWithData(const QJsonValue& data) {
        tenant.answer(ApiRoutes::driver_order_scan(), 200, p::text(p::actionReply(data)));
        return await(repository.scanOrder(QStringLiteral("ORD-57")));
    }

    // A PNG photo on disk.
    QString photo() {
        const QString path = dir.filePath(QStringLiteral("pod.png"));
        // The image is really encoded as PNG, because the upload reads the content and the test
        // looks for the PNG signature in the request.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(path, "PNG");
        return path;
    }

    // A fixed time keeps results that depend on the clock the same on every run. The large-list
    // test also passes this clock to its expected entity, so both sides are computed for the same
    // moment.
    ManualClock clock{QDateTime(QDate(2026, 1, 6), QTime(12, 0), Qt::UTC)};
    DriverTenant tenant{clock};
    std::shared_ptr<DriverOrdersDataSourceImpl> remote;
    DriverOrdersRepositoryImpl repository;
    // The directory is deleted with the fixture, so paths from photo() hold for one test only.
    QTemporaryDir dir;
};

// Success alone would not show that an action reached the right route, so each row pairs a call
// with the exact route and body the server must have received.
TEST_F(DriverOrdersDataTest, EachActionPostsItsBodyToItsRoute) {
    struct Case {
        const char* name;
        // Kept as a function so that the call starts inside the loop. If the table made the calls
        // itself, the last request could not be matched to its row.
        std::function<QCoro::Task<Result<OrderActionResult>>()> call;
        QString route;
        QJsonObject body;
    };
    // The JSON type of an id is part of the check: assign and issue send the text "57", while on
    // the way and complete send the number 57. QJsonObject treats the two as different values.
    const Case cases[] = {
        {"scan", [&] { return repository.scanOrder("ORD-57"); }, ApiRoutes::driver_order_scan(), {{"order", "ORD-57"}}},
        {"sub scan", [&] { return repository.subOrderScan("SUB-9"); }, ApiRoutes::driver_sub_pickup(), {{"subOrder", "SUB-9"}}},
        {"assign", [&] { return repository.assignSubOrder(57); }, ApiRoutes::driver_sub_order_assign(), {{"sub_order_id", "57"}}},
        {"on the way", [&] { return repository.setOnTheWay(57); }, ApiRoutes::driver_order_set_on_the_way(), {{"order_id", 57}}},
        {"complete", [&] { return repository.completeOrder({57, "cash", "4821"}); }, ApiRoutes::driver_order_complete(),
         {{"order_id", 57}, {"customer_payment_method", "cash"}, {"otp", "4821"}}},
        {"issue", [&] { return repository.deliveryIssue({"57", "Customer absent"}); }, ApiRoutes::driver_order_issue(),
         {{"order_id", "57"}, {"issue", "Customer absent"}}},
    };
    for (const Case& c : cases) {
        const Result<OrderActionResult> result = await(c.call());
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(result->resp.messageText(false), QStringLiteral("Done")) << c.name;
        const LoopbackHttpServer::Request request = tenant.lastRequest();
        EXPECT_EQ(request.method, QStringLiteral("POST")) << c.name;
        EXPECT_EQ(request.path, u'/' + c.route) << c.name;
        // The tenant and location are added to every action's body, so the rows leave them out.
        // The scan row's {"order":"ORD-57"} is therefore expected as
        // {"order":"ORD-57","tenant":"acme","location_id":7}.
        QJsonObject expected = c.body;
        expected["tenant"] = "acme";
        expected["location_id"] = 7;
        EXPECT_EQ(tenant.lastBody(), expected) << c.name;
    }
    // The completion's keys go out in their order.
    ASSERT_TRUE(await(repository.completeOrder({57, "cash", "4821"})).has_value());
    // Comparing QJsonObjects cannot show the order of keys, since Qt keeps them sorted, so the raw
    // text is checked. The prefix stops after the otp and leaves the place of the tenant and
    // location open.
    EXPECT_TRUE(tenant.lastBodyText().startsWith(R"({"order_id":57,"customer_payment_method":"cash","otp":"4821")"));

    // Resending the code returns a plain DriverActionResponse instead of an OrderActionResult, so
    // it does not fit the table above.
    const Result<DriverActionResponse> resent = await(repository.resendCustomerOTP(57));
    ASSERT_TRUE(resent.has_value());
    EXPECT_EQ(tenant.lastBody(), (QJsonObject{{"order_id", 57}, {"tenant", "acme"}, {"location_id", 7}}));
    EXPECT_EQ(tenant.lastRequest().path, u'/' + ApiRoutes::driver_order_resend_otp());
}

TEST_F(DriverOrdersDataTest, TheProofPhotoStreamsAsATypedFilePart) {
    ASSERT_TRUE(await(repository.uploadSubPOD({57, photo()})).has_value());
    const QByteArray form = tenant.lastBodyText();
    EXPECT_EQ(tenant.lastRequest().path, u'/' + ApiRoutes::driver_sub_upload_pod());
    // In a multipart form an empty line ends a part's headers, so this matches the value 57
    // itself. The failure text is cut to 400 bytes because the rest of the body holds binary image
    // data.
    EXPECT_TRUE(form.contains("name=\"sub_order_id\"\r\n\r\n57\r\n")) << form.left(400).constData();
    EXPECT_TRUE(form.contains("name=\"file\"; filename=\"pod.png\""));
    EXPECT_TRUE(form.contains("image/png"));
    EXPECT_TRUE(form.contains("name=\"tenant\""));
    EXPECT_TRUE(form.contains("name=\"location_id\""));
    // These are the first four bytes of a PNG file, which shows that the photo's content was sent
    // and not just its name. The hex escape ends before P, as P is no hex digit.
    EXPECT_TRUE(form.contains("\x89PNG"));

    // A null path means there is no photo: the request still goes out with the order's id, but
    // without a file part. That differs from a path that cannot be read, which stops the upload.
    ASSERT_TRUE(await(repository.uploadSubPOD({57, QString()})).has_value());
    EXPECT_TRUE(tenant.lastBodyText().contains("name=\"sub_order_id\""));
    EXPECT_FALSE(tenant.lastBodyText().contains("name=\"file\""));
}

// Three paths fail alike: a file that does not exist, a text file named .png, and a directory. The
// second shows that the content decides, not the extension.
TEST_F(DriverOrdersDataTest, APhotoThatCannotBeSentFailsBeforeSending) {
    QFile text(dir.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image at all");
    // Closing flushes the text to disk, so the upload finds the bytes and not an empty file.
    text.close();
    // Starts the count at zero, so the check after the loop covers these three uploads alone.
    tenant.server().clearRequests();
    for (const QString& path : {dir.filePath(QStringLiteral("gone.jpg")), text.fileName(), dir.path()}) {
        const Result<OrderActionResult> result = await(repository.uploadSubPOD({57, path}));
        ASSERT_FALSE(result.has_value()) << path.toStdString();
        EXPECT_EQ(result.error().en, QStringLiteral("The photo could not be read."));
        EXPECT_EQ(result.error().ar, QStringLiteral("تعذّرت قراءة الصورة."));
        EXPECT_EQ(result.error().icon, FailureIcons::error);
    }
    EXPECT_EQ(tenant.server().requestCount(), 0);
}

TEST_F(DriverOrdersDataTest, TheActionReplyCarriesTheOrderItReturned) {
    const QJsonObject order = p::order(57);
    const QJsonObject sub = p::subOrder(9);
    QJsonObject subWithType = sub;
    subWithType["order_type"] = "sub";

    // With both keys present, "order" wins over "sub_order". std::get throws if the variant holds
    // the other type, so reading the id also checks which kind was decoded.
    auto both = actionWithData(QJsonObject{{"order", order}, {"sub_order", sub}});
    ASSERT_TRUE(both.has_value());
    ASSERT_TRUE(both->updatedOrder.has_value());
    EXPECT_EQ(std::get<Order>(*both->updatedOrder).id, 57);

    auto onlySub = actionWithData(QJsonObject{{"sub_order", sub}});
    EXPECT_EQ(std::get<SubOrder>(*onlySub->updatedOrder).id, 9);

    // Here the data is the order itself, with no wrapping key, and its "order_type" tells which
    // model to read: "sub" gives a SubOrder.
    auto typed = actionWithData(subWithType);
    EXPECT_EQ(std::get<SubOrder>(*typed->updatedOrder).id, 9);
    auto typedOrder = actionWithData(order);
    EXPECT_EQ(std::get<Order>(*typedOrder->updatedOrder).id, 57);

    // "order" that is no object falls through to the later checks.
    QJsonObject fallThrough = subWithType;
    fallThrough["order"] = QJsonArray{1};
    EXPECT_EQ(std::get<SubOrder>(*actionWithData(fallThrough)->updatedOrder).id, 9);

    // Data that is undefined, null or an object without an order is no error: the action succeeded
    // and there is just a message to show. Comparing with messageOnly also proves that no order
    // was attached.
    for (const QJsonValue& data : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null), QJsonValue(QJsonObject{{"count", 3}})}) {
        auto plain = actionWithData(data);
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(*plain, OrderActionResult::messageOnly(plain->resp));
    }
}

// The HTTP call succeeds in each case and only the reading fails, so the failure must carry the
// generic text together with the status the server really sent, 200 or 201.
TEST_F(DriverOrdersDataTest, AnAnswerThatCannotBeReadIsTheServerErrorKeepingItsStatus) {
    const QByteArray otp = "4821";
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QByteArray contentType;
    };
    QJsonObject badOrder = p::order(57);
    // The reply around the order stays valid, so the failure can come only from decoding the order
    // inside it.
    badOrder.remove("customer");
    const Case cases[] = {
        {"carried order does not decode", 200, p::text(p::actionReply(QJsonObject{{"order", badOrder}})), "application/json"},
        {"no status", 201, R"({"message":{"en":"Done"}})", "application/json"},
        {"not an object", 200, "OK", "text/plain"},
        {"a list", 200, "[1,2]", "application/json"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the count of one error record below does not
        // include earlier cases.
        LogCapture log;
        LoopbackHttpServer::Response response;
        response.status = c.status;
        response.body = c.body;
        response.contentType = c.contentType;
        // The response is built by hand because its content type is part of the case: "OK" arrives
        // as text/plain, the others as JSON.
        tenant.server().on("POST", u'/' + ApiRoutes::driver_order_complete(), response);
        const Result<OrderActionResult> result = await(repository.completeOrder({57, "cash", QString::fromLatin1(otp)}));
        ASSERT_FALSE(result.has_value()) << c.name;
        const Failure& failure = result.error();
        EXPECT_EQ(failure.en, QStringLiteral("Something Went Wrong!")) << c.name;
        EXPECT_EQ(failure.ar, QStringLiteral("حدث خطأ ما !!")) << c.name;
        EXPECT_EQ(failure.icon, FailureIcons::error) << c.name;
        EXPECT_EQ(failure.statusCode, c.status) << c.name;
        // The cast gives null for any other exception type, so this pins the cause that was kept
        // as well as the text shown.
        EXPECT_NE(dynamic_cast<const WrongResponseTypeException*>(failure.exception.get()), nullptr) << c.name;
        EXPECT_EQ(log.messages(LoggerLevel::error).size(), 1) << c.name;
        // Records of every level are searched, in the message and in the attached error, because a
        // decoding error could quote the body or the request.
        for (const LogMessage& record : log.records) {
            const QString text = record.message + record.error.value_or(QString());
            for (const QString& secret : {QString::fromLatin1(otp), p::kCustomerName, p::kCustomerPhone})
                EXPECT_FALSE(text.contains(secret)) << c.name << ": " << text.toStdString();
        }
    }
    // The active orders: a malformed list fails the same way.
    QJsonObject bad = p::order(1);
    // "bundle" is not a known order type, so the list does not decode although the answer is a
    // 200.
    bad["order_type"] = "bundle";
    tenant.setActiveOrders(p::activeOrders({bad}));
    const auto list = await(repository.activeOrders());
    ASSERT_FALSE(list.has_value());
    EXPECT_EQ(list.error().statusCode, 200);
}

// A refusal with a readable message keeps the server's own words, while a gateway error with an
// HTML body is shown with the network icon.
TEST_F(DriverOrdersDataTest, RestFailuresKeepTheirTextsAndIcons) {
    tenant.answer(ApiRoutes::driver_order_complete(), 422,
                  R"({"message":{"en":"Wrong code","ar":"رمز خاطئ"},"otp":"4821"})");
    const auto refused = await(repository.completeOrder({57, "cash", "4821"}));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().en, QStringLiteral("Wrong code"));
    EXPECT_EQ(refused.error().icon, FailureIcons::error);
    // The server echoed the code in its reply, and the failure's description must still leave it
    // out.
    EXPECT_FALSE(refused.error().describe().contains("4821"));

    tenant.answer(ApiRoutes::driver_order_set_on_the_way(), 502, "<html>bad gateway</html>");
    const auto gateway = await(repository.setOnTheWay(57));
    ASSERT_FALSE(gateway.has_value());
    EXPECT_EQ(gateway.error().icon, FailureIcons::networkCheck);

    // No list was set in this test, so the one order comes from the answer the tenant starts with.
    // It also shows that the earlier failures do not affect later calls.
    const auto list = await(repository.activeOrders());
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->allOrdersWithAction.size(), 1);
    EXPECT_EQ(tenant.lastRequest().method, QStringLiteral("GET"));
    EXPECT_EQ(tenant.lastRequest().path, u'/' + ApiRoutes::driver_active_orders());
}

}  // namespace

namespace {

// A large answer is read from its text off the UI thread: the same lists as a small one gives, and a
// broken one the same failure with its status.
TEST_F(DriverOrdersDataTest, ALargeActiveOrdersAnswerIsReadFromItsText) {
    QJsonArray withAction;
    // Sixty orders of ten items each make the text long enough for the worker; the group added
    // next is the 61st entry.
    for (int i = 1; i <= 60; ++i) withAction.append(p::order(i, "on the way", "115.50", "Cash On Delivery", 10));
    withAction.append(p::group(500, {p::subOrder(9), p::subOrder(10)}));
    const QJsonObject reply = p::activeOrders(withAction, {p::order(99, "complete")});
    // Guards the test itself: below this size the reply would be decoded as a small one, and the
    // checks that follow would say nothing about the large path.
    ASSERT_GE(p::text(reply).size(), kWorkerDecodeBytes);
    tenant.setActiveOrders(reply);
    const auto list = await(repository.activeOrders());
    ASSERT_TRUE(list.has_value()) << list.error().describe().toStdString();
    // The expected lists come from the same JSON through the object mapper, so the two ways of
    // reading are compared with each other and not with copied values.
    const OrderResponseEntity expected = toEntity(OrderResponseMapper::fromMap(reply), clock);
    EXPECT_EQ(list->describe(), expected.describe());
    ASSERT_EQ(list->allOrdersWithAction.size(), 61);
    EXPECT_EQ(std::get<Order>(list->allOrdersWithAction[59]).items.size(), 10);
    EXPECT_EQ(std::get<SubGroup>(list->allOrdersWithAction[60]).subOrders.size(), 2);

    QJsonObject bad = p::order(100);
    bad["order_type"] = "bundle";
    // The bad order goes last, after 61 good entries, so a broken entry at the very end must still
    // fail the whole answer.
    withAction.append(bad);
    tenant.setActiveOrders(p::activeOrders(withAction));
    LogCapture log;
    const auto broken = await(repository.activeOrders());
    ASSERT_FALSE(broken.has_value());
    EXPECT_EQ(broken.error().statusCode, 200);
    EXPECT_EQ(broken.error().en, QStringLiteral("Something Went Wrong!"));
    ASSERT_EQ(log.messages(LoggerLevel::error).size(), 1);
    // The user sees the generic text, while the log names the value that could not be read.
    EXPECT_TRUE(log.records.back().error.value_or(QString()).contains(QStringLiteral("bundle")));
}

}  // namespace
