#pragma once

namespace db {

// The full-text tokenizer "grams": a document's text gives every character and every pair of adjacent
// characters, lower-cased (all of Unicode); a query's text is one token, lower-cased the same way, so
// a term of one or two characters finds every text that contains it. Made known to every connection
// the process opens from the first call on (later calls change nothing).
void installGramTokenizer();

}  // namespace db
