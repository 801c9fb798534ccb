#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <memory>
#include <optional>
#include <string_view>

#include <simdjson.h>

#include "core/helpers/simd_json_parsers.h"

// Large JSON texts read with simdjson, giving what Qt's parser gives: a value read from a document
// equals the one QJsonDocument::fromJson holds (of equal keys in one object the last counts, whole
// numbers within 64 bits are integers, also when written with a fraction or an exponent). A text
// simdjson does not read exactly as Qt's parser would (any error, a byte-order mark, an unescaped
// control character, a lone surrogate, a number beyond simdjson's range or one that may fall below a
// double's, deep nesting) gives no document, and the caller reads it with Qt's parser. Included only
// by the few sources that read large answers.
namespace simd_json {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;

// A parsed text; its elements live as long as it does. With a cache, the document parses with the
// cache's kept parser and gives it back when it goes.
class Document {
public:
    static std::unique_ptr<Document> parse(QByteArrayView text, std::shared_ptr<ParserCache> cache = nullptr);
    ~Document();
    Element root() const { return root_; }

private:
    Document() = default;
    std::shared_ptr<ParserCache> cache_;
    std::unique_ptr<simdjson::dom::parser> parser_;
    Element root_;
};

// Qt's value of an element.
QJsonValue value(Element element);
QJsonObject object(Object object);
QJsonArray array(Array array);
// An element's text as Qt holds it (valid UTF-8 by then).
QString text(std::string_view utf8);
// The last member under `key`, as Qt's object keeps it; none when there is none.
std::optional<Element> member(Object object, std::string_view key);

}  // namespace simd_json
