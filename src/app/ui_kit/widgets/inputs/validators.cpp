/*
 * Makes text checks that return a message on failure and nothing on success. Messages are looked
 * up when a check is made and copied into it, so it does not use the widget afterwards.
 */
#include "ui_kit/widgets/inputs/validators.h"

#include <QRegularExpression>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/string_extension.h"

Validator Validators::getValidator(const QWidget* context, KeyboardKind kind) {
    switch (kind) {
        case KeyboardKind::emailAddress: return email(context);
        case KeyboardKind::number: return number(context);
        // An empty function, which callers must test for: calling it throws
        // std::bad_function_call.
        default: return {};
    }
}

Validator Validators::email(const QWidget* context) {
    const QString required = ctx::tr2(context, QStringLiteral("Required"), QStringLiteral("مطلوب"));
    const QString invalid =
        ctx::tr2(context, QStringLiteral("Enter a valid email"), QStringLiteral("أدخل بريداً إلكترونياً صحيحاً"));
    return [required, invalid](const QString& text) -> std::optional<QString> {
        if (text.isEmpty()) return required;
        if (!isValidEmail(text)) return invalid;
        return std::nullopt;
    };
}

Validator Validators::number(const QWidget* context) {
    const QString required = ctx::tr2(context, QStringLiteral("Required"), QStringLiteral("مطلوب"));
    const QString invalid = ctx::tr2(context, QStringLiteral("Enter a valid number"), QStringLiteral("أدخل رقماً صحيحاً"));
    return [required, invalid](const QString& text) -> std::optional<QString> {
        // Tested before trimming, so a text of spaces gets the invalid message, not the required
        // one.
        if (text.isEmpty()) return required;
        bool ok = false;
        (void)QStringView(text).trimmed().toDouble(&ok);
        const QString t = text.trimmed();
        // Integers and plain decimals only ("1e5", "inf" and "nan" are not numbers a user types).
        static const QRegularExpression shape(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
        // Both tests are needed: "1e5" converts but fails the pattern, while a digit string too
        // large for a double matches it but fails to convert. " 12 ", "5." and ".5" pass.
        if (!ok || !shape.match(t).hasMatch()) return invalid;
        return std::nullopt;
    };
}
