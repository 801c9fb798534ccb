/*
 * Parses a JSON text in one pass into a flat vector of nodes that hold offsets into the text, so
 * single members can be found and read without building Qt's JSON values. The Builder keeps the
 * open containers on explicit stacks, links each value to its previous sibling and lists an
 * object's members when the object closes; find() searches those lists. Strings with escapes, and
 * whole objects or lists asked for as Qt values, go through QJsonDocument. The Builder gives up on
 * the first thing it does not handle, and parse() then returns none.
 */
#include "core/helpers/json_text_tree.h"

#include <QByteArrayView>
#include <QJsonDocument>
#include <bit>
#include <cmath>

#include "core/helpers/json_text_scan.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Well under Qt's own nesting limit.
constexpr int kMaxDepth = 500;

// These four are the only whitespace JSON allows between tokens; QChar::isSpace would accept more.
bool isSpace(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// Fills an empty tree in a single call of run(). When run() returns false the tree is left half
// built, and parse() drops it.
class JsonTextTree::Builder {
public:
    explicit Builder(JsonTextTree& tree) : tree_(tree), p_(tree.text_.utf16()), n_(tree.text_.size()) {}

    bool run() {
        // Offsets are stored as qint32, so the text length has to stay within that type; the limit
        // here is 2^30 - 1 units.
        if (n_ > 0x3fffffff) return false;
        // Both sizes are estimates that only save reallocations: a text of 1200 units reserves 104
        // nodes and 79 members.
        tree_.nodes_.reserve(static_cast<std::size_t>(n_ / 12 + 4));
        tree_.members_.reserve(static_cast<std::size_t>(n_ / 16 + 4));
        std::vector<int> open;  // the objects and lists the next value belongs to
        std::vector<int> last;  // each one's latest child
        qint32 keyBegin = 0;
        qint32 keyEnd = 0;
        for (;;) {
            // A value starts here.
            skipSpace();
            if (i_ >= n_) return false;
            const int node = static_cast<int>(tree_.nodes_.size());
            // The node is appended before its content is read, so a container always precedes its
            // children and its first child sits at the very next index. first() depends on this
            // order.
            tree_.nodes_.push_back(Node{});
            if (!open.empty()) {
                // A last child of -1 means the container has none yet. Nodes are reached by index
                // because push_back may move the vector's storage.
                if (last.back() >= 0) tree_.nodes_[static_cast<std::size_t>(last.back())].next = node;
                last.back() = node;
                ++tree_.nodes_[static_cast<std::size_t>(open.back())].count;
                tree_.nodes_.back().keyBegin = keyBegin;
                tree_.nodes_.back().keyEnd = keyEnd;
            }
            const char16_t c = p_[i_];
            if (c == u'{' || c == u'[') {
                // This reference holds only because no node is appended while it is in use.
                Node& container = tree_.nodes_.back();
                container.kind = c == u'{' ? Kind::object : Kind::array;
                container.begin = static_cast<qint32>(i_);
                ++i_;
                skipSpace();
                if (i_ < n_ && p_[i_] == (c == u'{' ? u'}' : u']')) {
                    // An empty container is complete at once and never enters the stacks, so
                    // control goes on to the code for an ended value.
                    container.end = static_cast<qint32>(++i_);
                } else {
                    // Only non-empty containers count toward the depth: 500 may be open at once,
                    // and one more makes the parse fail.
                    if (open.size() >= kMaxDepth) return false;
                    open.push_back(node);
                    last.push_back(-1);
                    // In an object the key and colon must be read before the next value starts;
                    // the offsets wait in keyBegin and keyEnd until that value's node exists.
                    if (c == u'{' && !member(&keyBegin, &keyEnd)) return false;
                    continue;
                }
            } else if (c == u'"') {
                if (!stringValue(node)) return false;
            } else if (!scalar(node)) {
                return false;
            }
            // A value ended: close what ends with it; a comma leads to the next value.
            for (;;) {
                skipSpace();
                // With nothing open the root value has ended, and the text is accepted only if
                // nothing but whitespace followed it.
                if (open.empty()) return i_ == n_;
                if (i_ >= n_) return false;
                Node& container = tree_.nodes_[static_cast<std::size_t>(open.back())];
                const bool object = container.kind == Kind::object;
                if (p_[i_] == u',') {
                    ++i_;
                    // A comma must lead to another key or value, so {"a":1,} fails here on the
                    // brace and [1,] fails when scalar() meets the bracket.
                    if (object && !member(&keyBegin, &keyEnd)) return false;
                    break;
                }
                if (p_[i_] != (object ? u'}' : u']')) return false;
                container.end = static_cast<qint32>(++i_);
                // Nested objects have closed and listed their members by now, so this object's
                // entries form one unbroken run in members_.
                if (object) listMembers(open.back());
                open.pop_back();
                last.pop_back();
            }
        }
    }

private:
    // Appends one entry for each child, in text order, and stores where the run begins. For
    // {"a":{"b":1},"c":2} the inner object lists b at 0, then the outer lists a and c at 1 and 2,
    // so its run begins at 1. find() walks the run using the node's count as its length.
    void listMembers(int object) {
        tree_.nodes_[static_cast<std::size_t>(object)].members = static_cast<qint32>(tree_.members_.size());
        for (int child = tree_.first(object); child >= 0; child = tree_.next(child)) {
            const Node& n = tree_.nodes_[static_cast<std::size_t>(child)];
            tree_.members_.push_back(Member{printOf(p_ + n.keyBegin, n.keyEnd - n.keyBegin), child});
        }
    }

    void skipSpace() {
        while (i_ < n_ && isSpace(p_[i_])) ++i_;
    }

    // A member's key and its colon; a key with an escape is left to Qt.
    bool member(qint32* keyBegin, qint32* keyEnd) {
        skipSpace();
        bool escaped = false;
        const qsizetype start = i_;
        // Since no stored key contains an escape, find() and key() can use the raw slice of the
        // text without decoding it.
        if (!string(&escaped) || escaped) return false;
        *keyBegin = static_cast<qint32>(start + 1);
        *keyEnd = static_cast<qint32>(i_ - 1);
        skipSpace();
        if (i_ >= n_ || p_[i_] != u':') return false;
        ++i_;
        return true;
    }

    bool stringValue(int node) {
        const qsizetype start = i_;
        bool escaped = false;
        if (!string(&escaped)) return false;
        Node& n = tree_.nodes_[static_cast<std::size_t>(node)];
        n.kind = Kind::string;
        // The offsets include both quotes, so the slice is a complete JSON string for Qt to read;
        // text() strips them again.
        n.begin = static_cast<qint32>(start);
        n.end = static_cast<qint32>(i_);
        if (!escaped) return true;
        // Escapes are read by Qt itself, the string on its own.
        QJsonParseError error{};
        // The string is wrapped in a list because a QJsonDocument holds an object or a list at its
        // root, not a bare string.
        const QByteArray wrapped = '[' + tree_.slice(n.begin, n.end).toUtf8() + ']';
        const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
        if (error.error != QJsonParseError::NoError || doc.array().size() != 1 || !doc.array().at(0).isString())
            return false;
        n.escaped = true;
        // A string has no children, so count is reused as its index in unescaped_. Code that reads
        // count must therefore look at the kind first.
        n.count = static_cast<qint32>(tree_.unescaped_.size());
        tree_.unescaped_.push_back(doc.array().at(0).toString());
        return true;
    }

    // A string from its opening quote to one past its closing one.
    bool string(bool* escaped) {
        if (i_ >= n_ || p_[i_] != u'"') return false;
        qsizetype i = i_ + 1;
        for (;;) {
            i = special(i);
            // This also catches a backslash at the very end of the text, where the step of two
            // below has moved i past n_.
            if (i >= n_) return false;
            const char16_t c = p_[i];
            if (c == u'"') break;
            if (c == u'\\') {
                *escaped = true;
                i += 2;  // the backslash and the character it escapes
            } else if (isHighSurrogate(c) && i + 1 < n_ && isLowSurrogate(p_[i + 1])) {
                i += 2;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                return false;  // a lone surrogate: its UTF-8 form is Qt's to decide
            } else {
                ++i;
            }
        }
        i_ = i + 1;
        return true;
    }

    // The first quote, backslash or surrogate from `i`; n_ when there is none.
    qsizetype special(qsizetype i) const {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi16(u'"');
        const __m128i backslash = _mm_set1_epi16(u'\\');
        const __m128i surrogates = _mm_set1_epi16(static_cast<short>(0xD800));
        const __m128i zero = _mm_setzero_si128();
        // Eight units are tested per step. The bound keeps each load inside the text, and the
        // plain loop below handles the up to seven units left over.
        for (; i + 8 <= n_; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + i));
            // (unit - 0xD800) >> 11 is zero exactly for the surrogates.
            const __m128i surrogate = _mm_cmpeq_epi16(_mm_srli_epi16(_mm_sub_epi16(units, surrogates), 11), zero);
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)), surrogate);
            const int mask = _mm_movemask_epi8(hit);
            // The mask has one bit per byte and so two per unit, which is why the count is halved:
            // a first hit in unit 3 sets bits 6 and 7, and 6 / 2 gives 3.
            if (mask != 0) return i + std::countr_zero(static_cast<unsigned>(mask)) / 2;
        }
