/*
 * Builds the text that the entities' describe methods return: an "of" overload turns one value
 * into text, and record joins the named values under the type's name. An empty optional becomes
 * "null", so it prints the same as a text that reads null.
 */
#include "features/point_of_sale/domain/entities/pos_fields_text.h"

namespace pos_text {

// Name "A" with id "1" and note "null" gives "A(id: 1, note: null)"; no fields give "A()".
QString record(const QString& name, const std::vector<Field>& fields) {
    QStringList parts;
    parts.reserve(qsizetype(fields.size()));
    for (const auto& [field, value] : fields) parts << QString::fromLatin1(field) + QStringLiteral(": ") + value;
    return name + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString of(const QString& value) { return value; }
QString of(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
QString of(qint64 value) { return QString::number(value); }
QString of(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
QString of(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString of(Money value) { return value.describe(); }
QString of(const std::optional<Money>& value) { return value ? value->describe() : QStringLiteral("null"); }
QString masked(const std::optional<QString>& value) { return value ? QStringLiteral("<hidden>") : QStringLiteral("null"); }
// The size counts UTF-16 units, so an emoji counts as two or more.
QString lengthOf(const QString& value) { return QStringLiteral("<%1 chars>").arg(value.size()); }
QString lengthOf(const std::optional<QString>& value) { return value ? lengthOf(*value) : QStringLiteral("null"); }

}  // namespace pos_text
