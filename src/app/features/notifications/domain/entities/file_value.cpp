/*
 * Joins the descriptions of picked files into one bracketed line, writing "null" for an empty
 * pointer and "[]" for no files.
 */
#include "features/notifications/domain/entities/file_value.h"

#include <QStringList>

QString describeFiles(const FileValues& files) {
    QStringList parts;
    for (const FileValueRef& f : files) parts.append(f ? f->describe() : QStringLiteral("null"));
    return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
}
