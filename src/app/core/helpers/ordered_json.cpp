/*
 * Builds compact JSON text in which the members keep the order of the calls. OrderedJsonObject and
 * OrderedJsonArray hold each value as finished text, so a nested container is captured as it
 * stands when added, and later changes to it don't reach the parent. JsonObjectWriter skips that
 * store and appends to a single buffer, which take() must close. Both ways use the same string
 * escaping.
 */
#include "core/helpers/ordered_json.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace ordered_json {

namespace {

// A JSON string as QJsonDocument writes it: quotes, backslashes and control characters escaped,
// everything else as UTF-8. Runs of plain bytes are copied whole.
void appendQuoted(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    out.append('"');
    qsizetype plain = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // The cast keeps UTF-8 bytes of 0x80 and above out of the control range; as a signed char
        // they would be negative and pass for less than 0x20.
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Writes out the plain run before the special byte. For a"b the quote is at 1: "a" is
        // copied, `plain` becomes 2, and "b" is left for the append after the loop.
        out.append(data + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"': out.append("\\\"", 2); break;
            case '\\': out.append("\\\\", 2); break;
            case '\b': out.append("\\b", 2); break;
            case '\f': out.append("\\f", 2); break;
            case '\n': out.append("\\n", 2); break;
            case '\r': out.append("\\r", 2); break;
            case '\t': out.append("\\t", 2); break;
            default: {
                static const char hex[] = "0123456789abcdef";
                const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
                out.append(escaped, 6);
            }
        }
    }
    // The run after the last escaped byte, which is the whole text when nothing needed escaping.
    out.append(data + plain, size - plain);
    out.append('"');
}

QByteArray quoted(const QString& text) {
    QByteArray out;
    // Room for plain ASCII and two quotes; escapes and longer UTF-8 sequences make the buffer
    // grow.
    out.reserve(text.size() + 2);
    appendQuoted(out, text);
    return out;
}

}  // namespace

QByteArray encode(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String: return quoted(value.toString());
        case QJsonValue::Bool: return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        case QJsonValue::Null: return QByteArrayLiteral("null");
        case QJsonValue::Object: return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        case QJsonValue::Array: return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
        // JSON has no undefined, and writing nothing would leave a key without a value.
        case QJsonValue::Undefined: return QByteArrayLiteral("null");
        default: {
            // A scalar: write it inside an array and take the brackets off.
            const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
            return wrapped.mid(1, wrapped.size() - 2);
        }
    }
}

void appendNumber(QByteArray& out, double value) {
    if (!qIsFinite(value)) {
        out.append("null", 4);
        return;
    }
    // Whole numbers up to 2^53 are written out in full, as Qt's writer does.
    const double magnitude = std::abs(value);
    // The 'f' form never uses an exponent, while 'g' may choose one for a round value such as
    // 1e15. Fractions and larger magnitudes take 'g'.
    const bool whole = magnitude <= 9007199254740992.0 && magnitude == std::floor(magnitude);
    out.append(QByteArray::number(value, whole ? 'f' : 'g', QLocale::FloatingPointShortest));
}

void appendText(QByteArray& out, const QString& text) { appendQuoted(out, text); }

QByteArray encodeTexts(const QStringList& texts) {
    QByteArray out;
    qsizetype length = 2;
    // Each text counts two quotes and a comma, on top of the two brackets: "a" and "b" reserve 2 +
    // 4 + 4 = 10 bytes for the 9 written.
    for (const auto& text : texts) length += text.size() + 3;
    out.reserve(length);
    out.append('[');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) out.append(',');
        appendQuoted(out, texts[i]);
    }
    out.append(']');
    return out;
}

}  // namespace ordered_json

namespace {
QByteArray quotedKey(const QString& key) { return ordered_json::encode(QJsonValue(key)); }
}  // namespace

