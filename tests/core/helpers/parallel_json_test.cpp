#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <random>

#include "core/helpers/parallel_json.h"

#include "support/changed_texts.h"

namespace {

// Qt's whole-document reading of the text, or nullopt where Qt refuses it.
std::optional<QJsonValue> qtRead(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// Orders with items, strings holding brackets, quotes, escapes and non-Latin text.
QByteArray ordersText(int count) {
    QJsonArray orders;
    for (int i = 0; i < count; ++i) {
        QJsonArray items;
        for (int k = 0; k < 3; ++k)
            items.append(QJsonObject{{"id", i * 10 + k}, {"name", QStringLiteral("صنف \"%1\" [x] {y}\\").arg(k)},
                                     {"price", 1.25 * k}, {"gone", QJsonValue::Null}, {"ok", k % 2 == 0}});
        orders.append(QJsonObject{{"id", i}, {"note", QStringLiteral("a,b:c}]\u00e9\U0001F600")}, {"items", items},
                                  {"empty", QJsonArray{}}, {"none", QJsonObject{}}});
    }
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"orders", orders}, {"count", count}}},
                                     {"statuses", QJsonArray{"a", "b"}}})
        .toJson(QJsonDocument::Indented);
}

TEST(ParallelJsonTest, ReadsWhatQtReadsWhereverTheSlicesFall) {
    struct Case {
        const char* name;
        QByteArray text;
    };
    const Case cases[] = {
        {"orders, indented", ordersText(40)},
        {"orders, compact", QJsonDocument::fromJson(ordersText(40)).toJson(QJsonDocument::Compact)},
        {"a top-level list of scalars", R"( [1, -2.5e3, "x", true, false, null, "\"]", "\\", {"k": []}] )"},
        {"escaped quotes before a comma", R"({"a":"\\\"","b":"\\","c":["\\\\\"" , 2]})"},
        {"unicode escapes", R"(["\u00e9\ud83d\ude00", {"\u006b": "v"}])"},
        {"nested lists", "[[[1,2],[3,4]],[[5,6],[7,8]],[[9,10],[11,12]],[]]"},
        {"blank padding", "\r\n\t [ 1 ,\n 2 , \t{ \"a\" : [ 3 , 4 ] } ] \n"},
    };
    for (const Case& c : cases) {
        const std::optional<QJsonValue> expected = qtRead(c.text);
        ASSERT_TRUE(expected) << c.name;
        for (const qsizetype sliceBytes : {1, 4, 16, 64, 1024}) {
            if (c.text.size() < 2 * sliceBytes) continue;
            const std::optional<QJsonValue> parsed = parallel_json::parse(c.text, sliceBytes);
            ASSERT_TRUE(parsed) << c.name << " in slices of " << sliceBytes;
            EXPECT_EQ(*parsed, *expected) << c.name << " in slices of " << sliceBytes;
        }
    }
}

TEST(ParallelJsonTest, RefusesWhatQtRefusesAndWhatItCannotReadAlike) {
    const QByteArray deep = QByteArray(600, '[') + QByteArray(600, ']');
    const QByteArray cases[] = {
        "[1,2,]",                              // a trailing comma
        "[1,2",                                // cut off
        "[1,2]]",                              // a stray closer
        "[1,2] x",                             // text after the document
        "[1 2]",                               // no comma
        "[[1,2}, 3]",                          // brackets that do not pair
        R"({"a":1, "b"})",                     // a member without a value
        R"({"a" 1, "b": 2})",                  // no colon
        R"({1: 2, "b": 3})",                   // a key that is no string
        "[tru, 1, 2]",                         // a bad scalar
        R"(["a\qb", 1, 2])",                   // a bad escape
        R"(["open, 1, 2])",                    // an open string
        "\xEF\xBB\xBF[1, 2, 3]",               // a byte-order mark
        "\f[1, 2, 3]",                         // a blank Qt does not take
        "\"a long bare string\"",              // not a list or object
        R"({"a":1,"b":2,"c":3,"a":4})",        // a key repeated across slices
        deep,                                  // deeper than read here
    };
    for (const QByteArray& text : cases) {
        const std::optional<QJsonValue> parsed = parallel_json::parse(text, 1);
        if (!qtRead(text)) {
            EXPECT_FALSE(parsed) << text.left(60).toStdString();
        } else if (parsed) {
            EXPECT_EQ(*parsed, *qtRead(text)) << text.left(60).toStdString();
        }
    }
    EXPECT_FALSE(parallel_json::parse(R"({"a":1,"b":2,"c":3,"a":4})", 1));
    EXPECT_FALSE(parallel_json::parse(deep, 1));
}

// Every one-byte change of a valid document: read as Qt reads it, or left to Qt.
TEST(ParallelJsonTest, AChangedByteIsNeverReadOtherwiseThanByQt) {
    const QByteArray original = QJsonDocument::fromJson(ordersText(3)).toJson(QJsonDocument::Compact);
    const char replacements[] = {'"', '\\', ',', ':', '[', ']', '{', '}', ' ', 'x', '1', '\0'};
    int readHere = 0;
    forEachChangedText(original, replacements, 7, 3000, [&](const QByteArray& text) {
        const std::optional<QJsonValue> expected = qtRead(text);
        const std::optional<QJsonValue> parsed = parallel_json::parse(text, 8);
        if (!expected) {
            ASSERT_FALSE(parsed) << "read where Qt refuses: " << text.toStdString();
        } else if (parsed) {
            ++readHere;
            ASSERT_EQ(*parsed, *expected) << text.toStdString();
        }
    });
    EXPECT_GT(readHere, 0);
}

TEST(ParallelJsonTest, ASmallDocumentIsLeftToQt) {
    EXPECT_FALSE(parallel_json::parse("[1,2,3]"));
    EXPECT_FALSE(parallel_json::parse(""));
}

}  // namespace
