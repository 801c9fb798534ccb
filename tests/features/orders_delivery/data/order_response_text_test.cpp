/*
 * Holds two readers of the active orders to the same behaviour: Qt's parser followed by the object
 * mapper, and simdjson reading straight into the models. Each case is one reply text, usually a
 * valid one with a single edit, and is read both ways. The results must be equal models, or errors
 * of the same type, message and status. The text reader runs twice, once with its own buffers and
 * once with buffers kept from earlier cases, so leftovers from another text would show up.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "features/orders_delivery/data/datasources/delivery_reply.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "support/driver_payloads.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// The reply read as a small answer is (Qt's parser, then the models from its objects) or as a large
// one is (simdjson straight into the models): the reply, or "<type>: <message> (<status>)".
struct Read {
    // Empty exactly when the decoding threw; the failure text is then filled, and otherwise it
    // stays empty.
    std::optional<OrderResponse> reply;
    std::string failure;
};

template <class Decode>
Read readWith(Decode decode) {
    try {
        return {decode(), {}};
    } catch (const DeliveryReplyError& e) {
        // Handlers are tried in order, so the one that adds the status must come before the
        // general one. The type name differs between compilers, which does no harm, as it is only
        // compared within one run. A missing status is written as -1.
        return {std::nullopt, std::string(typeid(e).name()) + ": " + e.what() + " (" +
                                  std::to_string(e.statusCode.value_or(-1)) + ")"};
    } catch (const std::exception& e) {
        return {std::nullopt, std::string(typeid(e).name()) + ": " + e.what()};
    }
}

Read readParsed(const QByteArray& text) {
    return readWith([&] {
        HttpResponse response;
        response.statusCode = 200;
        // Parses the body into the response just as for a small answer, so parsing errors are part
        // of the comparison too.
        decodeBody(text, response);
        return decodeReply(response, &OrderResponseMapper::fromMap);
    });
}

// With `parsers`, the parse reuses the buffers kept there from the texts read before.
Read readText(const QByteArray& text, std::shared_ptr<simd_json::ParserCache> parsers = nullptr) {
    const auto fromText = [&parsers](QByteArrayView bytes) { return OrderResponseMapper::fromText(bytes, parsers); };
    // fromMap is passed as well because fromText may give up on a text without an error; the
    // object mapper then reads it.
    return readWith([&] { return decodeReplyText(text, 200, fromText, &OrderResponseMapper::fromMap); });
}

// The counts are written once as the text "3" and once as the number 3.0, so that both forms are
// read in the unedited reply too.
const QByteArray kReply = p::text(p::activeOrders({p::order(57), p::group(500, {p::subOrder(9), p::subOrder(10)})},
                                                  {p::order(58, "complete")},
                                                  QJsonObject{{"all_orders_with_action", QJsonObject{{"on the way", "3"}}},
                                                              {"all_orders_without_action", QJsonObject{}},
                                                              {"all_orders", QJsonObject{{"on the way", 3.0}}}}));

// The reply with the first `from` written as `to`.
QByteArray edited(const QByteArray& from, const QByteArray& to) {
    // Qt writes object keys sorted, so the edits have to match that order.
    // "all_orders_with_action" also appears inside the statistics, and the cases that mean the
    // top-level list include the opening brace, which only fits where it is the first key.
    QByteArray text = kReply;
    const qsizetype at = text.indexOf(from);
    // ASSERT macros work only in functions that return void, so a missing pattern is reported this
    // way.
    if (at < 0) ADD_FAILURE() << "no " << from.toStdString() << " in the reply";
    return text.replace(at, from.size(), to);
}

struct Case {
    const char* name;
    QByteArray text;
    bool reads;  // both readers give a reply
};

// The list is built on the first call and kept after that. It needs kReply, which is defined above
// in the same file and so is initialised earlier.
const std::vector<Case>& cases() {
    // Cases that replace an object keep the old one under a spare key, so the text stays valid
    // JSON and one thing changes. For example, "shipping":{ becomes "shipping":"x","s":{ and the
    // former object now belongs to "s". A case marked false must fail in both readers with the
    // same error; one marked true must give equal replies, whichever path read it. The id cases
    // sit at the limits: 9223372036854775807 is the largest signed 64-bit integer and
    // 18446744073709551615 the largest unsigned one.
    static const std::vector<Case> list{
        {"a reply", kReply, true},
        {"spaces around", "  \n" + kReply + "\n ", true},
        {"numbers as texts", edited(R"("id":57,)", R"("id":"57",)"), true},
        {"whole numbers with a fraction", edited(R"("id":57,)", R"("id":57.0,"total_price":1e2,"latitude":2.50,)"), true},
        {"a text total as a number", edited(R"("total_price":"115.50")", R"("total_price":115.5)"), true},
        {"an integer beyond 64 bits", edited(R"("id":57,)", R"("id":18446744073709551615,)"), false},
        {"a huge integer", edited(R"("id":57,)", R"("id":123456789012345678901234567890,)"), false},
        {"an id at 64 bits", edited(R"("id":57,)", R"("id":9223372036854775807,)"), false},
        {"a number beyond a double", edited(R"("id":57,)", R"("id":1e400,)"), false},
        {"a number below a double", edited(R"("latitude":24.7)", R"("latitude":1e-400)"), false},
        {"a long run of zeros", edited(R"("latitude":24.7)", "\"latitude\":0." + QByteArray(400, '0') + "1"), false},
        {"numbers in a kept object", edited(R"("localized_payment_method":{)",
                                            R"("localized_payment_method":{"n":1.0,"m":1e2,"k":-0.0,"f":0.1,"g":1.5e300,)"
                                            R"("b":18446744073709551615,"i":-9223372036854775808,"x":{"y":[1,{"z":null}]},)"),
         true},
        {"duplicated keys", edited(R"("id":57,)", R"("id":56,"id":57,"reference_number":"X",)"), true},
        {"duplicated names", edited(R"({"ar":"متجر 3","en":"Store 3"})", R"({"ar":"a","en":"b","en":"c","ar":null})"), true},
        {"a duplicated list", edited(R"({"all_orders_with_action":)", R"({"all_orders_with_action":[1],"all_orders_with_action":)"), true},
        {"unicode escapes", edited(R"("ORD-57")", R"("\u004fRD-\u0035\u0037 \ud83d\ude00 \/\"\\")"), true},
        {"an escaped nul", edited(R"("ORD-57")", R"("a\u0000b")"), true},
        {"a lone surrogate", edited(R"("ORD-57")", R"("\ud800x")"), true},
        {"an unescaped tab", edited(R"("ORD-57")", "\"a\tb\""), true},
        {"invalid utf-8", edited(R"("ORD-57")", "\"\xC3\x28\""), false},
        {"a byte order mark", "\xEF\xBB\xBF" + kReply, true},
        {"nesting deeper than simdjson reads", edited(R"("id":57,)", "\"extra\":" + QByteArray(600, '[') + QByteArray(600, ']') + ",\"id\":57,"), true},
        {"nesting both read", edited(R"("id":57,)", "\"extra\":" + QByteArray(100, '[') + QByteArray(100, ']') + ",\"id\":57,"), true},
        {"truncated", kReply.left(kReply.size() / 2), false},
        {"trailing text", kReply + " x", false},
        {"not json", "<html>busy</html>", false},
        {"empty", "", false},
        {"a list", "[1,2]", false},
        {"a scalar", "42", false},
        {"an empty object", "{}", false},
        {"an unknown order type", edited(R"("order_type":"order")", R"("order_type":"bundle")"), false},
        {"an order type that is a number", edited(R"("order_type":"order")", R"("order_type":5)"), false},
        {"a missing order type", edited(R"("order_type":"order",)", ""), false},
        {"an id missing", edited(R"("id":57,)", ""), false},
        {"an id that is a list", edited(R"("id":57,)", R"("id":[57],)"), false},
        {"an id that is a word", edited(R"("id":57,)", R"("id":"abc",)"), false},
        {"a name that is an object", edited(R"("name":"Item 5700")", R"("name":{"en":"x"})"), false},
        {"a total that is a flag", edited(R"("total_price":"115.50")", R"("total_price":true)"), true},
        {"a status holding a list", edited(R"("localized_status":{"ar")", R"("localized_status":{"x":[1],"ar")"), false},
        {"a status holding a number", edited(R"("localized_status":{"ar")", R"("localized_status":{"x":1.50,"ar")"), true},
        {"a shipping that is a text", edited(R"("shipping":{)", R"("shipping":"x","s":{)"), false},
        {"a missing shipping", edited(R"("shipping":{)", R"("s":{)"), false},
        {"no delivery period", edited(R"("delivery_period":{)", R"("delivery_period":null,"p":{)"), true},
        {"a delivery period that is a list", edited(R"("delivery_period":{)", R"("delivery_period":[],"p":{)"), false},
        {"items that are a text", edited(R"("items":[)", R"("items":"x","i":[)"), false},
        {"an item that is a number", edited(R"("items":[)", R"("items":[1,)"), false},
        {"items null", edited(R"("items":[)", R"("items":null,"i":[)"), true},
        {"a list that is an object", edited(R"({"all_orders_with_action":)", R"({"all_orders_with_action":{},"a":)"), false},
        {"an order that is a list", edited(R"({"all_orders_with_action":[)", R"({"all_orders_with_action":[[],)"), false},
        {"a count that is null", edited(R"({"on the way":"3"})", R"({"on the way":null})"), false},
        {"counts that are a list", edited(R"({"on the way":"3"})", R"([])"), false},
        {"statistics a text", edited(R"("statistics":{)", R"("statistics":"x","s":{)"), false},
        {"no wallet", edited(R"("wallet_balance":{)", R"("w":{)"), false},
        {"a wallet figure that is a word", edited(R"("active_total":0.3)", R"("active_total":"many")"), false},
        {"a status entry that is a text", edited(R"("statuses":[)", R"("statuses":["x",)"), false},
        {"the lists missing", R"({"statuses":[],"wallet_balance":{"active_total":1,"active_collected":2,"inactive_total":3}})", false},
    };
    return list;
}

class OrderResponseReaders : public testing::TestWithParam<Case> {};

TEST_P(OrderResponseReaders, GiveTheSameReplyOrTheSameError) {
    const Case& c = GetParam();
    const Read parsed = readParsed(c.text);
    const Read text = readText(c.text);
    // Both texts are empty when both readers succeed, so this also fails if only one of them gives
    // a reply.
    EXPECT_EQ(text.failure, parsed.failure);
    // The same with the buffers kept from every case read before, larger and smaller texts among them.
    static const std::shared_ptr<simd_json::ParserCache> kept = simd_json::makeParserCache();
    // The kept buffers live as long as the test program, so each case runs after whatever texts
    // came before it. A short text after a long one must not pick up the longer one's remains.
    const Read again = readText(c.text, kept);
    EXPECT_EQ(again.failure, parsed.failure);
    EXPECT_EQ(again.reply, text.reply);
    // Stated for each reader separately: two readers that wrongly agreed on failing would pass the
    // comparisons above. It also makes sure the optionals hold a value before they are read below.
    ASSERT_EQ(text.reply.has_value(), c.reads) << text.failure;
    ASSERT_EQ(parsed.reply.has_value(), c.reads) << parsed.failure;
    if (!c.reads) return;
    EXPECT_EQ(*text.reply, *parsed.reply) << text.reply->describe().toStdString() << "\n"
                                          << parsed.reply->describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Replies, OrderResponseReaders, testing::ValuesIn(cases()), [](const auto& info) {
    std::string name;
    // GoogleTest allows only letters, digits and underscores in these names, so "invalid utf-8"
    // becomes "invalid_utf_8". Names must still differ after that. The cast is needed because
    // isalnum is undefined for negative char values.
    for (const char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(OrderResponseText, ReadsTheReplyStraightFromItsText) {
    // Calls fromText directly, since readText could hide a reader that always gives up: the object
    // mapper would step in and the results would still match.
    const std::optional<OrderResponse> reply = OrderResponseMapper::fromText(kReply);
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->allOrdersWithAction.size(), 2);
    const auto& order = std::get<OrderModel>(reply->allOrdersWithAction[0]);
    EXPECT_EQ(order.id, 57);
    EXPECT_EQ(order.shipping.dropoffLocation.address.district.englishName, QStringLiteral("Malqa"));
    EXPECT_EQ(order.items.size(), 2);
    EXPECT_EQ(std::get<SubGroupedModel>(reply->allOrdersWithAction[1]).orders.size(), 2);
    // The count was sent as 3.0 and is read as the whole number 3.
    EXPECT_EQ(reply->statistics->allOrders, (StatusCountsModel{{"on the way", 3}}));
    EXPECT_EQ(reply->walletBalance.inactiveTotal, 12.4);
    // What simdjson does not read as Qt's parser would is left to it.
    EXPECT_FALSE(OrderResponseMapper::fromText("\xEF\xBB\xBF" + kReply).has_value());
    // An empty optional here means "not read", not "invalid": the caller then lets the other
    // parser decide, and that one reports the error.
    EXPECT_FALSE(OrderResponseMapper::fromText("[]").has_value());
}

}  // namespace