// Searches the entries one by one, so an insert costs time in proportion to the members already
// held. The JSON text is stored as given, without a check.
OrderedJsonObject& OrderedJsonObject::insertRaw(const QString& key, QByteArray json) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(json);
            return *this;
        }
    }
    entries_.append({key, std::move(json)});
    return *this;
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value) {
    return insertRaw(key, ordered_json::encode(value));
}
OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonObject& value) {
    // The text is made before the entries change, so an object inserted into itself holds its
    // earlier state.
    return insertRaw(key, value.toJson());
}
OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonArray& value) {
    return insertRaw(key, value.toJson());
}

bool OrderedJsonObject::contains(const QString& key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return true;
    return false;
}

// Joins the stored texts anew at each call and leaves the entries as they are, so more members can
// follow. No members give {}.
QByteArray OrderedJsonObject::toJson() const {
    QByteArray out;
    out.append('{');
    bool first = true;
    for (const auto& [key, json] : entries_) {
        if (!first) out.append(',');
        first = false;
        out.append(quotedKey(key)).append(':').append(json);
    }
    out.append('}');
    return out;
}

JsonObjectWriter::JsonObjectWriter(qsizetype reserve) {
    out_.reserve(reserve);
    out_.append('{');
}

// Starts a member and returns the buffer, to which the caller must append exactly one value. A
// size above 1 means a member already follows the opening brace, so a comma goes first. The name
// is copied without escaping, and a repeated name adds a second member instead of replacing the
// first.
QByteArray& JsonObjectWriter::key(const char* key) {
    if (out_.size() > 1) out_.append(',');
    out_.append('"').append(key).append("\":", 2);
    return out_;
}

JsonObjectWriter& JsonObjectWriter::text(const char* name, const QString& value) {
    ordered_json::appendText(key(name), value);
    return *this;
}
// No value writes null, while an empty string that is present writes "".
JsonObjectWriter& JsonObjectWriter::text(const char* name, const std::optional<QString>& value) {
    return value ? text(name, *value) : null(name);
}
JsonObjectWriter& JsonObjectWriter::number(const char* name, double value) {
    ordered_json::appendNumber(key(name), value);
    return *this;
}
JsonObjectWriter& JsonObjectWriter::number(const char* name, const std::optional<double>& value) {
    return value ? number(name, *value) : null(name);
}
JsonObjectWriter& JsonObjectWriter::integer(const char* name, const std::optional<qint64>& value) {
    if (!value) return null(name);
    // The digits come straight from the 64-bit integer, not through a double, so values beyond
    // 2^53 stay exact.
    key(name).append(QByteArray::number(*value));
    return *this;
}
JsonObjectWriter& JsonObjectWriter::boolean(const char* name, bool value) {
    key(name).append(value ? "true" : "false");
    return *this;
}
JsonObjectWriter& JsonObjectWriter::null(const char* name) {
    key(name).append("null", 4);
    return *this;
}
JsonObjectWriter& JsonObjectWriter::raw(const char* name, const QByteArray& json) {
    key(name).append(json);
    return *this;
}

// Closes the object and moves the buffer out without a copy. The opening brace, written only by
// the constructor, leaves with it, so the writer can't start another object.
QByteArray JsonObjectWriter::take() {
    out_.append('}');
    return std::move(out_);
}

OrderedJsonArray& OrderedJsonArray::append(const QJsonValue& value) {
    items_.append(ordered_json::encode(value));
    return *this;
}
OrderedJsonArray& OrderedJsonArray::append(const OrderedJsonObject& value) {
    items_.append(value.toJson());
    return *this;
}
OrderedJsonArray& OrderedJsonArray::append(const OrderedJsonArray& value) {
    items_.append(value.toJson());
    return *this;
}

// Commas go only between items, so an empty list gives [].
QByteArray OrderedJsonArray::toJson() const {
    QByteArray out;
    out.append('[');
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (i > 0) out.append(',');
        out.append(items_[i]);
    }
    out.append(']');
    return out;
}
