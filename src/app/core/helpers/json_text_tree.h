#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// A JSON text read in place: one pass over the text notes where each value lies (one node list
// for the whole document); texts, numbers and nested objects are taken from the text when they
// are read. It reads plain JSON only: a key with an escape, a lone surrogate, a number outside
// JSON's own form, very deep nesting or anything else it does not read exactly as Qt's parser
// would give none, and the caller reads the text with QJsonDocument instead. Every value read
// from it equals the one QJsonDocument::fromJson(text.toUtf8()) holds; of two equal keys in one
// object the last counts, as there. The text must outlive the tree.
class JsonTextTree {
public:
    enum class Kind : quint8 { null, boolean, number, string, object, array };
    static constexpr int kRoot = 0;

    static std::optional<JsonTextTree> parse(QStringView text);
    static std::optional<JsonTextTree> parse(QString&&) = delete;  // the tree would outlive its text

    Kind kind(int node) const { return nodes_[static_cast<std::size_t>(node)].kind; }
    // An object's member under `key` (the last of equal keys); -1 when there is none or `object`
    // is no object.
    int find(int object, QLatin1StringView key) const;
    // The first element or member of an object or list, and the one after a node; -1 past the end.
    int first(int container) const;
    int next(int node) const { return nodes_[static_cast<std::size_t>(node)].next; }
    int size(int container) const { return nodes_[static_cast<std::size_t>(container)].count; }
    // A member's key.
    QString key(int node) const;

    QString text(int node) const;  // a string node's text
    bool boolean(int node) const { return nodes_[static_cast<std::size_t>(node)].whole != 0; }
    // Any node as Qt holds it: objects and lists are read from their text by QJsonDocument.
    QJsonValue value(int node) const;
    QJsonObject object(int node) const;
    QJsonArray array(int node) const;

private:
    // An object's member as its lookups scan it: a short print of its key, then its node.
    struct Member {
        quint32 print;
        qint32 node;
    };
    static quint32 printOf(const char16_t* key, qsizetype size);
    static quint32 printOf(QLatin1StringView key);

    struct Node {
        qint32 begin = 0;  // the value's text, quotes included
        qint32 end = 0;
        qint32 keyBegin = 0;  // a member's key, without its quotes
        qint32 keyEnd = 0;
        qint32 next = -1;
        qint32 count = 0;  // members or elements; an escaped string's index in unescaped_
        qint32 members = 0;  // an object's first entry in members_
        Kind kind = Kind::null;
        bool escaped = false;
        bool isWhole = false;  // a number Qt holds as a whole number
        qint64 whole = 0;      // that number, or a boolean
        double real = 0;
    };
    class Builder;

    explicit JsonTextTree(QStringView text) : text_(text) {}
    QStringView slice(qint32 begin, qint32 end) const { return text_.sliced(begin, end - begin); }

    QStringView text_;
    std::vector<Node> nodes_;
    std::vector<Member> members_;  // each object's members side by side
    std::vector<QString> unescaped_;
};
