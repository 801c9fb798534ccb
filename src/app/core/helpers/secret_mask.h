#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>

// How a secret (password, code, token) shows in a text form: "***", or "null" when there is none.
inline QString maskSecret(const QString& secret) { return secret.isNull() ? QStringLiteral("null") : QStringLiteral("***"); }

// Overwrites a secret's buffer in place, then empties it. A buffer shared with another copy is
// only let go: writing to it would copy it first.
template <class Text>
void wipeSecret(Text& secret) {
    if (secret.isDetached()) {
        const qsizetype units = std::max(secret.size(), secret.capacity());
        volatile char* bytes = reinterpret_cast<char*>(secret.data());
        for (qsizetype i = 0; i < units * qsizetype(sizeof(*secret.data())); ++i) bytes[i] = 0;
    }
    secret = Text();
}
