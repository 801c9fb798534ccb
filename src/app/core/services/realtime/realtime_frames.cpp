#include "core/services/realtime/realtime_frames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <array>
#include <bit>

#include "core/helpers/json_text_scan.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace realtime_frames {

namespace {
QString text(const QJsonObject& frame) { return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)); }
}  // namespace

std::optional<QJsonObject> decode(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

QJsonObject data(const QJsonObject& frame) {
    const QJsonValue value = frame.value(QLatin1String("data"));
    if (value.isObject()) return value.toObject();
    if (!value.isString()) return {};
    return decode(value.toString()).value_or(QJsonObject());
}

std::optional<QJsonObject> dataText(const QJsonObject& frame) {
    const QJsonValue value = frame.value(QLatin1String("data"));
    if (!value.isString()) return std::nullopt;
    return decode(value.toString());
}

namespace {

// A cursor over a JSON text that checks its shape while it skips values. It reads the text's
// code units directly: the dispatch skims every payload of a burst.
class JsonSkimmer {
public:
    explicit JsonSkimmer(QStringView text) : p_(text.utf16()), n_(text.size()) {}

    bool atEnd() {
        skipSpace();
        return i_ == n_;
    }
    [[gnu::always_inline]] bool take(char16_t c) {
        skipSpace();
        if (i_ < n_ && p_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    [[gnu::always_inline]] char16_t peek() {
        skipSpace();
        return i_ < n_ ? p_[i_] : u'\0';
    }
    // A string from its opening quote; its raw text (quotes included) in `raw`. Its escapes are
    // read as Qt's parser reads them: any ASCII character after a backslash, four hex digits after a
    // backslash and a "u". A raw control character inside is left to the handler's full decode.
    [[gnu::always_inline]] bool string(QStringView* raw = nullptr) {
        skipSpace();
        if (i_ >= n_ || p_[i_] != u'"') return false;
        const qsizetype start = i_;
        qsizetype i = i_ + 1;
        for (;;) {
            i = quoteOrBackslash(i);
            if (i >= n_) return false;
            if (p_[i] == u'"') break;
            if (i + 1 >= n_ || p_[i + 1] >= 0x80) return false;
            if (p_[i + 1] != u'u') {
                i += 2;  // a backslash and the character it escapes
                continue;
            }
            for (qsizetype k = i + 2; k < i + 6; ++k)
                if (k >= n_ || !isHexDigit(p_[k])) return false;
            i += 6;
        }
        i_ = i + 1;
        if (raw) *raw = QStringView(p_ + start, i_ - start);
        return true;
    }
    // Any value: strings, objects and arrays checked for their shape, scalars for their letters.
    // Nested values are walked without recursion, up to 512 open objects and arrays.
    bool value() {
        std::array<char16_t, 512> closers;  // what each open object or array ends with
        std::size_t depth = 0;
        for (;;) {
            // A value starts here.
            const char16_t c = peek();
            if (c == u'"') {
                if (!string()) return false;
            } else if (c == u'{' || c == u'[') {
                ++i_;
                const char16_t closer = c == u'{' ? u'}' : u']';
                if (!take(closer)) {
                    if (depth == closers.size()) return false;
                    closers[depth++] = closer;
                    if (c == u'{' && !(string() && take(u':'))) return false;
                    continue;
                }
            } else if (!scalar()) {
                return false;
            }
            // A value ended: close what ends with it; a comma leads to the next value.
            for (;;) {
                if (depth == 0) return true;
                const char16_t next = peek();
                const char16_t closer = closers[depth - 1];
                if (next == u',') {
                    ++i_;
                    if (closer == u'}' && !(string() && take(u':'))) return false;
                    break;
                }
                if (next != closer) return false;
                ++i_;
                --depth;
            }
        }
    }

private:
    [[gnu::always_inline]] void skipSpace() {
        if (i_ < n_ && p_[i_] > u' ') [[likely]] return;  // compact text: no space between tokens
        while (i_ < n_) {
            const char16_t c = p_[i_];
            if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t') return;
            ++i_;
        }
    }
    // The first quote or backslash from `i`; n_ when there is none.
    [[gnu::always_inline]] qsizetype quoteOrBackslash(qsizetype i) const {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi16(u'"');
        const __m128i backslash = _mm_set1_epi16(u'\\');
        for (; i + 8 <= n_; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + i));
            const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)));
            if (mask != 0) return i + std::countr_zero(static_cast<unsigned>(mask)) / 2;
        }
#endif
        for (; i < n_; ++i)
            if (p_[i] == u'"' || p_[i] == u'\\') return i;
        return n_;
    }
    bool literal(const char16_t* word, qsizetype size) { return json_text_scan::literal(p_, n_, i_, word, size); }
    bool scalar() {
        if (i_ >= n_) return false;
        const char16_t first = p_[i_];
        if (first == u't') return literal(u"true", 4);
        if (first == u'f') return literal(u"false", 5);
        if (first == u'n') return literal(u"null", 4);
        return number();
    }
    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool isHexDigit(char16_t c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
    qsizetype digits() {
        const qsizetype from = i_;
        while (i_ < n_ && isDigit(p_[i_])) ++i_;
        return i_ - from;
    }
    // A number as Qt's parser scans it: [-] (0 | digits) [. digits] [(e | E) [+ | -] digits], with
    // a digit before the exponent and in it. One with an exponent or very many digits may lie
    // outside a double's range, which Qt refuses: Qt reads that one.
    bool number() {
        const qsizetype start = i_;
        if (i_ < n_ && p_[i_] == u'-') ++i_;
        qsizetype mantissa = 1;
        if (i_ < n_ && p_[i_] == u'0') ++i_;
        else mantissa = digits();
        if (i_ < n_ && p_[i_] == u'.') {
            ++i_;
            mantissa += digits();
        }
        if (mantissa == 0) return false;
        bool exponent = false;
        if (i_ < n_ && (p_[i_] == u'e' || p_[i_] == u'E')) {
            ++i_;
            exponent = true;
            if (i_ < n_ && (p_[i_] == u'+' || p_[i_] == u'-')) ++i_;
            if (digits() == 0) return false;
        }
        if (!exponent && i_ - start <= 300) return true;
        QJsonParseError error{};
        QJsonDocument::fromJson('[' + QStringView(p_ + start, i_ - start).toLatin1() + ']', &error);
        return error.error == QJsonParseError::NoError;
    }

    const char16_t* p_;
    qsizetype n_;
    qsizetype i_ = 0;
};

