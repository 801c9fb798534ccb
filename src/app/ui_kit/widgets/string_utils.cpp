/*
 * Trims the name, splits it at runs of white space and joins the first characters of two words at
 * most: "ada maria lovelace" gives "AM".
 */
#include "ui_kit/widgets/string_utils.h"

#include <QRegularExpression>
#include <QStringList>

QString StringUtils::getNameInitials(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {};
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList parts = trimmed.split(spaces, Qt::SkipEmptyParts);
    QString initials;
    for (int i = 0; i < parts.size() && i < 2; ++i) initials += parts[i].left(1);
    return initials.toUpper();
}
