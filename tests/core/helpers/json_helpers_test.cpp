/*
 * Checks how JSON is read and written around Qt's own types. The json_read functions turn loosely
 * typed members into optionals, with require variants that throw JsonReadError, and
 * json_read::record applies a second, different set of rules. On the writing side
 * OrderedJsonObject, OrderedJsonArray and JsonObjectWriter keep the order of insertion, and their
 * output is compared with fixed text, with Qt's compact form or with each other. A short part
 * covers the rounding of doubles in money.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <limits>

#include "core/helpers/json_read.h"
#include "core/helpers/json_read_record.h"
#include "core/helpers/money.h"
#include "core/helpers/ordered_json.h"

namespace {

// The opt readers answer nullopt alike for a missing key, a null and text that is no number, so a
// caller cannot tell these apart. The require readers throw for a missing key or a null instead,
// and intOr puts its fallback in place of a missing key.
TEST(JsonReadTest, ReadsNumbersSentAsTextMissingKeysAndNulls) {
    const QJsonObject o{{"n", 5}, {"t", "12"}, {"d", "2.5"}, {"bad", "x"}, {"null", QJsonValue::Null},
                        {"b", "true"}, {"one", 1}, {"s", 7.0}};
    EXPECT_EQ(json_read::optInt(o, "n"), 5);
    EXPECT_EQ(json_read::optInt(o, "t"), 12);
    EXPECT_EQ(json_read::optDouble(o, "d"), 2.5);
    EXPECT_EQ(json_read::optInt(o, "bad"), std::nullopt);
    EXPECT_EQ(json_read::optInt(o, "null"), std::nullopt);
    EXPECT_EQ(json_read::optInt(o, "missing"), std::nullopt);
    EXPECT_EQ(json_read::intOr(o, "missing", -1), -1);
    EXPECT_EQ(json_read::optBool(o, "b"), true);
    EXPECT_EQ(json_read::optBool(o, "one"), true);
    // A number read as text drops an empty fraction: 7.0 gives "7", while 2.25 below keeps its
    // digits.
    EXPECT_EQ(json_read::optString(o, "s"), "7");
    EXPECT_EQ(json_read::optString(o, "null"), std::nullopt);
    EXPECT_EQ(json_read::requireInt(o, "t"), 12);
    EXPECT_THROW(json_read::requireInt(o, "missing"), JsonReadError);
    EXPECT_THROW(json_read::requireString(o, "null"), JsonReadError);
    EXPECT_EQ(json_read::text(QJsonValue(2.25)), "2.25");
    EXPECT_EQ(json_read::text(QJsonArray{1, "a"}), "[1,\"a\"]");
}

TEST(JsonReadTest, NumbersOutsideTheTargetRangeReadAsAbsent) {
    struct Case {
        const char* name;
        QJsonValue value;
        std::optional<qint64> int64;
        std::optional<int> int32;
    };
    // The bounds are not symmetric. -2^63 is the lowest qint64 and an exact double, so it is read,
    // while 2^63 is one past the highest and is absent. The highest value, 2^63 - 1, has to be
    // given as text, since a double would round it up to 2^63. 3e9 fits 64 bits but not 32, so the
    // two columns differ there. A fraction is cut toward zero, so -2.75 gives -2.
    const Case cases[] = {
        {"1e19", 1e19, std::nullopt, std::nullopt},
        {"-1e19", -1e19, std::nullopt, std::nullopt},
        {"1e19 as text", "1e19", std::nullopt, std::nullopt},
        {"2^63 as text", "9223372036854775808", std::nullopt, std::nullopt},
        {"-2^63", -0x1p63, std::numeric_limits<qint64>::min(), std::nullopt},
        {"int64 max as text", "9223372036854775807", std::numeric_limits<qint64>::max(), std::nullopt},
        {"3e9", 3e9, 3'000'000'000LL, std::nullopt},
        {"int max", 2147483647.0, 2147483647, 2147483647},
        {"fraction", -2.75, -2, -2},
        {"infinite text", "inf", std::nullopt, std::nullopt},
        {"nan text", "nan", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_read::toInt64(c.value), c.int64) << c.name;
        EXPECT_EQ(json_read::toInt(c.value), c.int32) << c.name;
    }
    // A number out of range fails a required read just as a missing key does.
    EXPECT_THROW(json_read::requireInt(QJsonObject{{"n", 1e19}}, "n"), JsonReadError);
}

TEST(JsonReadTest, WholeNumbersAreTakenOnlyWithinSixtyFourBits) {
    struct Case {
        const char* name;
        QJsonValue value;
        std::optional<qint64> whole;  // wholePart of the number
        std::optional<qint64> exact;
    };
    // wholePart cuts toward zero, so -7.9 gives -7, while exactInteger refuses a number that has a
    // fraction. Text is refused by exactInteger even when it reads "12", unlike in toInt64.
    const Case cases[] = {
        {"1e300", 1e300, std::nullopt, std::nullopt},
        {"-1e300", -1e300, std::nullopt, std::nullopt},
        {"2^63", 0x1p63, std::nullopt, std::nullopt},
        {"-2^63", -0x1p63, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
        {"7.9", 7.9, 7, std::nullopt},
        {"-7.9", -7.9, -7, std::nullopt},
        {"12", 12, 12, 12},
        {"12 as text", "12", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.value.isDouble()) {
            EXPECT_EQ(json_read::wholePart(c.value.toDouble()), c.whole) << c.name;
        }
        EXPECT_EQ(json_read::exactInteger(c.value), c.exact) << c.name;
    }
    // These two are checked apart from the table because they are passed as plain doubles, with no
    // JSON value around them.
    EXPECT_EQ(json_read::wholePart(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(json_read::wholePart(std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(OrderedJsonTest, KeepsInsertionOrderAndNests) {
    OrderedJsonObject inner;
    // "z" goes in before "a" on purpose: a QJsonObject sorts its keys and would write "a" first.
    inner.insert("z", 1).insert("a", QJsonValue::Null);
    OrderedJsonArray list;
    list.append("x").append(inner);
    OrderedJsonObject outer;
    // "id" is inserted twice. The second insert replaces the value but keeps the first place, so
    // the text starts with "id":4 and has no second "id" at the end.
    outer.insert("id", 3).insert("name", "قهوة \"strong\"").insert("inner", inner).insert("list", list).insert("id", 4);
    EXPECT_EQ(outer.toJson(), QByteArray(R"({"id":4,"name":"قهوة \"strong\"","inner":{"z":1,"a":null},"list":["x",{"z":1,"a":null}]})"));
    // The text must also be JSON that Qt can parse; fromJson gives a null document when it is not.
    EXPECT_FALSE(QJsonDocument::fromJson(outer.toJson()).isNull());
}

TEST(MoneyTest, RoundsTiesAwayFromZeroAsWrittenInDecimal) {
    // The double nearest 1.005 lies slightly below it, so rounding the binary value would give
    // 1.0. Taken as the decimal 1.005 it is a tie and goes away from zero to 1.01; 2.675 behaves
    // the same way.
    const std::tuple<double, int, double> cases[] = {
        {1.005, 2, 1.01}, {2.675, 2, 2.68}, {-2.5, 0, -3.0}, {2.5, 0, 3.0}, {0.125, 2, 0.13},
        {-0.125, 2, -0.13}, {1.234, 2, 1.23}, {9.995, 2, 10.0}, {12.0, 2, 12.0}, {1e-7, 2, 0.0},
    };
    for (const auto& [amount, decimals, expected] : cases) EXPECT_EQ(money::round(amount, decimals), expected) << amount;
    EXPECT_EQ(money::text(12.5), "12.50");
    // An amount that rounds to zero loses its sign, so "-0.00" does not appear.
    EXPECT_EQ(money::text(-0.001), "0.00");
    EXPECT_EQ(money::text(1.005), "1.01");
    // NaN is unequal to itself, so it cannot stand in the table above and is tested with isnan.
    EXPECT_TRUE(std::isnan(money::round(std::nan(""))));
}

}  // namespace

TEST(OrderedJsonTest, WritesScalarsAsQtWritesThem) {
    // A QJsonDocument holds a list or an object at the top, not a scalar. The value is therefore
    // wrapped in a list and the two brackets are cut off again: [true] becomes true.
    auto qtForm = [](const QJsonValue& value) {
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    };
    QString every;
    // Runs through U+0001 to U+2FFF: the control characters, the quote and backslash that need
    // escapes, and characters of one, two and three UTF-8 bytes. The range ends well below the
    // surrogates, which are no characters on their own; the emoji in the list below covers a pair.
    for (char16_t c = 1; c < 0x3000; ++c) every.append(QChar(c));
    for (const QString& text : {every, QStringLiteral("a\"b\\c\nd\u2028e"), QString(), QStringLiteral("😀 مرحبا")}) {
        EXPECT_EQ(ordered_json::encode(QJsonValue(text)), qtForm(QJsonValue(text)));
    }
    EXPECT_EQ(ordered_json::encodeTexts({QStringLiteral("a\"b"), QStringLiteral("c")}),
              QJsonDocument(QJsonArray{QStringLiteral("a\"b"), QStringLiteral("c")}).toJson(QJsonDocument::Compact));
    for (const QJsonValue& value : {QJsonValue(true), QJsonValue(false), QJsonValue(QJsonValue::Null), QJsonValue(1.5)}) {
        EXPECT_EQ(ordered_json::encode(value), qtForm(value));
    }
}

// The writer gives the text an OrderedJsonObject of the same values gives, numbers as Qt writes them.
TEST(OrderedJsonTest, TheObjectWriterWritesWhatTheOrderedObjectWrites) {
    // The values sit where number formats tend to change: negative zero, whole numbers around 2^53
    // and 2^64, very large and very small exponents, and infinity and NaN, for which JSON has no
    // number.
    const double numbers[] = {0.0, -0.0, 1.0, 20.0, 57.5, 100.43, 15.07, -2.5, 0.1 + 0.2, 1e-7, 123456789.125,
                              6281000000000.0, 9007199254740993.0, 9007199254740994.0, -9007199254740992.0, 9.2e18, 18446744073709549568.0, 18446744073709551616.0, 1e21, 1e22, 1e15 + 0.5, -1e300, 5e-324, 1.0 / 3,
                              std::numeric_limits<double>::infinity(), std::nan("")};
    for (const double number : numbers) {
        OrderedJsonObject expected;
        expected.insert("n", number);
        EXPECT_EQ(JsonObjectWriter().number("n", number).take(), expected.toJson()) << number;
    }
    const QString text = QStringLiteral("قهوة \"strong\"\n\u0001 😀");
    OrderedJsonObject expected;
    expected.insert("uuid", text)
        .insert("none", QJsonValue::Null)
        .insert("amount", QJsonValue::Null)
        .insert("quantity", qint64{-12})
        .insert("big", qint64{9007199254740993})
        .insert("flag", true)
        .insertRaw("lines", "[{\"a\":1}]");
    JsonObjectWriter writer;
    // The empty optionals must write null, as the two QJsonValue::Null members above do, and not
    // leave their keys out. The calls follow the order of the inserts, since the texts are
    // compared byte for byte.
    writer.text("uuid", text)
        .text("none", std::optional<QString>())
        .number("amount", std::optional<double>())
        .integer("quantity", qint64{-12})
        .integer("big", qint64{9007199254740993})
        .boolean("flag", true)
        .raw("lines", "[{\"a\":1}]");
    EXPECT_EQ(writer.take(), expected.toJson());
    // With no field written, take() still gives a complete object.
    EXPECT_EQ(JsonObjectWriter().take(), QByteArray("{}"));
}

// These readers are stricter in some places than the plain json_read ones and round differently:
// 2.5 gives 3 here and 2 there, and the text "1" is false here and true there. The last two checks
// hold the plain readers to their own answers.
TEST(JsonRecordReadTest, FollowsTheRecordRuleForEachKind) {
    using namespace json_read::record;
    const QJsonObject o = QJsonDocument::fromJson(R"({
        "half": 2.5, "minusHalf": -2.5, "text": "7", "textHalf": "1.5", "word": "abc",
        "yes": "yes", "trueText": "true", "TrueText": "True", "one": "1", "two": 2, "zero": 0, "flag": true,
        "nothing": null, "list": [1], "object": {"a": 1}, "iso": "2026-05-05 10:30:00", "ms": 1767225600000,
        "day": "2026-05-05", "bad": "tomorrow"})").object();

    // Whole numbers round half away from zero; a numeric text counts; other text fails.
    EXPECT_EQ(whole(o, "half"), 3);
    EXPECT_EQ(whole(o, "minusHalf"), -3);
    EXPECT_EQ(whole(o, "text"), 7);
    // A text is rounded like a number: "1.5" is a tie and goes to 2.
    EXPECT_EQ(whole(o, "textHalf"), 2);
    EXPECT_THROW(whole(o, "word"), JsonReadError);
    EXPECT_EQ(optWhole(o, "nothing"), std::nullopt);
    EXPECT_EQ(optWhole(o, "missing"), std::nullopt);
    // The plain form throws for a missing key as well as for a null, where optWhole answers
    // nullopt for both.
    EXPECT_THROW(whole(o, "missing"), JsonReadError);
    EXPECT_THROW(whole(o, "nothing"), JsonReadError);

    // A flag: any non-zero number, and only the text "true".
    const std::vector<std::pair<const char*, bool>> flags = {{"yes", false},    {"trueText", true}, {"TrueText", false},
                                                             {"one", false},    {"two", true},      {"zero", false},
                                                             {"flag", true},    {"word", false}};
    // A text other than "true" is false and not an error, so "yes", "True" and the text "1" all
    // give false. A list, checked next, throws.
    for (const auto& [key, expected] : flags) EXPECT_EQ(flag(o, key), expected) << key;
    EXPECT_THROW(flag(o, "list"), JsonReadError);

    // A text takes any value's text form.
    EXPECT_EQ(text(o, "two"), "2");
    EXPECT_EQ(text(o, "flag"), "true");
    EXPECT_EQ(text(o, "object"), R"({"a":1})");
    EXPECT_EQ(optText(o, "nothing"), std::nullopt);

    // Lists and records need their JSON kind.
    EXPECT_EQ(list(o, "list").size(), 1);
    EXPECT_THROW(list(o, "object"), JsonReadError);
    EXPECT_THROW(object(o, "list"), JsonReadError);

    // Date-times: ISO text (a space for the T; local without a zone) or epoch milliseconds.
    EXPECT_EQ(dateTime(o, "iso"), QDateTime(QDate(2026, 5, 5), QTime(10, 30)));
    EXPECT_EQ(dateTime(o, "ms").toMSecsSinceEpoch(), 1767225600000);
    // A date without a time stands for the start of that day in local time.
    EXPECT_EQ(dateTime(o, "day"), QDate(2026, 5, 5).startOfDay());
    EXPECT_THROW(dateTime(o, "bad"), JsonReadError);
    // The parser answers nullopt where dateTime throws for the same text.
    EXPECT_EQ(parseIsoDateTime("tomorrow"), std::nullopt);
    // Fractions finer than a millisecond are dropped: .123456 s comes back as 123 ms.
    EXPECT_EQ(parseIsoDateTime("2026-05-05T10:00:00.123456Z")->toUTC(), QDateTime(QDate(2026, 5, 5), QTime(10, 0, 0, 123), Qt::UTC));

    // Today's readers stay as they were.
    EXPECT_EQ(json_read::toInt(QJsonValue(2.5)), 2);
    EXPECT_EQ(json_read::toBool(QJsonValue("1")), true);
}
