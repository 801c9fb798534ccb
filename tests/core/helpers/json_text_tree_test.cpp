/*
 * Holds JsonTextTree to Qt's reading of the same text: where parse gives a tree, its values must
 * equal Qt's, and a text that Qt refuses must give no tree. parse may also refuse a text that Qt
 * accepts, and the caller then falls back on Qt. qtRead gives the expected value, and treeRead
 * rebuilds a Qt value from the tree so the two can be compared. Nodes are plain ints: kRoot is the
 * top, first and next walk the children, and a negative number ends the walk.
 */
#include "core/helpers/json_text_tree.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <iterator>
#include <random>

#include "support/order_payloads.h"

namespace {

// Qt's reading of the text as the realtime payloads are read, or nullopt where Qt refuses it.
std::optional<QJsonValue> qtRead(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // The error has to be checked first: a failed parse leaves an empty document, which would
    // otherwise come back as an empty list.
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    // The top is an object or a list, so whatever is no object is taken as a list.
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// The tree's reading, node by node through its own accessors (objects and lists too).
QJsonValue treeRead(const JsonTextTree& tree, int node) {
    switch (tree.kind(node)) {
        case JsonTextTree::Kind::object: {
            QJsonObject out;
            // For a key that comes twice the later insert replaces the earlier one.
            // {"a":1,"b":2,"a":{"c":3}} therefore ends with "a" as {"c":3}, as Qt reads it.
            for (int member = tree.first(node); member >= 0; member = tree.next(member))
                out.insert(tree.key(member), treeRead(tree, member));
            return out;
        }
        case JsonTextTree::Kind::array: {
            QJsonArray out;
            for (int element = tree.first(node); element >= 0; element = tree.next(element))
                out.append(treeRead(tree, element));
            return out;
        }
        case JsonTextTree::Kind::string: return tree.text(node);
        case JsonTextTree::Kind::boolean: return tree.boolean(node);
        // Numbers and null have no case of their own above and come through value().
        default: return tree.value(node);
    }
}

struct Case {
    const char* name;
    QString text;
};

TEST(JsonTextTreeTest, ReadsPlainJsonAsQtReadsIt) {
    // Built from its four UTF-8 bytes; in a QString it takes two units, a surrogate pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const Case cases[] = {
        {"an order", QString::fromUtf8(R"({"order_id":5,"name":{"en":"Item","ar":"صنف"},"items":[{"id":1,"price":"50.00"},{"id":2}],"x":null,"ok":true,"no":false})")},
        {"empty object and list", R"({"a":{},"b":[],"c":[{}],"d":[[]]})"},
        {"numbers", R"([0,-0,1,-1,2.5,-2.5e3,1E+2,1e-2,1.0,0.000,9007199254740993,9223372036854775807,9223372036854775808,-9223372036854775808,123456789012345678901])"},
        {"escapes in values", R"({"q":"a\"b","s":"\\","u":"\u00e9\ud83d\ude00","t":"tab\tnl\n","sl":"a\/b","lenient":"a\qb"})"},
        {"raw control character and noncharacters", QStringLiteral("{\"a\":\"x\u0001y\",\"b\":\"\uFFFF\uFDD0\"}")},
        {"surrogate pairs", QStringLiteral("{\"k%1\":\"%1 and %1\"}").arg(emoji)},
        {"blank padding", "\r\n\t{ \"a\" : [ 1 , 2 ] ,\n \"b\" :\t\"x\" } \n"},
        {"a key twice: the last counts", R"({"a":1,"b":2,"a":{"c":3}})"},
        {"a top-level list", R"([1,"x",true,null,{"a":[]}])"},
        {"a string holding brackets and commas", R"({"a":"}],{[:","b":"\\\"}"})"},
        {"empty key", R"({"":1})"},
    };
    for (const Case& c : cases) {
        const std::optional<QJsonValue> expected = qtRead(c.text);
        // Qt must accept the text first, or there would be nothing to compare the tree with.
        ASSERT_TRUE(expected) << c.name;
        const std::optional<JsonTextTree> tree = JsonTextTree::parse(c.text);
        ASSERT_TRUE(tree) << c.name;
        // The same tree is read in two ways, which must agree: node by node through the accessors,
        // and in one call of value() on the root.
        EXPECT_EQ(treeRead(*tree, JsonTextTree::kRoot), *expected) << c.name;
        EXPECT_EQ(tree->value(JsonTextTree::kRoot), *expected) << c.name;
    }
}

