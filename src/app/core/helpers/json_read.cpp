/*
 * Turns single JSON values and object fields into C++ types under two sets of rules. The value
 * functions of json_read give none for anything they cannot read, and its require functions turn
 * that none into a JsonReadError, with one text for a missing key and another for an unreadable
 * value. The json_read::record functions treat null like a missing key and raise on a value of the
 * wrong kind even in their optional forms. There a required reader calls its optional twin and
 * passes the result through required(), so both share one reading.
 */
#include "core/helpers/json_read.h"
#include "core/helpers/json_read_record.h"

#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace json_read {
namespace {

// The bound lies below 2^53 (about 9.007e15), up to which a double holds every whole number
// exactly, so the cast in text() cannot overflow or print digits the number never had.
bool isWhole(double d) { return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15; }

[[noreturn]] void fail(const QString& key, const char* what) {
    throw JsonReadError(QStringLiteral("JSON field \"%1\" %2").arg(key, QLatin1String(what)).toStdString());
}

}  // namespace

std::optional<qint64> wholePart(double d) {
    // NaN would pass both range comparisons below as false and reach the cast, so it has to stop
    // here.
    if (!std::isfinite(d)) return std::nullopt;
    const double whole = std::trunc(d);
    // The lower bound is inclusive and the upper exclusive because -2^63 is a valid qint64 while
    // 2^63 is one past the largest. Both are exact doubles; the largest qint64 is not and would
    // round up to 2^63.
    if (whole < -0x1p63 || whole >= 0x1p63) return std::nullopt;
    return static_cast<qint64>(whole);
}

std::optional<qint64> exactInteger(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    const std::optional<qint64> whole = wholePart(d);
    // Converting back exposes a lost fraction: 2.5 becomes 2, which differs, and gives none; 3.0
    // becomes 3 and passes.
    if (!whole || static_cast<double>(*whole) != d) return std::nullopt;
    return whole;
}

std::optional<qint64> toInt64(const QJsonValue& value) {
    if (value.isDouble()) return wholePart(value.toDouble());
    if (value.isString()) {
        const QString s = value.toString().trimmed();
        bool ok = false;
        // The integer parse goes first because a double cannot hold every 64-bit integer:
        // "9007199254740993" stays exact here but would end in 2 as a double. Texts such as "12.7"
        // or "1e3" fail here and reach the double parse, giving 12 and 1000.
        const qint64 n = s.toLongLong(&ok);
        if (ok) return n;
        const double d = s.toDouble(&ok);
        if (ok) return wholePart(d);
    }
    return std::nullopt;
}

std::optional<int> toInt(const QJsonValue& value) {
    const auto n = toInt64(value);
    // The range is tested on the 64-bit value before narrowing, so 3000000000 gives none instead
    // of wrapping to a negative int.
    if (!n || *n > std::numeric_limits<int>::max() || *n < std::numeric_limits<int>::min()) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<double> toDouble(const QJsonValue& value) {
    if (value.isDouble()) return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

std::optional<QString> toString(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    // Only these two kinds may go on to text(), which would turn null into "null" and an array
    // into JSON text instead of giving none.
    if (value.isDouble() || value.isBool()) return text(value);
    return std::nullopt;
}

std::optional<bool> toBool(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == 1) return true;
        if (d == 0) return false;
        // A number such as 2 is no clear answer and gives none, whereas flagValue below takes any
        // non-zero number as true.
        return std::nullopt;
    }
    if (value.isString()) {
        const QString s = value.toString().trimmed().toLower();
        if (s == u"true" || s == u"1") return true;
        if (s == u"false" || s == u"0") return false;
    }
    return std::nullopt;
}

