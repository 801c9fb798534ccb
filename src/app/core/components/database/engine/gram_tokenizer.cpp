/*
 * Supplies an FTS5 tokenizer and registers it on each new connection through SQLite's
 * auto-extension hook. Text is decoded from UTF-8, lower-cased and encoded again one character at
 * a time, then handed to FTS5's callback. Documents yield single characters and adjacent pairs,
 * while a query yields one token, so a longer query term equals no indexed token.
 */
#include "core/components/database/engine/gram_tokenizer.h"

#include <QByteArray>
#include <QChar>
#include <cstring>
#include <sqlite3.h>

namespace db {

namespace {

// The parts of SQLite's FTS5 interface (fts5.h, not installed with the library) a tokenizer needs.
struct Fts5Tokenizer;
using TokenSink = int (*)(void* context, int flags, const char* token, int size, int start, int end);
// FTS5 calls through this struct by position, so the order and signatures of the members must
// match its own declaration.
struct Fts5TokenizerMethods {
    int (*create)(void* userData, const char** arguments, int count, Fts5Tokenizer** out);
    void (*destroy)(Fts5Tokenizer* tokenizer);
    int (*tokenize)(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int size, TokenSink sink);
};
struct Fts5Api {
    int version;
    int (*createTokenizer)(Fts5Api* api, const char* name, void* userData, Fts5TokenizerMethods* methods,
                           void (*destroy)(void*));
};
constexpr int kTokenizeQuery = 0x0001;

// The next character of UTF-8 text; a byte that starts no valid sequence stands for itself.
char32_t next(const unsigned char*& at, const unsigned char* end) {
    // The caller must make sure at is before end, since the lead byte is read unchecked.
    const unsigned char lead = *at++;
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || end - at < extra) return lead;
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
    // giving 0x2, then 0x82, then 0x20AC.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // Only the lead byte has been consumed here, so the bytes after it are decoded again on
        // their own.
        if ((at[i] & 0xC0) != 0x80) return lead;
        code = (code << 6) | (at[i] & 0x3F);
    }
    at += extra;
    return code;
}

char32_t folded(char32_t code) {
    if (code < 0x80) return code >= 'A' && code <= 'Z' ? code + 32 : code;
    return QChar::toLower(code);
}

// Writes the character as UTF-8; the number of bytes.
int encode(char32_t code, char* out) {
    if (code < 0x80) {
        out[0] = char(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = char(0xC0 | (code >> 6));
        out[1] = char(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = char(0xE0 | (code >> 12));
        out[1] = char(0x80 | ((code >> 6) & 0x3F));
        out[2] = char(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (code >> 18));
    out[1] = char(0x80 | ((code >> 12) & 0x3F));
    out[2] = char(0x80 | ((code >> 6) & 0x3F));
    out[3] = char(0x80 | (code & 0x3F));
    return 4;
}

// The tokenizer keeps no state: every instance is this one object.
int create(void*, const char**, int, Fts5Tokenizer** out) {
    static char instance;
    *out = reinterpret_cast<Fts5Tokenizer*>(&instance);
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer*) {}

int tokenize(Fts5Tokenizer*, void* context, int flags, const char* text, int size, TokenSink sink) {
    if (!text || size <= 0) return SQLITE_OK;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const auto* end = at + size;
    if (flags & kTokenizeQuery) {
        QByteArray term;
        term.reserve(size);
        // encode fills this while append's arguments are evaluated, before append reads it.
        char bytes[4];
        while (at < end) term.append(bytes, encode(folded(next(at, end)), bytes));
        return sink(context, 0, term.constData(), int(term.size()), 0, size);
    }
    // pair[0, previous) holds the character before, pair[previous, previous + current) this one.
    char pair[8];
    // "Ab" gives "a" (0 to 1), "b" (1 to 2), then "ab" (0 to 2). Offsets count bytes of the
    // original text, as lower-casing can change a character's encoded length. Two characters of at
    // most 4 bytes fit the 8-byte buffer.
    int previous = 0;
    int previousStart = 0;
    while (at < end) {
        const int start = int(at - reinterpret_cast<const unsigned char*>(text));
        char* current = pair + previous;
        const int length = encode(folded(next(at, end)), current);
        const int stop = int(at - reinterpret_cast<const unsigned char*>(text));
        int rc = sink(context, 0, current, length, start, stop);
        if (rc == SQLITE_OK && previous > 0) rc = sink(context, 0, pair, previous + length, previousStart, stop);
        if (rc != SQLITE_OK) return rc;
        // This character becomes the previous one. The ranges overlap when it is longer than the
        // one before it, hence memmove.
        std::memmove(pair, current, std::size_t(length));
        previous = length;
        previousStart = start;
    }
    return SQLITE_OK;
}

int registerOn(sqlite3* connection, const char**, const sqlite3_api_routines*) {
    Fts5Api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    // FTS5 hands out its API by writing to a pointer bound under the type name "fts5_api_ptr". If
    // the prepare fails, api stays null and finalizing the null statement does nothing.
    if (sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    // Without FTS5 the connection opens all the same; a table that names the tokenizer is refused.
    if (!api || api->version < 2) return SQLITE_OK;
    // A local is enough because FTS5 copies the struct during the call.
    Fts5TokenizerMethods methods{create, destroy, tokenize};
    api->createTokenizer(api, "grams", nullptr, &methods, nullptr);
    return SQLITE_OK;
}

}  // namespace

// SQLite takes the entry point as a plain void function but calls it with the three arguments of
// registerOn, hence the cast. Connections opened before the first call do not get the tokenizer.
void installGramTokenizer() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&registerOn)); }

}  // namespace db
