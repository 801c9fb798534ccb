#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/helpers/money.h"

// The text form of the point of sale's records: "Name(field: value, ...)".
namespace pos_text {

using Field = std::pair<const char*, QString>;

QString record(const QString& name, const std::vector<Field>& fields);
QString of(const QString& value);
QString of(const std::optional<QString>& value);
QString of(qint64 value);
QString of(const std::optional<qint64>& value);
QString of(bool value);
QString of(Money value);
QString of(const std::optional<Money>& value);
// "<hidden>" when set, "null" otherwise.
QString masked(const std::optional<QString>& value);
// A personal detail by its length only: "<n chars>", or "null".
QString lengthOf(const QString& value);
QString lengthOf(const std::optional<QString>& value);

// A list as its first three records and, when longer, its size: "[a, b, c, … 1000 in all]".
// Every transition of a state holder is logged, and a store's whole catalog or customer list
// written out in full at each update stalled the UI thread.
template <class T>
QString firstFew(const std::vector<T>& values) {
    constexpr std::size_t kShown = 3;
    QStringList parts;
    for (std::size_t i = 0; i < std::min(kShown, values.size()); ++i) parts << values[i].describe();
    if (values.size() > kShown) parts << QStringLiteral("… %1 in all").arg(values.size());
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace pos_text
