#include "core/helpers/simd_json.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace simd_json {

namespace {

// Below Qt's parser's own nesting limit, so a text it refuses for its depth is never read here.
constexpr std::size_t kMaxDepth = 512;

// Whether a number in the text may be one Qt refuses as below a double's range while simdjson
// takes it as 0: an exponent of three digits or more below zero, or a run of 300 zeros or more.
// A run that long holds a position that is a multiple of 256, so only those are looked at first;
// an exponent's sign is found with memchr.
bool mayUnderflow(QByteArrayView text) {
    const char* data = text.data();
    const qsizetype size = text.size();
    constexpr qsizetype kRun = 300;
    constexpr qsizetype kStride = 256;
    for (qsizetype at = 0; at < size; at += kStride) {
        if (data[at] != '0') continue;
        qsizetype begin = at;
        qsizetype end = at + 1;
        while (begin > 0 && data[begin - 1] == '0') --begin;
        while (end < size && end - begin < kRun && data[end] == '0') ++end;
        if (end - begin >= kRun) return true;
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (const char* minus = data; (minus = static_cast<const char*>(std::memchr(minus, '-', size_t(data + size - minus))));
         ++minus) {
        const qsizetype i = minus - data - 1;  // the exponent's letter
        if (i >= 1 && (data[i] == 'e' || data[i] == 'E') && digit(data[i - 1]) && i + 4 < size && digit(data[i + 2]) &&
            digit(data[i + 3]) && digit(data[i + 4]))
            return true;
    }
    return false;
}

// A number with a fraction or an exponent as Qt's parser keeps it: a whole one within 64 bits as an
// integer ("1.0", "-0.0" and "1e2" among them), any other as a double.
QJsonValue number(double d) {
    if (d >= -0x1p63 && d < 0x1p63 && std::trunc(d) == d) return QJsonValue(static_cast<qint64>(d));
    return QJsonValue(d);
}

}  // namespace

// Keeps one parser, and none made for a text above kKeptBytes (its buffers take some 15 times the text).
class ParserCache {
public:
    static constexpr std::size_t kKeptBytes = 8u << 20;

    std::unique_ptr<simdjson::dom::parser> take() {
        const std::lock_guard locked(lock_);
        return std::move(kept_);
    }
    void give(std::unique_ptr<simdjson::dom::parser> parser) {
        const std::lock_guard locked(lock_);
        if (!kept_ && parser->capacity() <= kKeptBytes) kept_ = std::move(parser);
    }

private:
    std::mutex lock_;
    std::unique_ptr<simdjson::dom::parser> kept_;
};

std::shared_ptr<ParserCache> makeParserCache() { return std::make_shared<ParserCache>(); }

std::unique_ptr<Document> Document::parse(QByteArrayView text, std::shared_ptr<ParserCache> cache) {
    if (text.isEmpty() || mayUnderflow(text)) return nullptr;
    std::unique_ptr<Document> document(new Document());
    if (cache) document->parser_ = cache->take();
    document->cache_ = std::move(cache);
    const auto size = static_cast<std::size_t>(text.size());
    if (!document->parser_) document->parser_ = std::make_unique<simdjson::dom::parser>();
    simdjson::dom::parser& parser = *document->parser_;
    // A kept parser large enough for the text is used as it is: allocating again would map its buffers afresh.
    if ((parser.capacity() < size || parser.max_depth() != kMaxDepth) && parser.allocate(size, kMaxDepth) != simdjson::SUCCESS)
        return nullptr;
    if (parser.parse(text.data(), size).get(document->root_) != simdjson::SUCCESS) return nullptr;
    return document;
}

Document::~Document() {
    if (cache_ && parser_) cache_->give(std::move(parser_));
}

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QJsonValue value(Element element) {
    switch (element.type()) {
        case simdjson::dom::element_type::OBJECT: return object(Object(element));
        case simdjson::dom::element_type::ARRAY: return array(Array(element));
        case simdjson::dom::element_type::STRING: return text(std::string_view(element));
        case simdjson::dom::element_type::INT64: return QJsonValue(static_cast<qint64>(int64_t(element)));
        // Beyond qint64: Qt reads it as a double, the nearest to the same whole number.
        case simdjson::dom::element_type::UINT64: return QJsonValue(static_cast<double>(uint64_t(element)));
        case simdjson::dom::element_type::DOUBLE: return number(double(element));
        case simdjson::dom::element_type::BOOL: return QJsonValue(bool(element));
        case simdjson::dom::element_type::NULL_VALUE: break;
    }
    return QJsonValue(QJsonValue::Null);
}

QJsonObject object(Object source) {
    QJsonObject out;
    for (const simdjson::dom::key_value_pair field : source) out.insert(text(field.key), value(field.value));
    return out;
}

QJsonArray array(Array source) {
    QJsonArray out;
    for (const Element element : source) out.append(value(element));
    return out;
}

std::optional<Element> member(Object object, std::string_view key) {
    std::optional<Element> found;
    for (const simdjson::dom::key_value_pair field : object)
        if (field.key == key) found = field.value;
    return found;
}

}  // namespace simd_json
