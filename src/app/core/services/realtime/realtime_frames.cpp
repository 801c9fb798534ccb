#include "core/services/realtime/realtime_frames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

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

// A cursor over a JSON text that checks its shape while it skips values.
class JsonSkimmer {
public:
    explicit JsonSkimmer(QStringView text) : text_(text) {}

    bool atEnd() {
        skipSpace();
        return i_ == text_.size();
    }
    bool take(char16_t c) {
        skipSpace();
        if (i_ < text_.size() && text_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    char16_t peek() {
        skipSpace();
        return i_ < text_.size() ? text_[i_].unicode() : u'\0';
    }
    // A string from its opening quote; its raw text (quotes included) in `raw`. It jumps from
    // quote to quote (the searches are vectorised); a raw control character inside is left to the
    // handler's full decode.
    bool string(QStringView* raw = nullptr) {
        skipSpace();
        const qsizetype start = i_;
        if (i_ >= text_.size() || text_[i_] != u'"') return false;
        ++i_;
        for (;;) {
            const qsizetype quote = text_.indexOf(u'"', i_);
            if (quote < 0) return false;
            const qsizetype escape = text_.sliced(i_, quote - i_).indexOf(u'\\');
            if (escape >= 0) {
                i_ += escape + 2;  // the backslash and the character it escapes
                if (i_ > text_.size()) return false;
                continue;
            }
            i_ = quote + 1;
            if (raw) *raw = text_.sliced(start, i_ - start);
            return true;
        }
    }
    // Any value: strings, objects and arrays checked for their shape, scalars for their letters.
    bool value(int depth = 0) {
        if (depth > 512) return false;
        switch (peek()) {
        case u'"':
            return string();
        case u'{':
            ++i_;
            if (take(u'}')) return true;
            do {
                if (!string() || !take(u':') || !value(depth + 1)) return false;
            } while (take(u','));
            return take(u'}');
        case u'[':
            ++i_;
            if (take(u']')) return true;
            do {
                if (!value(depth + 1)) return false;
            } while (take(u','));
            return take(u']');
        default:
            return scalar();
        }
    }

private:
    void skipSpace() {
        while (i_ < text_.size()) {
            const char16_t c = text_[i_].unicode();
            if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t') return;
            ++i_;
        }
    }
    bool scalar() {
        for (const char* literal : {"true", "false", "null"}) {
            const QLatin1StringView word(literal);
            if (text_.sliced(i_).startsWith(word)) {
                i_ += word.size();
                return true;
            }
        }
        const qsizetype start = i_;
        while (i_ < text_.size()) {
            const char16_t c = text_[i_].unicode();
            if (!((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.' || c == u'e' || c == u'E')) break;
            ++i_;
        }
        return i_ > start;
    }

    QStringView text_;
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
