#include "core/helpers/parallel_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/helpers/work_pool.h"

namespace parallel_json {
namespace {

// Well under Qt's own nesting limit, so a document this reads is never one Qt would refuse as
// too deep.
constexpr int kMaxDepth = 500;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One slice of a list's elements or an object's members, with its brackets, parsed by Qt.
struct Slice {
    QByteArray text;
    QJsonDocument doc;
    bool ok = false;
};

// A list or object cut into parts in order: slices, and members too large for one slice, each
// cut in turn (with its key's text when the parent is an object).
struct Node {
    struct Part {
        qsizetype slice = -1;
        std::unique_ptr<Node> child;
        QByteArray keyText;
    };
    bool isObject = false;
    std::vector<Part> parts;
};

class Planner {
public:
    Planner(const QByteArray& text, qsizetype sliceBytes)
        : data_(text.constData()), size_(text.size()), sliceBytes_(sliceBytes) {}

    std::vector<Slice> slices;

    qsizetype skipSpace(qsizetype at) const {
        while (at < size_ && isSpace(data_[at])) ++at;
        return at;
    }

    // Cuts the list or object in [begin, end) (brackets included) into `node`; false when its
    // form is not plain JSON.
    bool plan(qsizetype begin, qsizetype end, int depth, Node& node) {
        const bool isObject = data_[begin] == '{';
        const char close = isObject ? '}' : ']';
        node.isObject = isObject;
        qsizetype at = skipSpace(begin + 1);
        if (at == end - 1 && data_[at] == close) {
            node.parts.push_back({addSlice(QByteArray(data_ + begin, end - begin)), nullptr, {}});
            return true;
        }
        qsizetype sliceStart = -1;
        qsizetype sliceEnd = -1;
        auto flush = [&] {
            if (sliceStart < 0) return;
            QByteArray text;
            text.reserve(sliceEnd - sliceStart + 2);
            text.append(isObject ? '{' : '[').append(data_ + sliceStart, sliceEnd - sliceStart).append(close);
            node.parts.push_back({addSlice(std::move(text)), nullptr, {}});
            sliceStart = -1;
        };
        for (;;) {
            const qsizetype itemStart = at;
            qsizetype keyEnd = -1;
            if (isObject) {
                if (at >= end || data_[at] != '"') return false;
                keyEnd = stringEnd(at);
                if (keyEnd < 0 || keyEnd >= end) return false;
                at = skipSpace(keyEnd);
                if (at >= end || data_[at] != ':') return false;
                at = skipSpace(at + 1);
            }
            if (at >= end - 1) return false;
            const qsizetype valueStart = at;
            const qsizetype valueEnd = valueEndOf(at, depth + 1);
            if (valueEnd <= valueStart || valueEnd > end - 1) return false;
            const bool container = data_[valueStart] == '{' || data_[valueStart] == '[';
            if (container && valueEnd - valueStart >= 2 * sliceBytes_) {
                flush();
                Node::Part part{-1, std::make_unique<Node>(), {}};
                if (isObject) part.keyText = QByteArray(data_ + itemStart, keyEnd - itemStart);
                if (!plan(valueStart, valueEnd, depth + 1, *part.child)) return false;
                node.parts.push_back(std::move(part));
            } else {
                if (sliceStart < 0) sliceStart = itemStart;
                sliceEnd = valueEnd;
                if (sliceEnd - sliceStart >= sliceBytes_) flush();
            }
            at = skipSpace(valueEnd);
            if (at >= end) return false;
            if (data_[at] == close) {
                if (at != end - 1) return false;
                break;
            }
            if (data_[at] != ',') return false;
            at = skipSpace(at + 1);
        }
        flush();
        return true;
    }

private:
    qsizetype addSlice(QByteArray text) {
        slices.push_back({std::move(text), {}, false});
        return static_cast<qsizetype>(slices.size()) - 1;
    }

