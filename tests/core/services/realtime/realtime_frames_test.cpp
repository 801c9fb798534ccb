#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/services/realtime/realtime_frames.h"

namespace {

// What a full decode reads under the key: the skim must agree with it on every text.
std::optional<QString> decoded(const QString& json, const QString& key) {
    const std::optional<QJsonObject> object = realtime_frames::decode(json);
    if (!object) return std::nullopt;
    const QJsonValue value = object->value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

TEST(RealtimeFramesTest, TheSkimmedTopLevelTextAgreesWithAFullDecode) {
    const QStringList texts{
        QStringLiteral(R"({"feature_type":"order-management","order_id":5})"),
        QStringLiteral(R"(  {"order_id" : 5 , "items":[{"feature_type":"nested"}], "feature_type" : "order-management" }  )"),
        QStringLiteral(R"({"items":[{"feature_type":"nested"}]})"),  // only nested: none
        QStringLiteral(R"({"feature_type":"task\"info\\x","a":"\u00e9"})"),
        QStringLiteral(R"({"feature_type":"a","feature_type":"b"})"),
        QStringLiteral(R"({"feature_type":3})"),
        QStringLiteral(R"({"feature_type":null})"),
        QStringLiteral(R"({"feature\u005ftype":"escaped-key"})"),
        QStringLiteral(R"({"feature_type":"x","n":-1.5e3,"t":true,"f":false,"z":null,"o":{},"l":[]})"),
        QStringLiteral(R"({"feature_type":"order-management","order_id":)"),  // truncated
        QStringLiteral(R"({"feature_type":"x"} trailing)"),
        QStringLiteral(R"({"feature_type":"x",})"),
        QStringLiteral(R"({"feature_type":"x","a":tru})"),
        QStringLiteral(R"({"feature_type":"x","a":[1,2})"),
        QStringLiteral(R"(["feature_type","x"])"),
        QStringLiteral(R"({"feature_type":"unterminated})"),
        QStringLiteral("{truncated"),
        QStringLiteral(""),
        QStringLiteral("{}"),
        // Strings longer than one block of the quote search, escapes at and across its edges.
        QStringLiteral(R"({"a":"0123456\"89abcdef\\","feature_type":"long-enough-to-span-blocks"})"),
        QStringLiteral(R"({"feature_type":"abcdefghijklmn\"})"),  // the last quote is escaped
        QStringLiteral(R"({"feature_type":"abcdefg\\"})"),
        QStringLiteral(R"({"l":[[[{"a":[1,{"b":"c"}]}]]],"feature_type":"deep"})"),
        QStringLiteral(R"({"l":[[[{"a":[1,{"b":"c"}]}]],"feature_type":"unbalanced"})"),
        QStringLiteral(R"({"o":{"a":1,},"feature_type":"x"})"),
        QStringLiteral(R"({"o":{"a" 1},"feature_type":"x"})"),
        // Literals told apart by their first letter, with and without spaces around them.
        QStringLiteral(R"({"feature_type":"x","a": t})"),
        QStringLiteral(R"({"feature_type":"x","a":nul})"),
        QStringLiteral(R"({"feature_type":"x","a":f,"b":1})"),
        QStringLiteral(R"({"feature_type":"x","a":nulls})"),
        QStringLiteral("{ \"feature_type\" :\t\"x\" ,\r\n \"a\" :  true , \"b\": [ false ,null ] }"),
        // A byte-order mark: read at the start, as the full decode reads it; anywhere else it spoils.
        QStringLiteral("\uFEFF{\"feature_type\":\"with-bom\"}"),
        QStringLiteral("\uFEFF {\"feature_type\":\"bom-then-space\"}"),
        QStringLiteral(" \uFEFF{\"feature_type\":\"space-then-bom\"}"),
        QStringLiteral("\uFEFF\uFEFF{\"feature_type\":\"two-boms\"}"),
        QStringLiteral("{\uFEFF\"feature_type\":\"inside\"}"),
        QStringLiteral("\uFEFF"),
    };
    EXPECT_EQ(realtime_frames::topLevelText(texts.at(texts.size() - 6), QLatin1StringView("feature_type")),
              QStringLiteral("with-bom"));
    for (const QString& text : texts)
        EXPECT_EQ(realtime_frames::topLevelText(text, QLatin1StringView("feature_type")), decoded(text, QStringLiteral("feature_type")))
            << text.toStdString();
}

// Texts the fuzzer found where the skim read a payload Qt's parser refuses (or the other way): a
// backslash before a non-ASCII character, a short or non-hex escape, and numbers out of Qt's form
// or out of a double's range, beside their neighbours that Qt reads.
TEST(RealtimeFramesTest, TheSkimReadsEscapesAndNumbersAsQtDoes) {
    const QStringList texts{
        QStringLiteral("{\"feature_type\":\"\\\u00e9\"}"),
        QStringLiteral("{\"b\":\"\\\uFFFD\",\"feature_type\":\"x\"}"),
        QStringLiteral(R"({"b":"\u06'39","feature_type":"x"})"),
        QStringLiteral(R"({"b":"\u12","feature_type":"x"})"),
        QStringLiteral(R"({"feature_type":"\u0041\x\:"})"),
        QStringLiteral(R"({"b":"\ud800\udc00","feature_type":"x"})"),
    };
    QStringList numbers;
    for (const char* number : {"1.", ".5", "-.5", "1.e5", "-0", "1E-2", "1e+5", "9999999999999999999999", "1.7976931348623157e308",
                               "-", ".", "-.", "+1", "e5", "1e", "1e+", "0.e", "01", "-01", "1-2", "1.2.3", "0x1", "1ee",
                               "1.8e308", "-1e999", "4e-400"})
        numbers.append(QStringLiteral(R"({"b":%1,"feature_type":"x"})").arg(QLatin1String(number)));
    for (const QString& text : texts + numbers)
        EXPECT_EQ(realtime_frames::topLevelText(text, QLatin1StringView("feature_type")), decoded(text, QStringLiteral("feature_type")))
            << text.toStdString();
}

TEST(RealtimeFramesTest, ASkimStopsAtTheEndOfItsView) {
    // The text goes on past the view: the skim reads only what the view holds.
    const QString whole = QStringLiteral(R"({"feature_type":"x","a":true})");
    for (const QString& cut : {QStringLiteral(":"), QStringLiteral("tr")}) {
        const QStringView view = QStringView(whole).first(whole.indexOf(cut) + (cut == QStringLiteral(":") ? 1 : 0));
        EXPECT_EQ(realtime_frames::topLevelText(view, QLatin1StringView("feature_type")), std::nullopt) << view.toString().toStdString();
    }
}

TEST(RealtimeFramesTest, TheFramesDataTextIsSkimmedOnlyWhenItIsAText) {
    const QJsonObject asText{{QStringLiteral("data"), QStringLiteral(R"({"feature_type":"task-info"})")}};
    const QJsonObject asObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("feature_type"), QStringLiteral("task-info")}}}};
    EXPECT_EQ(realtime_frames::dataTextValue(asText, QLatin1StringView("feature_type")), QStringLiteral("task-info"));
    EXPECT_EQ(realtime_frames::dataTextValue(asObject, QLatin1StringView("feature_type")), std::nullopt);
    EXPECT_EQ(realtime_frames::dataTextValue(QJsonObject{}, QLatin1StringView("feature_type")), std::nullopt);
}

}  // namespace
