/*
 * Checks how orders, order pages, order details and operation results decode from JSON, and the
 * exact error texts when they do not. Payload builders give a valid record, with and without
 * change one key of a copy, and decodeError turns the outcome into a comparable string. One long
 * table reads the same text by two routes, in place through JsonTextTree and through Qt's
 * document, and demands the same model or the same error. Later tests cover what surrounds a
 * record: page shapes, the detail envelope and operation answers.
 */
#include "features/orders_management/data/models/order_models.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

#include "features/orders_management/data/models/order_response_model.h"
#include "features/orders_management/data/models/order_result_models.h"
#include "core/helpers/json_model_reader.h"
#include "core/helpers/json_read.h"
#include "core/helpers/json_text_tree.h"
#include "support/order_payloads.h"

namespace {

using namespace order_payloads;

// Gives the error text, or the word decoded when nothing was thrown, so success and failure
// compare as plain strings. Only JsonReadError is caught; another exception escapes and fails the
// test.
std::string decodeError(const std::function<void()>& decode) {
    try {
        decode();
    } catch (const JsonReadError& e) {
        return e.what();
    }
    return "decoded";
}

// json is taken by value, so the caller's payload stays whole and can serve the next case.
QJsonObject without(QJsonObject json, const QString& key) {
    json.remove(key);
    return json;
}

// Adds the key or overwrites its value, again on a copy. A null value leaves the key present,
// which differs from removing it.
QJsonObject with(QJsonObject json, const QString& key, const QJsonValue& value) {
    json.insert(key, value);
    return json;
}

TEST(OrderModelsTest, MainOrderDecodesItsFieldsAndEncodesTheSameKeys) {
    const QJsonObject json = mainOrder(5, 2, 1);
    const MainOrderModel model = MainOrderModelMapper::fromJson(json);
    EXPECT_EQ(model.id, 5);
    EXPECT_EQ(model.localizedStatus.ar, QStringLiteral("قيد الانتظار"));
    EXPECT_EQ(model.items.size(), 2);
    EXPECT_EQ(model.subOrders.size(), 1);
    EXPECT_EQ(model.subOrders[0].id, 50);
    EXPECT_EQ(model.otp, 4821);
    // created_at is 08:00 at +03:00, so the instant is 05:00 UTC.
    EXPECT_EQ(model.createdAt.toUTC(), QDateTime(QDate(2026, 3, 1), QTime(5, 0), Qt::UTC));
    EXPECT_EQ(model.updatedAt.time().msec(), 500);
    // A round trip through toJson must give an equal model, so no compared field may be lost on
    // the way.
    EXPECT_EQ(MainOrderModelMapper::fromJson(MainOrderModelMapper::toJson(model)), model);
    // This looks in one direction: the keys received must be written again, while extra keys from
    // toJson would pass.
    for (const QString& key : json.keys()) EXPECT_TRUE(MainOrderModelMapper::toJson(model).contains(key)) << key.toStdString();
}

TEST(OrderModelsTest, RequiredNullableAndOptionalKeysOfAMainOrder) {
    const QJsonObject json = mainOrder(5, 1, 0);
    // Nullable: a missing key gives none.
    EXPECT_FALSE(MainOrderModelMapper::fromJson(without(json, "shipping_method")).shippingMethod);
    EXPECT_FALSE(MainOrderModelMapper::fromJson(without(json, "invoice_file_link")).invoiceFileLink);
    // Required: the error names the model and the key, never the value.
    struct Case {
        QString key;
        std::string error;
    };
    // One key is missing per case and the rest of the payload is valid, so the error can come from
    // that key alone.
    for (const Case& c : {Case{"delivery_time_slot", "MainOrderModel.delivery_time_slot: is missing"},
                          Case{"customer", "MainOrderModel.customer: is missing"},
                          Case{"responsible_location", "MainOrderModel.responsible_location: is missing"},
                          Case{"pickup_location", "MainOrderModel.pickup_location: is missing"},
                          Case{"items", "MainOrderModel.items: is missing"},
                          Case{"order_type", "MainOrderModel.order_type: is missing"}}) {
        EXPECT_EQ(decodeError([&] { MainOrderModelMapper::fromJson(without(json, c.key)); }), c.error);
    }
    const std::string wrongType = decodeError([&] { MainOrderModelMapper::fromJson(with(json, "total_price", QJsonArray{1})); });
    EXPECT_EQ(wrongType, "MainOrderModel.total_price: is not a text");
    // The whole message is compared, so the check below would fail if the received text, which
    // contains a code, were added to it.
    const std::string secretValue =
        decodeError([&] { MainOrderModelMapper::fromJson(with(json, "order_id", QStringLiteral("otp-4821-x"))); });
    EXPECT_EQ(secretValue, "MainOrderModel.order_id: is not an integer");
    // Numbers sent as text read as numbers.
    EXPECT_EQ(MainOrderModelMapper::fromJson(with(json, "order_id", QStringLiteral("12"))).id, 12);
}

// The model, or the error, of a text read in place and of its document; they must agree.
template <class Mapper>
void expectOneReading(const JsonTextTree& tree, const QJsonObject& document, const char* model, const char* name) {
    // The type is taken from what the mapper's fromJson returns, so one template serves both
    // mappers. A decode that throws leaves its optional empty.
    std::optional<decltype(Mapper::fromJson(document))> inPlace, asDocument;
    // The model name is handed in because it begins the error texts, which must match those of
    // fromJson to the letter.
    const std::string inPlaceError = decodeError([&] { inPlace = Mapper::read(JsonModelReader(tree, JsonTextTree::kRoot, model)); });
    const std::string documentError = decodeError([&] { asDocument = Mapper::fromJson(document); });
    EXPECT_EQ(inPlaceError, documentError) << name;
    // Two empty optionals are equal, so when both readings fail the case rests on the error
    // comparison above.
    EXPECT_EQ(inPlace, asDocument) << name;
    // The encoded forms must agree as well. The guard is needed because dereferencing an empty
    // optional is undefined.
    if (inPlace && asDocument) {
        EXPECT_EQ(Mapper::toJson(*inPlace), Mapper::toJson(*asDocument)) << name;
    }
}

// A text read in place and the same text read as Qt's document give one model, or one error.
TEST(OrderModelsTest, ATextReadInPlaceGivesTheModelOrTheErrorOfItsDocument) {
    // Compact output has no spaces, which edited relies on: a pattern such as "order_id":5 must
    // match the text exactly.
    const QString main = QString::fromUtf8(QJsonDocument(mainOrder(5, 2, 2)).toJson(QJsonDocument::Compact));
    const QString sub = QString::fromUtf8(QJsonDocument(subOrder(9, 2)).toJson(QJsonDocument::Compact));
    // Works on the raw text, for input that a QJsonObject cannot hold, such as a key given twice
    // or a number spelled 5e0. The check makes a pattern that does not occur fail; otherwise the
    // text would stay unchanged and the case would test nothing new.
    auto edited = [](const QString& text, const QString& from, const QString& to) {
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        return replaced(text, from, to);
    };
    // Built through a QJsonObject, so the text stays valid JSON; for cases where the type or
    // content of one value matters and not its spelling.
    auto mainWith = [&](const QString& key, const QJsonValue& value) {
        return QString::fromUtf8(QJsonDocument(with(mainOrder(5, 2, 2), key, value)).toJson(QJsonDocument::Compact));
    };
    // No expected result is stored: the reading of Qt's document is the yardstick, be it a model
    // or an error. subOrder picks the mapper.
    struct Case {
        const char* name;
        QString text;
        bool subOrder = false;
    };
    const Case cases[] = {
        {"a main order", main},
        {"indented", QString::fromUtf8(QJsonDocument(mainOrder(5, 2, 2)).toJson(QJsonDocument::Indented))},
        {"a sub-order", sub, true},
        {"a sub-order without items", QString::fromUtf8(QJsonDocument(without(subOrder(9), "items")).toJson()), true},
        {"numbers sent as text", edited(main, R"("order_id":5)", R"("order_id":"5")")},
        {"a whole number with a fraction", edited(main, R"("order_id":5)", R"("order_id":5.9)")},
        {"a number with an exponent", edited(main, R"("order_id":5)", R"("order_id":5e0)")},
        {"a number out of int range", edited(main, R"("order_id":5)", R"("order_id":9223372036854775807)")},
        {"a key twice, the last counts", edited(main, R"("status":"pending")", R"("status":"pending","status":"closed")")},
        {"a required key twice, the last null", edited(main, R"("status":"pending")", R"("status":"pending","status":null)")},
        {"escapes in a text", edited(main, "Noura Al-Harbi", R"(Noura \"N\" \u00e9\\ \ud83d\ude00)")},
        {"a surrogate pair in a text", edited(main, "Noura Al-Harbi", QString::fromUtf8("\xF0\x9F\x98\x80 نورة"))},
        {"a key with an escape", edited(main, R"("sku":)", R"("\u0073ku":)")},
        {"milliseconds for a date", edited(main, R"("created_at":"2026-03-01T08:00:00+03:00")", R"("created_at":1772341200000.4)")},
        {"a date that is no date", mainWith("created_at", "yesterday")},
        {"a date that is a flag", mainWith("created_at", true)},
        {"a text that is a list", mainWith("total_price", QJsonArray{1})},
        {"a text that is a number", mainWith("total_price", 920.5)},
        {"a text that is a flag", mainWith("total_price", true)},
        {"an id that is a secret text", mainWith("order_id", "otp-4821-x")},
        {"a flag sent as text", mainWith("send_to_pos", "true")},
        {"a flag that is an object", mainWith("send_to_pos", QJsonObject{})},
        {"a missing required object", QString::fromUtf8(QJsonDocument(without(mainOrder(5, 1, 0), "customer")).toJson())},
        {"a required object that is a text", mainWith("customer", "Noura")},
        {"a null required object", mainWith("customer", QJsonValue())},
        {"items that are an object", mainWith("items", QJsonObject{})},
        {"items holding a number", mainWith("items", QJsonArray{1})},
        {"an item missing its name", mainWith("items", QJsonArray{without(item(1), "name")})},
        {"an item whose tax is a text", mainWith("items", QJsonArray{with(item(1), "tax_percent", "15.5")})},
        {"an item whose tax is no number", mainWith("items", QJsonArray{with(item(1), "tax_percent", "x")})},
        {"names that are numbers or missing", mainWith("localized_status", QJsonObject{{"en", 4}, {"ar", QJsonValue()}})},
        {"names holding a list", mainWith("localized_status", QJsonObject{{"en", QJsonArray{1, "a"}}})},
        {"a kept object", mainWith("driver", QJsonObject{{"name", QJsonObject{{"en", "Fahad"}}}, {"id", 8}})},
        {"a kept object that is a list", mainWith("driver", QJsonArray{})},
        {"a sub-order holding its parent", QString::fromUtf8(QJsonDocument(with(subOrder(9, 1), "order", mainOrder(5, 1, 0))).toJson()), true},
    };
    for (const Case& c : cases) {
        // A text that does not parse gives a null document, which is no object, so a mistyped case
        // stops at the assertion below under its name.
        const std::optional<QJsonObject> document = [&]() -> std::optional<QJsonObject> {
            const QJsonDocument doc = QJsonDocument::fromJson(c.text.toUtf8());
            if (!doc.isObject()) return std::nullopt;
            return doc.object();
        }();
        ASSERT_TRUE(document) << c.name;
        const std::optional<JsonTextTree> tree = JsonTextTree::parse(c.text);
        if (QLatin1StringView(c.name) == QLatin1StringView("a key with an escape")) {
            EXPECT_FALSE(tree) << "left to Qt";
            continue;
        }
        ASSERT_TRUE(tree) << c.name;
        if (c.subOrder) expectOneReading<SubOrderModelMapper>(*tree, *document, "SubOrderModel", c.name);
        else expectOneReading<MainOrderModelMapper>(*tree, *document, "MainOrderModel", c.name);
    }
}

TEST(OrderModelsTest, DateTimesAreIsoTextOrMilliseconds) {
    const QJsonObject json = subOrder(9, 0);
    // 09:00 UTC is the instant behind both good inputs: the text below says 12:00 at +03:00, the
    // same moment.
    const qint64 ms = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
    EXPECT_EQ(SubOrderModelMapper::fromJson(with(json, "created_at", double(ms) + 0.4)).createdAt.toMSecsSinceEpoch(), ms);
    // Nine fraction digits are cut to the milliseconds that QDateTime holds: .123456789 becomes
    // 123.
    EXPECT_EQ(SubOrderModelMapper::fromJson(with(json, "created_at", "2026-03-01T12:00:00.123456789+03:00")).createdAt.toUTC(),
              QDateTime(QDate(2026, 3, 1), QTime(9, 0, 0, 123), Qt::UTC));
    EXPECT_EQ(decodeError([&] { SubOrderModelMapper::fromJson(with(json, "created_at", "yesterday")); }),
              "SubOrderModel.created_at: is not a date-time");
    EXPECT_EQ(decodeError([&] { SubOrderModelMapper::fromJson(with(json, "created_at", true)); }),
              "SubOrderModel.created_at: is not a date-time");
}

TEST(OrderModelsTest, SubOrderItemsDefaultToEmptyAndTheDiscriminatorChoosesTheModel) {
    // A sub-order may come without items, while for a main order the missing key is an error.
    EXPECT_TRUE(SubOrderModelMapper::fromJson(without(subOrder(9), "items")).items.isEmpty());
    EXPECT_TRUE(std::holds_alternative<SubOrderModel>(OrderBaseModelMapper::fromJson(subOrder(9))));
    EXPECT_TRUE(std::holds_alternative<MainOrderModel>(OrderBaseModelMapper::fromJson(mainOrder(1, 1, 0))));
    // An unknown type and a null one fail alike. The error names OrderBaseModel because no
    // concrete model has been chosen yet.
    for (const QJsonValue& type : {QJsonValue("parcel"), QJsonValue()}) {
        EXPECT_EQ(decodeError([&] { OrderBaseModelMapper::fromJson(with(subOrder(9), "order_type", type)); }),
                  "OrderBaseModel.order_type: names no known order model");
    }
    // Typed positions ignore the discriminator.
    EXPECT_EQ(SubOrderModelMapper::fromJson(with(subOrder(9), "order_type", "order")).id, 9);
}

TEST(OrderModelsTest, TheListHookGivesBothPageShapesOneForm) {
    // The split shape nests records, cursors and counts under order_info. Here it sends the orders
    // side alone, to show what the other side becomes.
    const QJsonObject split{
        {"status", "success"},
        {"message", names("ok", "تم")},
        {"order_info", QJsonObject{{"orders", QJsonArray{mainOrder(1, 1, 0)}},
                                   {"pagination", QJsonObject{{"orders_cursor", QJsonObject{{"next", "n1"}, {"total", 3}}}}},
                                   {"order_statuses", QJsonObject{{"pending", 1}}}}}};
    const OrderResponseModel page = OrderResponseModel::fromMap(split);
    ASSERT_EQ(page.orders.size(), 1);
    EXPECT_EQ(page.pagination.ordersCursor.next, QStringLiteral("n1"));
    // A cursor that was not sent becomes a default one, while counts that were not sent stay
    // unset.
    EXPECT_EQ(page.pagination.subOrdersCursor, OrderCursorModel{});
    EXPECT_TRUE(page.orderStatuses.has_value());
    EXPECT_FALSE(page.subOrderStatuses.has_value());

    const OrderResponseModel flat =
        OrderResponseModel::fromMap(flatPage(QJsonArray{mainOrder(1, 1, 0), mainOrder(2, 1, 0)}, QJsonArray{subOrder(7, 1)}));
    // Two main orders and one sub-order join into a single list of 3, the sub-order last.
    ASSERT_EQ(flat.orders.size(), 3);
    EXPECT_TRUE(std::holds_alternative<MainOrderModel>(flat.orders[1]));
    EXPECT_EQ(std::get<SubOrderModel>(flat.orders[2]).id, 7);

    QJsonObject onlyOrdersCursor = flatPage({}, {});
    // insert replaces the pagination that flatPage wrote, which leaves the page with one cursor.
    onlyOrdersCursor.insert("pagination", QJsonObject{{"orders_cursor", QJsonObject{{"next", "x"}}}});
    EXPECT_EQ(OrderResponseModel::fromMap(onlyOrdersCursor).pagination.subOrdersCursor, OrderCursorModel{});

    // One bad record fails the page; parts of the wrong type fail the hook.
    EXPECT_EQ(decodeError([&] { OrderResponseModel::fromMap(flatPage(QJsonArray{mainOrder(1), with(subOrder(2), "order_type", "x")}, {})); }),
              "OrderBaseModel.order_type: names no known order model");
    // The error carries the hook's name because the parts are checked there, before a record is
    // decoded.
    EXPECT_EQ(decodeError([&] { OrderResponseModel::fromMap(QJsonObject{{"status", "ok"}, {"orders", "none"}}); }),
              "OrdersListHook.orders: is not a list");
    EXPECT_EQ(decodeError([&] { OrderResponseModel::fromMap(QJsonObject{{"status", "ok"}, {"pagination", 3}}); }),
              "OrdersListHook.pagination: is not an object");
    // Input that is not an object passes through the hook unchanged.
    EXPECT_EQ(OrdersListHook::beforeDecode(QJsonArray{1}), QJsonValue(QJsonArray{1}));
}

TEST(OrderModelsTest, TheDetailAnswerUnwrapsItsEnvelopeAndDefaultsToAMainOrder) {
    const OrderDetailResponseModel wrapped = OrderDetailResponseModel::fromMap(QJsonObject{{"data", subOrder(9)}});
    EXPECT_EQ(std::get<SubOrderModel>(wrapped.data).id, 9);
    EXPECT_TRUE(std::holds_alternative<MainOrderModel>(OrderDetailResponseModel::fromMap(mainOrder(3, 1, 0)).data));
    // An unknown type falls back to the main order model here, whereas OrderBaseModelMapper
    // rejects it.
    EXPECT_EQ(decodeError([&] { OrderDetailResponseModel::fromMap(with(mainOrder(3, 1, 0), "order_type", "parcel")); }),
              "decoded");
    // Without a type the main order model is still chosen, and that model then reports its
    // required key as missing.
    EXPECT_EQ(decodeError([&] { OrderDetailResponseModel::fromMap(without(mainOrder(3, 1, 0), "order_type")); }),
              "MainOrderModel.order_type: is missing");
    // A data value that is present but no object is an error; the answer is not taken for a bare
    // record instead.
    EXPECT_EQ(decodeError([&] { OrderDetailResponseModel::fromMap(QJsonObject{{"data", 4}}); }),
              "OrderDetailResponseModel.data: is not an object");
}

TEST(OrderModelsTest, TheTextFormsLeaveOutTheCustomersCode) {
    const MainOrderModel model = MainOrderModelMapper::fromJson(mainOrder(5, 1, 1));
    // The model does hold the otp 4821. Finding ORD-5 in the same text shows that describe() is
    // not simply empty.
    EXPECT_FALSE(model.describe().contains(QStringLiteral("4821")));
    EXPECT_TRUE(model.describe().contains(QStringLiteral("ORD-5")));
    // The nested parent brings its own code, so the text of a sub-order has to leave it out too.
    QJsonObject withParent = subOrder(9, 0);
    withParent.insert("order", mainOrder(5, 1, 0));
    EXPECT_FALSE(SubOrderModelMapper::fromJson(withParent).describe().contains(QStringLiteral("4821")));
}

TEST(OrderModelsTest, OperationResultsKeepTheirCountsAsSent) {
    // Counts stay raw JSON, so an empty list that was sent can be told from missing counts, which
    // read as null. The conversion to an entity later treats both as no counts.
    const OrderUpdateResponseModel result = OrderUpdateResponseModel::fromMap(QJsonObject{
        {"status", "success"}, {"message", names("Done", "تم")}, {"order", subOrder(9, 1)}, {"order_statuses", QJsonArray{}}});
    EXPECT_EQ(result.message.ar, QStringLiteral("تم"));
    ASSERT_TRUE(result.order.has_value());
    EXPECT_TRUE(result.orderStatuses.isArray());
    EXPECT_TRUE(result.subOrderStatuses.isNull());
    // message is required, so a status alone does not make a valid result.
    EXPECT_EQ(decodeError([&] { OrderUpdateResponseModel::fromMap(QJsonObject{{"status", "success"}}); }),
              "OrderUpdateResponseModel.message: is missing");
}

}  // namespace