    // One past the closing quote of the string opening at `at`, or -1.
    qsizetype stringEnd(qsizetype at) const {
        for (++at; at < size_; ++at) {
            const char* stop = static_cast<const char*>(std::memchr(data_ + at, '"', size_ - at));
            if (!stop) return -1;
            qsizetype quote = stop - data_;
            qsizetype backslashes = 0;
            while (quote - 1 - backslashes > at - 1 && data_[quote - 1 - backslashes] == '\\') ++backslashes;
            if (backslashes % 2 == 0) return quote + 1;
            at = quote;
        }
        return -1;
    }

    // One past the value starting at `at`, or -1 when it is cut off, too deep or its brackets do
    // not pair. A scalar ends at the next space or punctuation; Qt checks its text.
    qsizetype valueEndOf(qsizetype at, int depth) const {
        const char first = data_[at];
        if (first == '"') return stringEnd(at);
        if (first != '{' && first != '[') {
            while (at < size_) {
                const char c = data_[at];
                if (isSpace(c) || c == ',' || c == ']' || c == '}' || c == ':') break;
                ++at;
            }
            return at;
        }
        std::string open;
        for (; at < size_; ++at) {
            const char c = data_[at];
            if (c == '"') {
                at = stringEnd(at);
                if (at < 0) return -1;
                --at;
            } else if (c == '{' || c == '[') {
                open.push_back(c);
                if (depth + static_cast<int>(open.size()) > kMaxDepth) return -1;
            } else if (c == '}' || c == ']') {
                if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return -1;
                open.pop_back();
                if (open.empty()) return at + 1;
            }
        }
        return -1;
    }

    const char* data_;
    qsizetype size_;
    qsizetype sliceBytes_;
};

std::optional<QString> keyOf(const QByteArray& keyText) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("{" + keyText + ":0}", &error);
    if (error.error != QJsonParseError::NoError || doc.object().size() != 1) return std::nullopt;
    return doc.object().begin().key();
}

// Joins the parsed slices back; nullopt when a key comes twice across parts (Qt's own rule for a
// repeated key is kept by reading the document whole instead).
std::optional<QJsonValue> join(const Node& node, const std::vector<Slice>& slices) {
    if (node.parts.size() == 1 && node.parts.front().slice >= 0) {
        const QJsonDocument& doc = slices[node.parts.front().slice].doc;
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    }
    if (node.isObject) {
        QJsonObject out;
        for (const Node::Part& part : node.parts) {
            if (part.slice >= 0) {
                const QJsonObject members = slices[part.slice].doc.object();
                for (auto it = members.begin(); it != members.end(); ++it) {
                    if (out.contains(it.key())) return std::nullopt;
                    out.insert(it.key(), it.value());
                }
                continue;
            }
            const std::optional<QString> key = keyOf(part.keyText);
            if (!key || out.contains(*key)) return std::nullopt;
            std::optional<QJsonValue> value = join(*part.child, slices);
            if (!value) return std::nullopt;
            out.insert(*key, *value);
        }
        return out;
    }
    QJsonArray out;
    for (const Node::Part& part : node.parts) {
        if (part.slice >= 0) {
            for (const QJsonValue& value : slices[part.slice].doc.array()) out.append(value);
            continue;
        }
        std::optional<QJsonValue> value = join(*part.child, slices);
        if (!value) return std::nullopt;
        out.append(*value);
    }
    return out;
}

}  // namespace

std::optional<QJsonValue> parse(const QByteArray& text, qsizetype sliceBytes) {
    if (sliceBytes < 1 || text.size() < 2 * sliceBytes) return std::nullopt;
    Planner planner(text, sliceBytes);
    const qsizetype begin = planner.skipSpace(0);
    qsizetype end = text.size();
    while (end > begin && isSpace(text[end - 1])) --end;
    if (end - begin < 2 || (text[begin] != '{' && text[begin] != '[')) return std::nullopt;
    Node root;
    if (!planner.plan(begin, end, 0, root)) return std::nullopt;
    std::vector<Slice>& slices = planner.slices;
    work_pool::forEach(slices, [](Slice& slice) {
        QJsonParseError error{};
        slice.doc = QJsonDocument::fromJson(slice.text, &error);
        slice.ok = error.error == QJsonParseError::NoError;
        slice.text = QByteArray();
    });
    for (const Slice& slice : slices)
        if (!slice.ok) return std::nullopt;
    return join(root, slices);
}

}  // namespace parallel_json