#endif
        for (; i < n_; ++i) {
            const char16_t c = p_[i];
            if (c == u'"' || c == u'\\' || (c >= 0xD800 && c <= 0xDFFF)) return i;
        }
        return n_;
    }

    bool literal(const char16_t* word, qsizetype size) { return json_text_scan::literal(p_, n_, i_, word, size); }

    // true, false, null or a number in JSON's own form, read as Qt reads it.
    bool scalar(int node) {
        Node& n = tree_.nodes_[static_cast<std::size_t>(node)];
        n.begin = static_cast<qint32>(i_);
        // What follows the word is not tested here: for nullx, run() finds the x where a comma, a
        // closing bracket or the end must stand, and fails.
        if (literal(u"null", 4)) {
            n.kind = Kind::null;
        } else if (literal(u"true", 4) || literal(u"false", 5)) {
            n.kind = Kind::boolean;
            // literal() has already moved i_ past the word, so its first letter is looked up at
            // n.begin.
            n.whole = p_[n.begin] == u't' ? 1 : 0;
        } else if (!number(n)) {
            return false;
        }
        n.end = static_cast<qint32>(i_);
        return true;
    }

    bool number(Node& n) {
        const qsizetype start = i_;
        if (i_ < n_ && p_[i_] == u'-') ++i_;
        if (i_ >= n_ || !isDigit(p_[i_])) return false;
        // JSON allows no digits after a leading zero: 012 ends as the number 0, and run() then
        // rejects the 1.
        if (p_[i_] == u'0') ++i_;
        else
            while (i_ < n_ && isDigit(p_[i_])) ++i_;
        bool whole = true;
        if (i_ < n_ && p_[i_] == u'.') {
            whole = false;
            ++i_;
            if (i_ >= n_ || !isDigit(p_[i_])) return false;
            while (i_ < n_ && isDigit(p_[i_])) ++i_;
        }
        if (i_ < n_ && (p_[i_] == u'e' || p_[i_] == u'E')) {
            whole = false;
            ++i_;
            if (i_ < n_ && (p_[i_] == u'+' || p_[i_] == u'-')) ++i_;
            if (i_ >= n_ || !isDigit(p_[i_])) return false;
            while (i_ < n_ && isDigit(p_[i_])) ++i_;
        }
        char digits[64];
        const qsizetype length = i_ - start;
        // The buffer takes numbers of up to 63 characters; a longer one ends the whole parse.
        if (length >= static_cast<qsizetype>(sizeof digits)) return false;
        for (qsizetype k = 0; k < length; ++k) digits[k] = static_cast<char>(p_[start + k]);
        const QByteArrayView text(digits, length);
        n.kind = Kind::number;
        bool ok = false;
        if (whole) {
            // An integer beyond 64 bits, such as 9223372036854775808, fails here and is kept as a
            // double instead, without isWhole being set.
            n.whole = text.toLongLong(&ok);
            if (ok) {
                n.isWhole = true;
                return true;
            }
        }
        n.real = text.toDouble(&ok);
        // A number too large for a double, such as 1e999, makes the parse fail rather than become
        // infinity.
        return ok && std::isfinite(n.real);
    }

    // p_ and n_ describe the text held by this tree, so the builder must not outlive it. i_ is the
    // next unread unit and only moves forward.
    JsonTextTree& tree_;
    const char16_t* p_;
    qsizetype n_;
    qsizetype i_ = 0;
};