QString text(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String: return value.toString();
        case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double: {
            const double d = value.toDouble();
            // Printing through qint64 gives 5 for 5.0 and keeps large whole numbers out of the
            // exponent form that 'g' may choose.
            if (isWhole(d)) return QString::number(static_cast<qint64>(d));
            // The shortest form uses just the digits needed to read the same double back, so 0.1
            // prints as 0.1.
            return QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        case QJsonValue::Null:
        case QJsonValue::Undefined: return QStringLiteral("null");
    }
    return {};
}

int requireInt(const QJsonObject& o, const QString& key) {
    // A key holding null counts as present, so it passes this test and is reported as not an
    // integer rather than as missing. The other require functions behave the same way.
    if (!o.contains(key)) fail(key, "is missing");
    const auto v = optInt(o, key);
    if (!v) fail(key, "is not an integer");
    return *v;
}

QString requireString(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const auto v = optString(o, key);
    if (!v) fail(key, "is not a text");
    return *v;
}

double requireDouble(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const auto v = optDouble(o, key);
    if (!v) fail(key, "is not a number");
    return *v;
}

bool requireBool(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const auto v = optBool(o, key);
    if (!v) fail(key, "is not a boolean");
    return *v;
}

QJsonObject requireObject(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const QJsonValue v = o.value(key);
    // There is no lenient conversion for objects: a text that contains JSON is not parsed and
    // raises the error.
    if (!v.isObject()) fail(key, "is not an object");
    return v.toObject();
}

}  // namespace json_read

namespace json_read::record {
namespace {

// QJsonObject::value() returns Undefined for a key that is not there, so this one test covers both
// a missing key and an explicit null.
bool absent(const QJsonValue& value) { return value.isNull() || value.isUndefined(); }

[[noreturn]] void wrongKind(const QString& what, const char* kind) {
    throw JsonReadError(QStringLiteral("JSON field \"%1\" is not %2").arg(what, QLatin1String(kind)).toStdString());
}

[[noreturn]] void missing(const QString& key) {
    throw JsonReadError(QStringLiteral("JSON field \"%1\" is missing").arg(key).toStdString());
}

// Half away from zero; none outside 64 bits.
std::optional<qint64> rounded(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    const double r = std::round(d);
    // The range is tested after rounding because the rounded value is what gets cast.
    if (r < -0x1p63 || r >= 0x1p63) return std::nullopt;
    return static_cast<qint64>(r);
}

// None means the value was absent and nothing else; an unreadable value raises. The required
// readers depend on that difference.
std::optional<qint64> wholeValue(const QJsonValue& value, const QString& what) {
    if (absent(value)) return std::nullopt;
    std::optional<qint64> n;
    if (value.isDouble()) {
        n = rounded(value.toDouble());
    } else if (value.isString()) {
        const QString s = value.toString().trimmed();
        bool ok = false;
        const qint64 exact = s.toLongLong(&ok);
        // Integer text returns at once with all its digits. Text such as "2.5" goes through the
        // double parse and rounds to 3, where json_read::toInt64 would give 2.
        if (ok) return exact;
        const double d = s.toDouble(&ok);
        if (ok) n = rounded(d);
    }
    if (!n) wrongKind(what, "a whole number");
    return n;
}

std::optional<double> realValue(const QJsonValue& value, const QString& what) {
    if (absent(value)) return std::nullopt;
    if (value.isDouble()) return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    wrongKind(what, "a number");
}

std::optional<bool> flagValue(const QJsonValue& value, const QString& what) {
    if (absent(value)) return std::nullopt;
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) return value.toDouble() != 0;
    // The text is compared as it stands, without trimming or case folding, so "True" and "1" give
    // false here although toBool reads both as true.
    if (value.isString()) return value.toString() == u"true";
    wrongKind(what, "a flag");
}

std::optional<QDateTime> dateTimeValue(const QJsonValue& value, const QString& what) {
    if (absent(value)) return std::nullopt;
    if (value.isDouble()) {
        // A number outside 64 bits leaves the optional empty and falls through to the error at the
        // end, as does a text that does not parse.
        if (const std::optional<qint64> ms = rounded(value.toDouble())) return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
    } else if (value.isString()) {
        if (std::optional<QDateTime> parsed = parseIsoDateTime(value.toString())) return parsed;
    }
    wrongKind(what, "a date-time");
}

// The optional readers raise on a wrong kind themselves, so an empty optional arriving here stands
// for an absent key and is reported as missing.
template <class T>
T required(const std::optional<T>& value, const QString& key) {
    if (!value) missing(key);
    return *value;
}

}  // namespace

