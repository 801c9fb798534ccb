/*
 * Checks the text form of values: describeValue turns a single value, list, optional, variant or
 * JSON value into text, and FieldsText builds a "Name(field: value)" record. The two meet in
 * Point, whose describe() is built with FieldsText and whose text turns up when describeValue is
 * given a list or variant of points.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "core/helpers/describe.h"

namespace {

struct Point {
    int x = 0;
    // The field chain ends in a FieldsText, which converts to QString on return.
    QString describe() const { return FieldsText(u"Point").field(u"x", x); }
};

TEST(DescribeTest, FieldValuesPrintAsARecordShowsThem) {
    // An empty optional prints "null", while an optional holding a null QString prints as empty
    // text. A list of pairs keeps its order inside braces, but a QJsonObject comes out sorted by
    // key, so "a" precedes "b" here.
    const std::vector<std::pair<QString, QString>> cases = {
        {describeValue(qint64(-42)), "-42"},
        {describeValue(24.7), "24.7"},
        {describeValue(0.1 + 0.2), "0.30000000000000004"},  // exact, never rounded away
        {describeValue(true), "true"},
        {describeValue(QStringLiteral("Riyadh")), "Riyadh"},
        {describeValue(std::optional<QString>()), "null"},
        {describeValue(std::optional<QString>(QString())), ""},
        {describeValue(QList<int>{1, 2}), "[1, 2]"},
        {describeValue(QList<std::pair<QString, qint64>>{{"pending", 2}, {"complete", 1}}), "{pending: 2, complete: 1}"},
        {describeValue(QJsonObject{{"b", QJsonArray{1, "x", QJsonValue::Null}}, {"a", QJsonObject{{"c", false}}}}),
         "{a: {c: false}, b: [1, x, null]}"},
        {describeValue(QList<Point>{{1}, {2}}), "[Point(x: 1), Point(x: 2)]"},
        {describeValue(std::variant<int, Point>(Point{3})), "Point(x: 3)"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
    EXPECT_EQ(FieldsText(u"Empty").text(), "Empty()");
    // "Noura" has five letters: lengthOnly shows the count and keeps the name itself out of the
    // text.
    EXPECT_EQ(QString(FieldsText(u"Person").lengthOnly(u"name", QStringLiteral("Noura")).field(u"age", 30)),
              "Person(name: 5 chars, age: 30)");
}

}  // namespace
