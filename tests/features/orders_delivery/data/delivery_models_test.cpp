/*
 * Checks how the driver endpoints' JSON becomes models, and how models become entities. Most cases
 * take a payload from driver_payloads, change a few keys, decode it with a mapper's fromMap and,
 * where entities matter, pass the model to toEntity with the fixture's clock. Decodes that must
 * fail go through failureOf, so a case can check which class or key the error names. Further cases
 * cover what holds between finished values: equality, hashing, printed text, shared ownership of
 * an order's parts, and writing a model to JSON that reads back equal.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <functional>

#include "core/helpers/clock.h"
#include "core/helpers/describe.h"
#include "core/helpers/json_read.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/driver_action_response_mapper.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/models/wallet_models.h"
#include "support/driver_payloads.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// The error of a decode that must fail ("" when it did not).
template <class Decode>
std::string failureOf(Decode decode) {
    // Catches JsonReadError alone, so an exception of another type escapes and fails the test.
    // When nothing is thrown the text is empty, a find in it gives npos, and the callers' "names
    // this key" checks fail too.
    try {
        decode();
    } catch (const JsonReadError& error) {
        return error.what();
    }
    return {};
}

class DeliveryModelsTest : public ::testing::Test {
protected:
    // No test here moves this clock, so a date filled in from it can be compared for equality with
    // a later clock.now().
    ManualClock clock{QDateTime(QDate(2026, 1, 6), QTime(12, 0), Qt::UTC)};
};

TEST_F(DeliveryModelsTest, ScalarsConvertToTheirFieldKinds) {
    struct Case {
        const char* name;
        QJsonValue id;
        QJsonValue total;
        std::optional<qint64> expectedId;  // none: the order fails
        QString expectedTotal;
    };
    const Case cases[] = {
        {"text id", "42", "10", 42, "10"},
        {"fraction rounds", 41.6, 12, 42, "12"},
        {"half away from zero", 41.5, 10.1, 42, "10.1"},
        {"null total", 7, QJsonValue::Null, 7, "0"},
        {"not a number", "4x", "1", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // Starts from a payload that decodes, so only the two replaced keys can cause a failure.
        QJsonObject json = p::order(1);
        json["id"] = c.id;
        json["total_price"] = c.total;
        if (!c.expectedId) {
            // The error must name both the model class and the JSON key, which is how a bad field
            // is found in a long reply.
            EXPECT_NE(failureOf([&] { OrderModelMapper::fromMap(json); }).find("OrderModel.id"), std::string::npos) << c.name;
            continue;
        }
        const Order order = toEntity(OrderModelMapper::fromMap(json), clock);
        EXPECT_EQ(order.id, *c.expectedId) << c.name;
        EXPECT_EQ(order.totalPrice, c.expectedTotal) << c.name;
    }
}

// An order treats a null items list and a missing one alike, as empty. A sub-order without the key
// fails to decode, and the error names SubOrderModel.items.
TEST_F(DeliveryModelsTest, ItemsPresenceDiffersBetweenOrdersAndSubOrders) {
    QJsonObject order = p::order(1);
    order["items"] = QJsonValue::Null;
    EXPECT_TRUE(toEntity(OrderModelMapper::fromMap(order), clock).items.isEmpty());
    order.remove("items");
    EXPECT_TRUE(OrderModelMapper::fromMap(order).items.isEmpty());
    QJsonObject sub = p::subOrder(9);
    sub.remove("items");
    EXPECT_NE(failureOf([&] { SubOrderModelMapper::fromMap(sub); }).find("SubOrderModel.items"), std::string::npos);

    QJsonObject item = p::items(1, 1)[0].toObject();
    item["sku"] = QJsonValue::Null;
    // A quantity is kept as text and is not rounded as an id is: 2.5 stays "2.5".
    item["quantity"] = 2.5;
    const auto entity = toEntity(ItemModelMapper::fromMap(item));
    // QString compares null and empty as equal, so this holds for either form of a sku that was
    // null.
    EXPECT_EQ(entity->sku, QString());
    EXPECT_EQ(entity->quantity, QStringLiteral("2.5"));
}

// One row with a bad type is enough to fail the decode, even though the row before it is good. The
// three cases are an unknown type, an empty one and no key at all.
TEST_F(DeliveryModelsTest, AnUnknownOrderTypeFailsTheWholeReply) {
    for (const QJsonValue& type : {QJsonValue(QStringLiteral("bundle")), QJsonValue(QStringLiteral("")), QJsonValue(QJsonValue::Undefined)}) {
        QJsonObject bad = p::order(2);
        // Undefined stands for a missing key, so the key is taken out instead of being given a
        // value.
        if (type.isUndefined()) bad.remove("order_type");
        else bad["order_type"] = type;
        const QJsonObject reply = p::activeOrders({p::order(1), bad});
        const std::string error = failureOf([&] { OrderResponseMapper::fromMap(reply); });
        EXPECT_NE(error.find("BaseOrderModel"), std::string::npos) << error;
        EXPECT_NE(error.find("order_type"), std::string::npos) << error;
        // Only the unknown type has text to quote; for the empty and the missing one the error is
        // checked for the class and the key alone.
        if (type.isString() && !type.toString().isEmpty()) {
            EXPECT_NE(error.find("bundle"), std::string::npos) << error;
        }
    }
    // A group needs its own reference even with no sub-orders.
    QJsonObject group = p::group(500, {});
    // An empty list of sub-orders is accepted, so the failure after the next step can come only
    // from the missing reference.
    EXPECT_EQ(std::get<SubGroupedModel>(BaseOrderModelMapper::fromMap(group)).orders.size(), 0);
    group.remove("reference_number");
    EXPECT_FALSE(failureOf([&] { BaseOrderModelMapper::fromMap(group); }).empty());
}

// toEntity puts allStatusEntry() before the statuses the reply brought, so one status in the
// payload gives two in the entity. Statistics are optional and leave no value here, while the
// wallet balance is required, as the last step shows.
TEST_F(DeliveryModelsTest, TheReplyBecomesEntitiesWithTheAllStatusFirst) {
    QJsonObject reply = p::activeOrders({p::order(1), p::group(500, {p::subOrder(9), p::subOrder(10)})}, {p::order(2, "complete")});
    const OrderResponseEntity entity = toEntity(OrderResponseMapper::fromMap(reply), clock);
    ASSERT_EQ(entity.allOrdersWithAction.size(), 2);
    // The alternative in the variant follows the row's kind: the second row was a group, so
    // std::get would throw if it had become an Order.
    EXPECT_EQ(std::get<SubGroup>(entity.allOrdersWithAction[1]).subOrders.size(), 2);
    EXPECT_FALSE(entity.statistics.has_value());
    EXPECT_EQ(entity.walletBalance.activeTotal, *Money::parse(u"0.3"));
    EXPECT_EQ(entity.walletBalance.inactiveTotal, *Money::parse(u"12.40"));
    ASSERT_EQ(entity.statuses.size(), 2);
    EXPECT_EQ(entity.statuses[0], allStatusEntry());

    reply["statuses"] = QJsonArray{allStatusEntry()};
    // Counts may be text or numbers: "3" under one key and 3 under another are both accepted, and
    // the entity holds the number 3.
    reply["statistics"] = QJsonObject{{"all_orders_with_action", QJsonObject{{"on the way", "3"}}},
                                      {"all_orders_without_action", QJsonObject{}},
                                      {"all_orders", QJsonObject{{"on the way", 3}}}};
    const OrderResponseEntity again = toEntity(OrderResponseMapper::fromMap(reply), clock);
    ASSERT_EQ(again.statuses.size(), 2);  // the server's own "all" entry stays after ours
    EXPECT_EQ(again.statistics->allOrdersWithAction, (StatusCounts{{"on the way", 3}}));

    // The reply decoded a moment ago with this key, so its removal alone makes the decode fail.
    reply.remove("wallet_balance");
    EXPECT_NE(failureOf([&] { OrderResponseMapper::fromMap(reply); }).find("wallet_balance"), std::string::npos);
}

// Checks on 600 rows that entities keep the order of the JSON rows, and that with several bad rows
// the error is that of the lowest index. Both must hold however the list is divided up for
// decoding.
TEST_F(DeliveryModelsTest, ALongReplyKeepsItsOrderAndFailsOnItsFirstBadRow) {
    QJsonArray rows;
    // Every fiftieth row is a group with a single sub-order, the others are plain orders. Both
    // kinds carry i + 1 as the id to look for: row 48 is order 49, and row 49 is group 10049
    // holding sub-order 50.
    for (int i = 0; i < 600; ++i) rows.append(i % 50 == 49 ? p::group(10000 + i, {p::subOrder(i + 1, 10000 + i)}) : p::order(i + 1));
    const OrderResponseEntity entity = toEntity(OrderResponseMapper::fromMap(p::activeOrders(rows)), clock);
    ASSERT_EQ(entity.allOrdersWithAction.size(), 600);
    for (int i = 0; i < 600; ++i) {
        const BaseOrder& row = entity.allOrdersWithAction[i];
        // A group is known by its only sub-order, so one formula checks both kinds of row.
        const qint64 id = std::holds_alternative<Order>(row) ? std::get<Order>(row).id
                                                              : std::get<SubGroup>(row).subOrders.front().id;
        // An assert rather than an expect: one misplaced row would shift those after it and repeat
        // the same failure hundreds of times.
        ASSERT_EQ(id, i + 1);
    }

    // Rows 430 and 120 are bad, in different slices of the list: the earlier one names the reply's error.
    QJsonObject late = rows[430].toObject();
    late["order_type"] = QStringLiteral("late");
    // toObject gave a copy, so the changed row has to be put back into the array. Neither 430 nor
    // 120 is a group row (430 % 50 is 30, 120 % 50 is 20), so both edits hit plain orders.
    rows[430] = late;
    QJsonObject early = rows[120].toObject();
    early["id"] = QStringLiteral("4x");
    rows[120] = early;
    const std::string error = failureOf([&] { OrderResponseMapper::fromMap(p::activeOrders(rows)); });
    EXPECT_NE(error.find("OrderModel.id"), std::string::npos) << error;
    // An unknown type is quoted in its error, so finding "late" would mean that row 430 was
    // reported instead of row 120.
    EXPECT_EQ(error.find("late"), std::string::npos) << error;
}

// Follows each date field through its odd inputs. An empty updated_at takes the clock's time and
// is flagged as not known, created_at passes through as the text it was, and a null
// delivery_period becomes a null pointer.
TEST_F(DeliveryModelsTest, DatesAreLocalAndAnUnknownTimeIsMarked) {
    QJsonObject json = p::order(1);
    json["updated_at"] = "";
    json["created_at"] = "05/01/2026 9:15";
    json["delivery_period"] = QJsonValue::Null;
    Order order = toEntity(OrderModelMapper::fromMap(json), clock);
    EXPECT_EQ(order.updatedAt, clock.now().toLocalTime());
    // The flag is the only way to tell a filled-in time from one the reply gave.
    EXPECT_FALSE(order.updatedAtKnown);
    EXPECT_EQ(order.createdAt, QStringLiteral("05/01/2026 9:15"));
    EXPECT_EQ(order.deliveryPeriod, nullptr);
    // The status note's time: the instant, in local time (22:30Z is 6 Jan 01:30 in Riyadh).
    ASSERT_TRUE(order.latestStatus->updatedAt.has_value());
    // QDateTime equality compares instants and ignores the time spec, so being local needs a check
    // of its own.
    EXPECT_EQ(order.latestStatus->updatedAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(order.latestStatus->updatedAt->toUTC(), QDateTime(QDate(2026, 1, 5), QTime(22, 30), Qt::UTC));

    // Three spellings of one second: with Z, with a space and an offset (12:30 at +03:00 is 09:30
    // UTC), and with a fraction. The comparison is in whole seconds because the fractions differ.
    for (const char* text : {"2026-01-05T09:30:00Z", "2026-01-05 12:30:00.123456+03:00", "2026-01-05T09:30:00.5Z"}) {
        const std::optional<QDateTime> parsed = parseDateOrNull(QString::fromLatin1(text));
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->toUTC().toSecsSinceEpoch(), QDateTime(QDate(2026, 1, 5), QTime(9, 30), Qt::UTC).toSecsSinceEpoch())
            << text;
    }
    // No zone: local time.
    EXPECT_EQ(*parseDateOrNull(QStringLiteral("2026-01-05 09:30:00")), QDateTime(QDate(2026, 1, 5), QTime(9, 30)));
    // Text that is no date gives an empty optional and does not throw, so a caller has to test the
    // result before reading it.
    EXPECT_FALSE(parseDateOrNull(QStringLiteral("yesterday")).has_value());

    QJsonObject noted = p::order(1);
    QJsonObject status = noted["latest_status"].toObject();
    status["updated_at"] = QJsonValue::Null;
    noted["latest_status"] = status;
    // A null time on the status note stays absent. The clock does not fill it in, unlike the
    // order's own updated_at above.
    EXPECT_FALSE(toEntity(OrderModelMapper::fromMap(noted), clock).latestStatus->updatedAt.has_value());

    QJsonObject period = p::order(1);
    // The period as a whole may be null, but one that is present needs its start.
    period["delivery_period"] = QJsonObject{{"display", "x"}, {"end", "2026-01-05T12:00:00Z"}};
    EXPECT_NE(failureOf([&] { OrderModelMapper::fromMap(period); }).find("start"), std::string::npos);
}

// Models compare by content, so two decodes of equal JSON are equal. Entities do not: two made
// from the very same model are unequal, so code that looks for changes has to compare models or
// ids.
TEST_F(DeliveryModelsTest, TwoDecodesDifferAndModelsCompareByValue) {
    const OrderModel first = OrderModelMapper::fromMap(p::order(1));
    EXPECT_EQ(first, OrderModelMapper::fromMap(p::order(1)));
    EXPECT_NE(toEntity(first, clock), toEntity(first, clock));
    OrderModel changed = first;
    // Edits one item inside the copy. The two come out unequal only if the copy has its own items
    // and equality looks into them.
    changed.items[0].quantity = QStringLiteral("3");
    EXPECT_NE(first, changed);
}

// Equal values hash equal (also under another seed); a value one field apart is unequal and
// hashes apart.
struct ValueCase {
    const char* name;
    // Hides the model's type, so cases for different classes fit in one vector.
    std::function<void()> check;
};

// Takes a value, an equal one made separately and one that differs in a single place. A hash may
// collide for unequal values, but for a pair one field apart equal hashes would most likely mean
// that qHash skips the field.
template <class Model>
ValueCase valueCase(const char* name, Model value, Model same, Model other) {
    // Captures by copy, because the arguments are gone by the time the check runs.
    return {name, [=] {
                EXPECT_EQ(value, same);
                EXPECT_EQ(qHash(value), qHash(same));
                EXPECT_EQ(qHash(value, 7), qHash(same, 7));
                EXPECT_NE(value, other);
                EXPECT_NE(qHash(value), qHash(other));
            }};
}

// Goes through JSON text and back before decoding, so two results share no storage and have to be
// compared by content.
template <class Mapper>
auto decoded(const QJsonObject& json) {
    return Mapper::fromMap(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object());  // a second decode
}

// Gives the order a new quantity in its first item and leaves the caller's object alone. Qt's JSON
// types hand out copies, so the item, then the list, must be written back one level at a time. The
// order needs at least one item.
QJsonObject withFirstQuantity(QJsonObject order, const QJsonValue& quantity) {
    QJsonArray items = order["items"].toArray();
    QJsonObject first = items[0].toObject();
    first["quantity"] = quantity;
    items[0] = first;
    order["items"] = items;
    return order;
}

// Builds the JSON variants first, then lists them as triples of value, equal and different. The
// pairs sit on the edges of equality: null against 0, 1 against 1.0, a number against its text,
// and one change several levels deep.
TEST_F(DeliveryModelsTest, ModelsHashConsistentlyWithTheirEquality) {
    QJsonObject ranked = p::point(3);
    // The names object carries an extra key with a number, so the comparison must cover whatever
    // JSON it holds and not just the languages.
    ranked["name"] = QJsonObject{{"en", "Store"}, {"rank", 1}};
    QJsonObject rankedAsReal = ranked;
    rankedAsReal["name"] = QJsonObject{{"en", "Store"}, {"rank", 1.0}};  // equal JSON numbers
    QJsonObject reranked = ranked;
    reranked["name"] = QJsonObject{{"en", "Store"}, {"rank", 2}};
    QJsonObject noLatitude = p::point(3)["address"].toObject();
    // An unknown latitude and a latitude of 0 are different places, so null must not turn into 0
    // in equality or hash.
    noLatitude["latitude"] = QJsonValue::Null;
    QJsonObject atZero = noLatitude;
    atZero["latitude"] = 0;
    QJsonObject status = p::order(42)["latest_status"].toObject();
    QJsonObject byUser = status;
    // In the same way, a user id of 0 is not the same as having no user.
    byUser["user_id"] = 0;
    const QJsonObject counts{{"all_orders_with_action", QJsonObject{{"pending", 2}}},
                             {"all_orders_without_action", QJsonObject{}},
                             {"all_orders", QJsonObject{{"complete", 1}, {"pending", 2}}}};
    QJsonObject recounted = counts;
    recounted["all_orders"] = QJsonObject{{"complete", 2}, {"pending", 2}};
    QJsonObject minusZero = p::activeOrders({})["wallet_balance"].toObject();
    // -0.0 and 0.0 compare equal as doubles although their bits differ, so the hash has to agree.
    // The payload's own balance serves as the equal partner.
    minusZero["active_collected"] = -0.0;
    QJsonObject collected = minusZero;
    collected["active_collected"] = 0.01;
    QJsonObject row = p::transaction(1);
    QJsonObject rowForOrder = row;
    rowForOrder["order_id"] = "";
    const QJsonObject page = p::walletPage({p::transaction(1), p::transaction(2)});
    QJsonObject pageInText = page;
    pageInText["cash"] = "100.1";  // a text is not the number it holds
    const QJsonObject reply = p::actionReply(QJsonObject{{"order_id", 57}});
    // 57 and 57.0 are one number in JSON, so the free-form data of the two replies must be equal
    // and hash alike.
    const QJsonObject replyReal = p::actionReply(QJsonObject{{"order_id", 57.0}});
    const QJsonObject otherReply = p::actionReply(QJsonObject{{"order_id", 57}}, "fail");
    const QJsonObject group = p::group(500, {p::subOrder(11), p::subOrder(12)});
    // Differs from group only in the first item of its second sub-order. Put into a whole reply
    // below, this change must still reach the reply's equality and hash through list, group,
    // sub-order and item.
    const QJsonObject regrouped = p::group(500, {p::subOrder(11), withFirstQuantity(p::subOrder(12), "3")});
    const QJsonObject active = p::activeOrders({p::order(57), group}, {p::order(58)});
    const QJsonObject reactive = p::activeOrders({p::order(57), regrouped}, {p::order(58)});

    QJsonObject item3 = p::items(1, 1)[0].toObject();
    item3["quantity"] = "3";

    // The order of arguments matters: value, then the one that must equal it, then the one that
    // must not. The unequal partner of "list element" is a group, so there the kind of row differs
    // as well.
    const std::vector<ValueCase> cases = {
        valueCase("item", decoded<ItemModelMapper>(p::items(1, 1)[0].toObject()),
                  decoded<ItemModelMapper>(p::items(1, 1)[0].toObject()),
                  decoded<ItemModelMapper>(item3)),
        valueCase("order, one item's quantity", decoded<OrderModelMapper>(p::order(42)), decoded<OrderModelMapper>(p::order(42)),
                  decoded<OrderModelMapper>(withFirstQuantity(p::order(42), "3"))),
        valueCase("sub-order, one item's quantity", decoded<SubOrderModelMapper>(p::subOrder(11)),
                  decoded<SubOrderModelMapper>(p::subOrder(11)), decoded<SubOrderModelMapper>(withFirstQuantity(p::subOrder(11), 3))),
        valueCase("group, one sub-order's item", decoded<SubGroupedModelMapper>(group), decoded<SubGroupedModelMapper>(group),
                  decoded<SubGroupedModelMapper>(regrouped)),
        valueCase("list element, order or group", decoded<BaseOrderModelMapper>(p::order(42)),
                  decoded<BaseOrderModelMapper>(p::order(42)), decoded<BaseOrderModelMapper>(group)),
        valueCase("location, JSON names", decoded<ShippingLocationModelMapper>(ranked),
                  decoded<ShippingLocationModelMapper>(rankedAsReal), decoded<ShippingLocationModelMapper>(reranked)),
        valueCase("address, null against 0", decoded<AddressModelMapper>(noLatitude), decoded<AddressModelMapper>(noLatitude),
                  decoded<AddressModelMapper>(atZero)),
        valueCase("latest status, no user against 0", decoded<DetailsModelMapper>(status), decoded<DetailsModelMapper>(status),
                  decoded<DetailsModelMapper>(byUser)),
        valueCase("statistics, one count", decoded<StatisticsModelMapper>(counts), decoded<StatisticsModelMapper>(counts),
                  decoded<StatisticsModelMapper>(recounted)),
        valueCase("wallet balance, -0 is 0", decoded<WalletBalanceModelMapper>(minusZero),
                  decoded<WalletBalanceModelMapper>(p::activeOrders({})["wallet_balance"].toObject()),
                  decoded<WalletBalanceModelMapper>(collected)),
        valueCase("active-orders reply, deep in a group", decoded<OrderResponseMapper>(active), decoded<OrderResponseMapper>(active),
                  decoded<OrderResponseMapper>(reactive)),
        valueCase("transaction, no order against empty", decoded<TransactionsModelMapper>(row),
                  decoded<TransactionsModelMapper>(row), decoded<TransactionsModelMapper>(rowForOrder)),
        valueCase("wallet page, cash as text", decoded<WalletResponseMapper>(page), decoded<WalletResponseMapper>(page),
                  decoded<WalletResponseMapper>(pageInText)),
        valueCase("action reply, JSON data", decoded<DriverActionResponseMapper>(reply),
                  decoded<DriverActionResponseMapper>(replyReal), decoded<DriverActionResponseMapper>(otherReply)),
    };
    for (const ValueCase& c : cases) {
        // A failure is reported at a line inside valueCase, which is the same for all cases; the
        // trace adds which one it was.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// Compares the printed text exactly for small models and in pieces for a whole order. Null fields
// print as null, nested models print in full, but a customer shows only the lengths of name and
// phone, and an action reply only the keys of its data.
TEST_F(DeliveryModelsTest, ModelsPrintTheirClassAndEveryField) {
    QJsonObject bare = p::items(100, 1)[0].toObject();
    bare["sku"] = QJsonValue::Null;
    const QJsonObject counts{{"all_orders_with_action", QJsonObject{{"pending", 2}}},
                             {"all_orders_without_action", QJsonObject{}},
                             {"all_orders", QJsonObject{{"complete", 1}, {"pending", 2}}}};
    // The keys are given as order, then collect_token, yet the expected text lists collect_token
    // first, because QJsonObject keeps its keys sorted.
    const QJsonObject data{{"order", p::order(57)}, {"collect_token", "t"}};
    const std::vector<std::pair<QString, QString>> cases = {
        {ItemModelMapper::fromMap(p::items(100, 1)[0].toObject()).describe(),
         "ItemModel(id: 100, name: Item 100, sku: SKU-100, quantity: 2)"},
        {ItemModelMapper::fromMap(bare).describe(), "ItemModel(id: 100, name: Item 100, sku: null, quantity: 2)"},
        {AddressModelMapper::fromMap(p::point(3)["address"].toObject()).describe(),
         "AddressModel(latitude: 24.7, longitude: 46.6, city: LocalizedNamesModel(arabicName: الرياض, englishName: Riyadh), "
         "district: LocalizedNamesModel(arabicName: العليا, englishName: Olaya))"},
        {StatisticsModelMapper::fromMap(counts).describe(),
         "StatisticsModel(allOrdersWithAction: {pending: 2}, allOrdersWithoutAction: {}, allOrders: {complete: 1, pending: 2})"},
        {CustomerModelMapper::fromMap(p::order(57)["customer"].toObject()).describe(),
         "CustomerModel(name: 14 chars, phoneNumber: 13 chars)"},
        {SubGroupedModelMapper::fromMap(p::group(500, {})).describe(), "SubGroupedModel(referenceNumber: ORD-500, orders: [])"},
        {DriverActionResponseMapper::fromMap(p::actionReply(data)).describe(),
         "DriverActionResponse(message: {ar: تم, en: Done}, status: success, data: [collect_token, order], httpStatus: null)"},
        {WalletPaginationModelMapper::fromMap(p::walletPage({})["pagination"].toObject()).describe(),
         "WalletPaginationModel(total: 25, perPage: 20, currentPage: 1, nextPageUrl: null, prevPageUrl: null, from: 1, to: 20)"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);

    const QString order = OrderModelMapper::fromMap(p::order(42)).describe();
    EXPECT_TRUE(order.startsWith("OrderModel(referenceNumber: ORD-42, id: 42, localizedStatus: {ar: في الطريق, en: on the way}, "))
        << order.toStdString();
    // An empty reason prints as nothing after its colon, while a missing user prints null, so the
    // two can be told apart in a log.
    for (const char* part : {"customerPaymentMethod: null", "shipping: ShippingModel(pickupLocation: ShippingLocationModel(id: 3, ",
                             "customer: CustomerModel(name: 14 chars, phoneNumber: 13 chars)",
                             "latestStatus: DetailsModel(id: 420, name: on the way, changedBy: system, reason: , userId: null",
                             "items: [ItemModel(id: 4200, name: Item 4200, sku: SKU-4200, quantity: 2), ItemModel(id: 4201, "})
        EXPECT_TRUE(order.contains(QString::fromUtf8(part))) << part;
    // The items come last, so this ending also shows that the text was not cut short.
    EXPECT_TRUE(order.endsWith("quantity: 2)])"));
}

// Keeps single parts of an order beyond the order's life. A strong pointer keeps its part
// readable, and weak pointers show what else is still alive: an item holds on to the order's
// customer, the city does not.
TEST_F(DeliveryModelsTest, APartOutlivesItsOrderAloneAndIsFreedWithTheLastHolder) {
    std::shared_ptr<const LocalizedNames> city;
    std::shared_ptr<const Item> item;
    std::weak_ptr<const Customer> customer;
    std::weak_ptr<const Item> subItem;
    {
        // Three items are asked for here. Item ids start at a hundred times the order's id, so
        // items[2] of order 7 is item 702.
        const Order order = toEntity(OrderModelMapper::fromMap(p::order(7, "on the way", "1", kCashOnDelivery, 3)), clock);
        const SubOrder sub = toEntity(SubOrderModelMapper::fromMap(p::subOrder(9)), clock);
        // Each part is a part of its own.
        EXPECT_NE(order.shipping->pickupLocation, order.shipping->dropoffLocation);
        EXPECT_NE(order.shipping->pickupLocation->address->city, order.shipping->pickupLocation->address->district);
        EXPECT_NE(order.items[0], order.items[1]);
        EXPECT_NE(order.shipping, sub.shipping);
        // city and item are strong holders, while customer and subItem only watch.
        city = order.shipping->dropoffLocation->address->city;
        item = order.items[2];
        customer = order.customer;
        subItem = sub.items[1];
        // Alive here, so its expiry after the block is due to the sub-order's end and not to a
        // pointer that was empty from the start.
        EXPECT_FALSE(subItem.expired());
    }
    // The order is gone: what was kept still reads, the rest of it (and all of the sub-order) is freed.
    EXPECT_EQ(city->englishName, QStringLiteral("Riyadh"));
    EXPECT_EQ(item->id, 702);
    EXPECT_EQ(item->sku, QStringLiteral("SKU-702"));
    EXPECT_TRUE(subItem.expired());
    EXPECT_FALSE(customer.expired());  // the item keeps the order's parts
    // The item was the last holder of the customer. City is still held at this point, which shows
    // that it does not keep the customer alive.
    item.reset();
    EXPECT_TRUE(customer.expired());
    // Watches the city through its last strong pointer, so a hidden second holder would show up as
    // a leak.
    const std::weak_ptr<const LocalizedNames> lastPart = city;
    city.reset();
    EXPECT_TRUE(lastPart.expired());
}

// Writes models to JSON and reads them back equal. The order of keys is checked in the bytes,
// since a QJsonObject sorts its keys and would lose it.
TEST_F(DeliveryModelsTest, ModelsWriteTheirKeysInOrderAndReadBack) {
    const OrderModel order = OrderModelMapper::fromMap(p::order(1));
    const QByteArray text = OrderModelMapper::toJson(order).toJson();
    EXPECT_TRUE(text.startsWith(R"({"reference_number":"ORD-1","id":1,)")) << text.constData();
    EXPECT_FALSE(text.contains("customer_payment_method"));  // null fields stay out
    // The keys that were left out read back as null, so dropping them loses nothing.
    EXPECT_EQ(OrderModelMapper::fromMap(QJsonDocument::fromJson(text).object()), order);

    const OrderResponse reply = OrderResponseMapper::fromMap(p::activeOrders({p::group(500, {p::subOrder(9)})}));
    const QJsonObject written = QJsonDocument::fromJson(OrderResponseMapper::toJson(reply).toJson()).object();
    // Here a missing value is written as null and its key kept, unlike the null fields of an
    // order, which are dropped.
    EXPECT_TRUE(written.contains("statistics"));
    EXPECT_TRUE(written["statistics"].isNull());
    // The row must carry its order_type, because decoding a list element without one fails.
    EXPECT_EQ(written["all_orders_with_action"][0]["order_type"], QJsonValue("sub"));
    EXPECT_EQ(OrderResponseMapper::fromMap(written), reply);
}

// Covers the two smaller replies. An action reply without data, or with null data, gives an empty
// object, and its message must be an object of names. A wallet row may lack its date and its
// order, but the page's total is required.
TEST_F(DeliveryModelsTest, ActionRepliesAndWalletPages) {
    const DriverActionResponse plain = DriverActionResponseMapper::fromMap(p::actionReply());
    EXPECT_TRUE(plain.data.isEmpty());
    EXPECT_EQ(DriverActionResponseMapper::fromMap(p::actionReply(QJsonValue::Null)).data, QJsonObject());
    // The hook adds the data key when the reply has none, so the decode that follows finds one.
    EXPECT_TRUE(DriverActionResponseMapper::dataHook(QJsonObject{}).contains("data"));
    QJsonObject textMessage = p::actionReply();
    textMessage["message"] = "Done";
    EXPECT_NE(failureOf([&] { DriverActionResponseMapper::fromMap(textMessage); }).find("message"), std::string::npos);

    QJsonObject page = p::walletPage({p::transaction(1)}, "https://acme.example/api/driver-wallet?page=2", "100.10");
    QJsonObject row = p::transaction(2);
    // The second row has neither a date nor an order: the date becomes the clock's time and
    // orderId stays without a value.
    row["date"] = "";
    row.remove("order_id");
    page["transactions"] = QJsonArray{p::transaction(1), row};
    const Wallet wallet = toEntity(WalletResponseMapper::fromMap(page), clock);
    EXPECT_EQ(wallet.cash, *Money::parse(u"100.10"));
    EXPECT_EQ(wallet.credit, *Money::parse(u"50"));
    // This page was built with the address of a next page.
    EXPECT_TRUE(wallet.transactions.meta.hasMore);
    EXPECT_EQ(wallet.transactions.items[1].date, clock.now().toLocalTime());
    EXPECT_FALSE(wallet.transactions.items[1].orderId.has_value());
    EXPECT_EQ(wallet.transactions.items[0].date.timeSpec(), Qt::LocalTime);

    QJsonObject pagination = page["pagination"].toObject();
    // page has decoded once already, so the null total is the one thing that can break it now.
    pagination["total"] = QJsonValue::Null;
    page["pagination"] = pagination;
    EXPECT_NE(failureOf([&] { WalletResponseMapper::fromMap(page); }).find("total"), std::string::npos);
}

// per_page follows the same number rules as an id: text is accepted and halves go away from zero,
// so 19.5 gives 20 and -2.5 gives -3, while 20.4 drops to 20. Partial numbers, null and lists fail
// with the class and key named.
TEST_F(DeliveryModelsTest, TheWalletPageBlockReadsItsNumbersAsTheOtherModels) {
    struct Case {
        QJsonValue perPage;
        qint64 expected;  // -1: the reply fails naming the key
    };
    const Case cases[] = {{20, 20}, {"20", 20}, {19.5, 20}, {20.4, 20}, {-2.5, -3}, {"2x", -1}, {QJsonValue::Null, -1},
                          {QJsonArray{20}, -1}};
    for (const Case& c : cases) {
        QJsonObject page = p::walletPage({p::transaction(1)});
        QJsonObject block = page["pagination"].toObject();
        block["per_page"] = c.perPage;
        page["pagination"] = block;
        // -1 can mark failure because no input in the table converts to it.
        if (c.expected == -1) {
            EXPECT_NE(failureOf([&] { WalletResponseMapper::fromMap(page); }).find("WalletPaginationModel.per_page"),
                      std::string::npos)
                << QJsonDocument(block).toJson().constData();
            continue;
        }
        EXPECT_EQ(WalletResponseMapper::fromMap(page).pagination.perPage, c.expected) << c.expected;
    }

    const WalletResponse reply = WalletResponseMapper::fromMap(p::walletPage({}, "https://acme.example/api/driver-wallet?page=2"));
    const QByteArray text = WalletPaginationModelMapper::toJson(reply.pagination).toJson();
    // The exact text fixes the key order and shows that prev_page_url, which is null here, is left
    // out while next_page_url is written.
    EXPECT_EQ(text, R"({"total":25,"per_page":20,"current_page":1,"next_page_url":"https://acme.example/api/driver-wallet?page=2","from":1,"to":20})");
    // The whole reply goes through text and back, so the key left out above has to read as null
    // again.
    EXPECT_EQ(WalletResponseMapper::fromMap(QJsonDocument::fromJson(WalletResponseMapper::toJson(reply).toJson()).object()), reply);
}

}  // namespace
