/*
 * Splits a multipart body at its boundary into text fields and files, all or nothing: one
 * malformed part discards the whole upload. The loop keeps its position on a delimiter at the
 * start of each round and ends at the closing one.
 */
#include "support/tenant/tasks_upload.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// A parameter of a header such as: form-data; name="file"; filename="plan.pdf".
QString parameter(const QByteArray& header, const char* name) {
    // The name must follow the start or a semicolon, otherwise name= would also match inside
    // filename=.
    const QRegularExpression pattern(QString::fromLatin1(R"re((?:^|;)\s*%1="([^"]*)")re").arg(QLatin1String(name)),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

std::optional<TasksUpload> TasksUpload::parse(const QString& contentType, const QByteArray& body) {
    if (!contentType.startsWith(QStringLiteral("multipart/form-data"), Qt::CaseInsensitive)) return std::nullopt;
    const QRegularExpressionMatch found =
        QRegularExpression(QString::fromLatin1(R"re(boundary="?([^";]+)"?)re"), QRegularExpression::CaseInsensitiveOption)
            .match(contentType);
    if (!found.hasMatch()) return std::nullopt;
    const QByteArray delimiter = "--" + found.captured(1).toLatin1();
    TasksUpload upload;
    qsizetype at = body.indexOf(delimiter);
    if (at < 0) return std::nullopt;
    while (true) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--") return upload;  // the closing delimiter
        if (body.mid(at, 2) != "\r\n") return std::nullopt;
        at += 2;
        // The line break before a delimiter belongs to the delimiter, so the content ends ahead of
        // it. A blank line found only after that point means the part has no end to its headers.
        const qsizetype end = body.indexOf("\r\n" + delimiter, at);
        const qsizetype split = body.indexOf("\r\n\r\n", at);
        if (end < 0 || split < 0 || split > end) return std::nullopt;
        QByteArray disposition;
        QByteArray type = "text/plain";
        for (const QByteArray& line : body.mid(at, split - at).split('\n')) {
            const QByteArray header = line.trimmed();
            const qsizetype colon = header.indexOf(':');
            if (colon < 0) continue;
            const QByteArray key = header.left(colon).trimmed().toLower();
            if (key == "content-disposition") disposition = header.mid(colon + 1).trimmed();
            else if (key == "content-type") type = header.mid(colon + 1).trimmed();
        }
        const QString field = parameter(disposition, "name");
        const QByteArray content = body.mid(split + 4, end - split - 4);
        if (field.isEmpty()) return std::nullopt;
        // An empty filename still makes the part a file, with an empty name.
        if (disposition.contains("filename=")) {
            QString name = parameter(disposition, "filename");
            // With no slash both searches give -1, and mid(0) keeps the whole name.
            name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
            upload.files.append(File{field, name, type, content});
        } else {
            upload.fields.append({field, QString::fromUtf8(content)});
        }
        // Skips the line break, so that the position is on the next delimiter again.
        at = end + 2;
    }
}