std::optional<JsonTextTree> JsonTextTree::parse(QStringView text) {
    JsonTextTree tree(text);
    if (!Builder(tree).run()) return std::nullopt;
    return tree;
}

// Packs the length and the low bytes of the first, middle and last units into 32 bits, lowest byte
// first: "name" gives 4, n, m and e, or 0x656D6E04. Different prints prove the keys differ; equal
// prints prove nothing, so find() still compares the text.
quint32 JsonTextTree::printOf(const char16_t* key, qsizetype size) {
    if (size == 0) return 0;
    return static_cast<quint32>(size & 0xFF) | (static_cast<quint32>(key[0] & 0xFF) << 8) |
           (static_cast<quint32>(key[size / 2] & 0xFF) << 16) | (static_cast<quint32>(key[size - 1] & 0xFF) << 24);
}

// Must pack exactly like the UTF-16 form, or find() would miss keys. Latin-1 bytes equal the low
// bytes of their UTF-16 units, and the uchar casts keep bytes from 0x80 up from sign-extending
// over the other fields.
quint32 JsonTextTree::printOf(QLatin1StringView key) {
    const qsizetype size = key.size();
    if (size == 0) return 0;
    const char* text = key.data();
    return static_cast<quint32>(size & 0xFF) | (static_cast<quint32>(static_cast<uchar>(text[0])) << 8) |
           (static_cast<quint32>(static_cast<uchar>(text[size / 2])) << 16) |
           (static_cast<quint32>(static_cast<uchar>(text[size - 1])) << 24);
}

