// The in-place reader of large answers against Qt's parser: every value it reads must equal the one
// QJsonDocument::fromJson holds for the same text (it may decline: the caller reads with Qt then),
// and a model reader over it must read each field as one over Qt's object does.
#include <QJsonDocument>

#include "core/helpers/json_model_reader.h"
#include "core/helpers/json_text_tree.h"
#include "fuzz_support.h"

namespace {

// A field's reading, or none when the reader raised its decoding error.
template <class Read>
auto outcome(Read read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

template <class Read>
void sameField(const JsonModelReader& tree, const JsonModelReader& qt, const QByteArray& key, Read read) {
    if (outcome([&] { return read(tree); }) != outcome([&] { return read(qt); }))
        fuzz::fail("a model reader over the tree reads a field otherwise than over Qt's object", key);
}

void compareReaders(const JsonTextTree& tree, const QJsonObject& object) {
    const JsonModelReader overTree(tree, JsonTextTree::kRoot, "Fuzz");
    const JsonModelReader overQt(object, "Fuzz");
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QByteArray latin = it.key().toLatin1();
        if (it.key() != QString::fromLatin1(latin)) continue;
        const QLatin1StringView key(latin);
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.raw(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.has(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.stringValue(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.optInt(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.optNumber(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.optText(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.optBool(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.optObject(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.optList(key); });
        sameField(overTree, overQt, latin, [&](const JsonModelReader& r) { return r.optDateTime(key); });
    }
}

// Walks the tree as the mappers do (lookups, members, texts) so each accessor meets odd input.
void walk(const JsonTextTree& tree, int node, int depth) {
    if (depth > 64) return;
    switch (tree.kind(node)) {
        case JsonTextTree::Kind::string: (void)tree.text(node); break;
        case JsonTextTree::Kind::boolean: (void)tree.boolean(node); break;
        case JsonTextTree::Kind::object:
            for (int child = tree.first(node); child >= 0; child = tree.next(child)) {
                const QString key = tree.key(child);
                const QByteArray latin = key.toLatin1();
                if (key == QString::fromLatin1(latin) && tree.find(node, QLatin1StringView(latin)) < 0)
                    fuzz::fail("JsonTextTree::find misses a member's key", latin);
                walk(tree, child, depth + 1);
            }
            break;
        case JsonTextTree::Kind::array:
            for (int child = tree.first(node); child >= 0; child = tree.next(child)) walk(tree, child, depth + 1);
            break;
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<JsonTextTree> tree = JsonTextTree::parse(text);
    if (!tree) return 0;
    walk(*tree, JsonTextTree::kRoot, 0);
    // Qt holds only objects and lists; the reader's callers refuse any other root.
    const JsonTextTree::Kind root = tree->kind(JsonTextTree::kRoot);
    if (root != JsonTextTree::Kind::object && root != JsonTextTree::Kind::array) return 0;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) fuzz::fail("JsonTextTree read a text Qt refuses", text.toUtf8());
    const QJsonValue whole = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    const QJsonValue read = tree->value(JsonTextTree::kRoot);
    if (read != whole)
        fuzz::fail("JsonTextTree disagrees with QJsonDocument",
                   "tree: " + fuzz::compact(read) + "\nQt: " + fuzz::compact(whole) + "\ntext: " + text.toUtf8());
    if (doc.isObject()) compareReaders(*tree, doc.object());
    return 0;
}
