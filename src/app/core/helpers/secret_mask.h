#pragma once

#include <QString>

// How a secret (password, code, token) shows in a text form: "***", or "null" when there is none.
inline QString maskSecret(const QString& secret) { return secret.isNull() ? QStringLiteral("null") : QStringLiteral("***"); }