std::optional<qint64> optWhole(const QJsonObject& o, const QString& key) { return wholeValue(o.value(key), key); }
qint64 whole(const QJsonObject& o, const QString& key) { return required(optWhole(o, key), key); }
std::optional<double> optReal(const QJsonObject& o, const QString& key) { return realValue(o.value(key), key); }
double real(const QJsonObject& o, const QString& key) { return required(optReal(o, key), key); }

std::optional<QString> optText(const QJsonObject& o, const QString& key) {
    const QJsonValue value = o.value(key);
    if (absent(value)) return std::nullopt;
    // The namespace must be spelled out: inside record, plain text finds the function taking an
    // object and a key, which hides the outer one.
    return json_read::text(value);
}
QString text(const QJsonObject& o, const QString& key) { return required(optText(o, key), key); }

std::optional<bool> optFlag(const QJsonObject& o, const QString& key) { return flagValue(o.value(key), key); }
bool flag(const QJsonObject& o, const QString& key) { return required(optFlag(o, key), key); }
std::optional<QDateTime> optDateTime(const QJsonObject& o, const QString& key) {
    return dateTimeValue(o.value(key), key);
}
QDateTime dateTime(const QJsonObject& o, const QString& key) { return required(optDateTime(o, key), key); }

std::optional<QJsonArray> optList(const QJsonObject& o, const QString& key) {
    const QJsonValue value = o.value(key);
    if (absent(value)) return std::nullopt;
    if (!value.isArray()) wrongKind(key, "a list");
    return value.toArray();
}
QJsonArray list(const QJsonObject& o, const QString& key) { return required(optList(o, key), key); }

std::optional<QJsonObject> optObject(const QJsonObject& o, const QString& key) {
    const QJsonValue value = o.value(key);
    if (absent(value)) return std::nullopt;
    if (!value.isObject()) wrongKind(key, "an object");
    return value.toObject();
}
QJsonObject object(const QJsonObject& o, const QString& key) { return required(optObject(o, key), key); }

qint64 wholeOf(const QJsonValue& value, const QString& what) { return required(wholeValue(value, what), what); }

QString textOf(const QJsonValue& value, const QString& what) {
    // Without this test a null list entry would come back as the text "null".
    if (absent(value)) missing(what);
    return json_read::text(value);
}

QJsonObject objectOf(const QJsonValue& value, const QString& what) {
    if (absent(value)) missing(what);
    if (!value.isObject()) wrongKind(what, "an object");
    return value.toObject();
}

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    QString s = text.trimmed();
    // A date in the form yyyy-MM-dd takes 10 characters. Shorter texts end here and exactly 10 in
    // the next branch, so index 10 exists further down.
    if (s.size() < 10) return std::nullopt;
    if (s.size() == 10) {
        const QDate date = QDate::fromString(s, Qt::ISODate);
        if (!date.isValid()) return std::nullopt;
        // A bare date means the start of that day in local time, so the UTC date may differ:
        // 2024-03-05 at UTC+2 becomes 22:00 on 2024-03-04. startOfDay() also copes with zones
        // where a clock change skips midnight.
        return date.startOfDay().toUTC();
    }
    if (s.at(10) == u' ') s[10] = u'T';
    const QDateTime parsed = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    // The same instant kept in UTC: comparing local times converts on every comparison.
    return parsed.toUTC();
}

}  // namespace json_read::record
