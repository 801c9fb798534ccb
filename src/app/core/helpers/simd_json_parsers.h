#pragma once

#include <memory>

// A parser's buffers kept from one large text to the next (see simd_json::Document::parse): a text
// parsed with fresh buffers pays for mapping them in every time. Held by a reader that parses large
// texts again and again; a parse takes the kept parser for its document's life, or a new one while
// it is taken; the parser of a very large text is not kept. Made here for the sources that do not
// include simdjson.
namespace simd_json {

class ParserCache;

std::shared_ptr<ParserCache> makeParserCache();

}  // namespace simd_json
