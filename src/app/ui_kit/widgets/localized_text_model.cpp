/*
 * Picks the text to show from an English and Arabic pair and converts the pair to and from JSON.
 * Cleaning happens only on lookup, so the stored texts stay as they were received and toJson
 * writes them back untrimmed.
 */
#include "ui_kit/widgets/localized_text_model.h"

#include "ui_kit/widgets/context_extension.h"

namespace {
// Returns the trimmed text, so " Hi " is shown as "Hi". The comparison with "null" is
// case-sensitive.
std::optional<QString> clean(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("null")) return std::nullopt;
    return trimmed;
}

// A missing key, a JSON null and a number all give no text, because none of them is a JSON string.
std::optional<QString> stringAt(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isString()) return value.toString();
    return std::nullopt;
}
}  // namespace

std::optional<QString> LocalizedTextModel::valueFor(const QString& languageCode) const {
    const auto english = clean(en);
    const auto arabic = clean(ar);
    // The result is still empty when neither text is usable, so callers must handle nullopt.
    if (languageCode == QLatin1String("ar")) return arabic ? arabic : english;
    return english ? english : arabic;
}

std::optional<QString> LocalizedTextModel::forContext(const QWidget* widget) const {
    return valueFor(ctx::locale(widget));
}

QString LocalizedTextModel::describe() const {
    return QStringLiteral("LocalizedTextModel(en: %1, ar: %2)")
        .arg(en.value_or(QStringLiteral("null")), ar.value_or(QStringLiteral("null")));
}

LocalizedTextModel LocalizedTextModelMapper::fromJson(const QJsonObject& json) {
    return LocalizedTextModel{stringAt(json, "en"), stringAt(json, "ar")};
}

QJsonObject LocalizedTextModelMapper::toJson(const LocalizedTextModel& model) {
    QJsonObject json;
    if (model.en) json.insert(QStringLiteral("en"), *model.en);
    if (model.ar) json.insert(QStringLiteral("ar"), *model.ar);
    return json;
}
