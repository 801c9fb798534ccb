#pragma once

#include <QtGlobal>

// Small steps of reading a JSON text's UTF-16 code units in place.
namespace json_text_scan {

// Whether `word` (of `size` units) stands in `text` at `at`; when it does, `at` moves past it.
inline bool literal(const char16_t* text, qsizetype length, qsizetype& at, const char16_t* word, qsizetype size) {
    if (length - at < size) return false;
    for (qsizetype k = 0; k < size; ++k)
        if (text[at + k] != word[k]) return false;
    at += size;
    return true;
}

}  // namespace json_text_scan