int JsonTextTree::find(int object, QLatin1StringView key) const {
    const Node& o = nodes_[static_cast<std::size_t>(object)];
    // On other kinds count and members do not describe a run of members, so the loop below must
    // not see them.
    if (o.kind != Kind::object) return -1;
    const quint32 print = printOf(key);
    int found = -1;
    const Member* member = members_.data() + o.members;
    for (const Member* end = member + o.count; member != end; ++member) {
        if (member->print != print) continue;
        const Node& n = nodes_[static_cast<std::size_t>(member->node)];
        // The loop goes on after a match, so the last of several equal keys wins: "a" in
        // {"a":1,"a":2} finds the node of 2.
        if (n.keyEnd - n.keyBegin == key.size() && slice(n.keyBegin, n.keyEnd) == key) found = member->node;
    }
    return found;
}

// Only the first child has a fixed place, right behind its container. A later sibling comes after
// all nodes nested in the one before it and is reached through next().
int JsonTextTree::first(int container) const { return size(container) > 0 ? container + 1 : -1; }

QString JsonTextTree::key(int node) const {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    return slice(n.keyBegin, n.keyEnd).toString();
}

QString JsonTextTree::text(int node) const {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    if (n.escaped) return unescaped_[static_cast<std::size_t>(n.count)];
    // Cuts off the two quotes, so the node must be a string; a number node 123 would come back as
    // 2.
    return slice(n.begin + 1, n.end - 1).toString();
}

QJsonValue JsonTextTree::value(int node) const {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    switch (n.kind) {
        case Kind::null: return QJsonValue(QJsonValue::Null);
        case Kind::boolean: return QJsonValue(n.whole != 0);
        // A whole number is passed on as an integer, which keeps digits above 2^53 that a double
        // would lose.
        case Kind::number: return n.isWhole ? QJsonValue(n.whole) : QJsonValue(n.real);
        case Kind::string: return QJsonValue(text(node));
        case Kind::object: return object(node);
        case Kind::array: return array(node);
    }
    return {};
}

// Has Qt parse the node's slice again on every call, so the cost grows with the size of the
// object. A node of another kind gives an empty object.
QJsonObject JsonTextTree::object(int node) const {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    return QJsonDocument::fromJson(slice(n.begin, n.end).toUtf8()).object();
}

QJsonArray JsonTextTree::array(int node) const {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    return QJsonDocument::fromJson(slice(n.begin, n.end).toUtf8()).array();
}