TEST(JsonTextTreeTest, FindsAMemberByKeyTheLastOfEqualKeys) {
    const QString text = R"({"a":1,"ab":2,"b":{"a":3},"a":4})";
    const std::optional<JsonTextTree> tree = JsonTextTree::parse(text);
    ASSERT_TRUE(tree);
    // "a" stands in the root twice, as 1 and as 4, and the later one is found. The 3 inside "b" is
    // not considered, because find looks at the direct members of the node it is given.
    EXPECT_EQ(tree->value(tree->find(JsonTextTree::kRoot, QLatin1StringView("a"))), QJsonValue(4));
    EXPECT_EQ(tree->value(tree->find(JsonTextTree::kRoot, QLatin1StringView("ab"))), QJsonValue(2));
    EXPECT_EQ(tree->find(JsonTextTree::kRoot, QLatin1StringView("c")), -1);
    // An empty key is searched for like another and is not found here; it does not match the first
    // member.
    EXPECT_EQ(tree->find(JsonTextTree::kRoot, QLatin1StringView("")), -1);
    const int inner = tree->find(JsonTextTree::kRoot, QLatin1StringView("b"));
    // The size of an object counts its own members, here the single "a".
    EXPECT_EQ(tree->size(inner), 1);
    EXPECT_EQ(tree->value(tree->find(inner, QLatin1StringView("a"))), QJsonValue(3));
    const QString listText = QStringLiteral(R"([1,2,3,{"a":1}])");
    const std::optional<JsonTextTree> list = JsonTextTree::parse(listText);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->find(JsonTextTree::kRoot, QLatin1StringView("a")), -1) << "a list has no members";

    // Keys alike in length, ends and middle, and a letter whose low byte is another's.
    const QString alike = QString::fromUtf8(R"({"axbc":1,"aybc":2,"Å¡":3,"standard_code":4,"standard_code_type":5})");
    const std::optional<JsonTextTree> keys = JsonTextTree::parse(alike);
    ASSERT_TRUE(keys);
    // "axbc", "aybc" and the absent "azbc" differ in one letter, so a comparison that skipped a
    // letter would return the wrong member or find one that is not there.
    EXPECT_EQ(keys->value(keys->find(JsonTextTree::kRoot, QLatin1StringView("aybc"))), QJsonValue(2));
    EXPECT_EQ(keys->value(keys->find(JsonTextTree::kRoot, QLatin1StringView("axbc"))), QJsonValue(1));
    EXPECT_EQ(keys->find(JsonTextTree::kRoot, QLatin1StringView("azbc")), -1);
    // "a" begins two of the keys but is none of them, so a matching start is not enough.
    EXPECT_EQ(keys->find(JsonTextTree::kRoot, QLatin1StringView("a")), -1);
    // "standard_code" is also the start of "standard_code_type"; both must be found, each with its
    // own value.
    EXPECT_EQ(keys->value(keys->find(JsonTextTree::kRoot, QLatin1StringView("standard_code"))), QJsonValue(4));
    EXPECT_EQ(keys->value(keys->find(JsonTextTree::kRoot, QLatin1StringView("standard_code_type"))), QJsonValue(5));
}

