#pragma once

#include <QString>

// The text begins with something shaped like an e-mail address.
bool isValidEmail(const QString& text);
// The first `count` characters when the text is longer.
QString limitText(const QString& text, int count);
