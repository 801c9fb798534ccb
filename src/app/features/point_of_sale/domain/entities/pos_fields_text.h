#pragma once

#include <QString>
#include <QStringList>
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

}  // namespace pos_text