// What the tree does not read exactly as Qt would it leaves to Qt: the caller reads the text as
// a document then, and gets Qt's answer, a value or a refusal.
TEST(JsonTextTreeTest, LeavesToQtWhatItDoesNotReadExactly) {
    // The cases above the inner comment are kept from the tree although Qt may still read them, so
    // a refusal does not mean that the text is bad JSON. The two lone surrogates are joined in as
    // single QChars, since half a pair has no UTF-8 form.
    const Case cases[] = {
        {"a key with an escape", R"({"\u0061":1})"},
        {"a lone high surrogate", QStringLiteral("{\"a\":\"x") + QChar(0xD800) + QStringLiteral("y\"}")},
        {"a lone low surrogate at the end", QStringLiteral("{\"a\":\"x") + QChar(0xDC00) + QStringLiteral("\"}")},
        {"a number Qt reads loosely", "[1.]"},
        {"a byte-order mark", QChar(0xFEFF) + QStringLiteral("[1]")},
        {"a number out of range", "[1e400]"},
        {"very deep nesting", QString(600, u'[') + QString(600, u']')},
        // Refused by Qt too.
        {"a leading zero", "[01]"},
        {"a bare minus", "[-]"},
        {"a trailing comma", R"({"a":1,})"},
        {"text after the end", R"({"a":1} x)"},
        {"an unterminated string", R"({"a":"x)"},
        {"a missing colon", R"({"a" 1})"},
        {"a form feed as space", "[1,\f2]"},
        {"a bad escape sequence", R"({"a":"\u12"})"},
        {"empty", ""},
        {"a cut-off object", R"({"a":[1,2)"},
        {"mismatched brackets", R"({"a":[1,2}])"},
    };
    // Checks just the refusal; what Qt makes of these texts is not compared here.
    for (const Case& c : cases) EXPECT_FALSE(JsonTextTree::parse(c.text)) << c.name;
}

// Every one-character change of an order payload: read as Qt reads it, or left to Qt.
TEST(JsonTextTreeTest, AChangedCharacterIsNeverReadOtherwiseThanByQt) {
    // The compact form has no padding between tokens, so the changes fall on the tokens
    // themselves.
    const QString original = QString::fromUtf8(
        QJsonDocument(order_payloads::mainOrder(5, 3, 1)).toJson(QJsonDocument::Compact));
    // The characters that shape JSON, parts of numbers and words, a null character, a letter
    // outside ASCII and half a surrogate pair.
    const char16_t replacements[] = {u'"', u'\\', u',', u':', u'[', u']', u'{', u'}', u' ',
                                     u'x', u'1', u'e', u'.', u'-', u'\0', u'\u00e9', u'\xD800'};
    // The fixed seed repeats the same changes from run to run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(11);
    std::uniform_int_distribution<qsizetype> position(0, original.size() - 1);
    int readHere = 0;
    for (int round = 0; round < 3000; ++round) {
        QString text = original;
        const qsizetype at = position(random);
        // One round in three deletes the character and the others overwrite it. There are 17
        // replacements, and 17 shares no factor with 3, so the skipped rounds keep none of them
        // out: round 0 deletes, but round 17 writes the quote at index 0.
        if (round % 3 == 0) text.remove(at, 1);
        else text[at] = QChar(replacements[round % std::size(replacements)]);
        const std::optional<QJsonValue> expected = qtRead(text);
        const std::optional<JsonTextTree> tree = JsonTextTree::parse(text);
        // Qt's refusal binds the tree, and where both read, the values must match. A tree that
        // refuses what Qt reads passes without a check, because the caller then asks Qt.
        if (!expected) {
            ASSERT_FALSE(tree) << "read where Qt refuses: " << text.toStdString();
        } else if (tree) {
            ++readHere;
            ASSERT_EQ(treeRead(*tree, JsonTextTree::kRoot), *expected) << text.toStdString();
        }
    }
    // A parser that refused everything would pass the loop above, so at least one changed text
    // must have been read by the tree.
    EXPECT_GT(readHere, 0);
}

}  // namespace
