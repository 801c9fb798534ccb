#include "ui_kit/widgets/string_extension.h"

#include <QRegularExpression>

bool isValidEmail(const QString& text) {
    // Local part, "@", a word of letters and digits, a full stop and letters; more may follow.
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));
    return pattern.match(text).hasMatch();
}

QString limitText(const QString& text, int count) { return text.size() > count ? text.left(count) : text; }
