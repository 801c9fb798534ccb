/*
 * Decides which picked files may go with an upload answer and builds the request that carries
 * them. safeExtensions narrows the accepted types, accepts tests a name against that list, and
 * toParams_ checks the files again when the answer is built, since they may have changed on disk
 * after the pick. One refused file stops the whole answer.
 */
#include "features/notifications/domain/entities/upload_files_notification_entity.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

QStringList UploadDetails::safeExtensions() const {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    QStringList out;
    for (const QString& type : acceptedFileTypes) {
        const QString bare = type.startsWith(u'.') ? type.mid(1) : type;
        // With ".pdf", "PDF" and "tar.gz" the result is just "pdf": the second differs in case
        // alone and the inner dot of the third fails the pattern.
        if (plain.match(bare).hasMatch() && !out.contains(bare, Qt::CaseInsensitive)) out.append(bare);
    }
    return out;
}

bool UploadDetails::accepts(const QString& fileName) const {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot has no extension to compare and is refused. For "report.old.PDF" the
    // part after the last dot, "PDF", is compared.
    if (dot < 0) return false;
    return safeExtensions().contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

QString cleanFileName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    QString out;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == u'"' || c == u'\\' || c == u'/') continue;
        out.append(c);
    }
    // A name with nothing left after the filter becomes "file", so the form part still has a name.
    return out.isEmpty() ? QStringLiteral("file") : out;
}

std::expected<SendNotificationResponseParams, QStringList>
DynamicUploadFilesNotificationEntity::toParams_(const QList<CheckedFile>& files) const {
    QStringList refused;
    QList<NotificationFilePart> parts;
    const QMimeDatabase mimes;
    for (const CheckedFile& file : files) {
        const QFileInfo info(file.path);
        // A size other than the one recorded at pick means the file was changed since, so it is
        // refused like a missing one.
        if (!info.isFile() || !info.isReadable() || info.size() != file.size || !uploadDetails.accepts(file.path)) {
            refused.append(info.fileName());
            continue;
        }
        // The content type comes from the name's extension; MatchExtension does not read the
        // contents.
        parts.append(NotificationFilePart{info.absoluteFilePath(), cleanFileName(file.path),
                                          mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name(), file.size});
    }
    if (!refused.isEmpty()) return std::unexpected(refused);
    // A missing payload becomes an empty body, and a field "docs" is sent as "docs[]".
    return SendNotificationResponseParams{url, payload.value_or(QJsonObject()), uploadDetails.fileField + QStringLiteral("[]"),
                                          parts};
}