// A JSON string literal's text.
QString unquoted(QStringView raw) {
    if (!raw.contains(u'\\')) return raw.sliced(1, raw.size() - 2).toString();
    const QJsonDocument wrapped = QJsonDocument::fromJson(QByteArray("[") + raw.toUtf8() + QByteArray("]"));
    return wrapped.array().at(0).toString();
}

}  // namespace

std::optional<QString> topLevelText(QStringView json, QLatin1StringView key) {
    // A leading byte-order mark is skipped, as the full decode skips it.
    if (json.startsWith(u'\uFEFF')) json = json.sliced(1);
    JsonSkimmer skim(json);
    if (!skim.take(u'{')) return std::nullopt;
    std::optional<QString> found;
    if (!skim.take(u'}')) {
        do {
            QStringView name;
            if (!skim.string(&name) || !skim.take(u':')) return std::nullopt;
            const bool escaped = name.contains(u'\\');
            if (escaped ? unquoted(name) == key : name.sliced(1, name.size() - 2) == key) {
                QStringView raw;
                if (skim.peek() == u'"') {
                    if (!skim.string(&raw)) return std::nullopt;
                    found = unquoted(raw);
                } else {
                    if (!skim.value()) return std::nullopt;
                    found.reset();
                }
            } else if (!skim.value()) {
                return std::nullopt;
            }
        } while (skim.take(u','));
        if (!skim.take(u'}')) return std::nullopt;
    }
    if (!skim.atEnd()) return std::nullopt;
    return found;
}

std::optional<QString> dataTextValue(const QJsonObject& frame, QLatin1StringView key) {
    const QJsonValue value = frame.value(QLatin1String("data"));
    if (!value.isString()) return std::nullopt;
    return topLevelText(value.toString(), key);
}

QString eventOf(const QJsonObject& frame) { return frame.value(QLatin1String("event")).toString(); }

QString subscribe(const QString& auth, const QString& channel, const QJsonValue& channelData) {
    const QJsonObject payload{{QStringLiteral("auth"), auth},
                              {QStringLiteral("channel"), channel},
                              {QStringLiteral("channel_data"), channelData.isUndefined() ? QJsonValue() : channelData}};
    return text({{QStringLiteral("event"), QString::fromLatin1(kSubscribe)}, {QStringLiteral("data"), payload}});
}

QString ping() { return text({{QStringLiteral("event"), QString::fromLatin1(kPing)}, {QStringLiteral("data"), QJsonObject()}}); }

QString pong() { return text({{QStringLiteral("event"), QString::fromLatin1(kPong)}, {QStringLiteral("data"), QJsonObject()}}); }

}  // namespace realtime_frames
