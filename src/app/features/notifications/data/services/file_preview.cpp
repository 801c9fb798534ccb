/*
 * Picks a reading method from the MIME type of the file name and returns the outcome as a
 * FilePreview kind, with failures reported as kinds too.
 */
#include "features/notifications/data/services/file_preview.h"

#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>

FilePreview readFilePreview(const QString& path) {
    // MatchExtension ignores the contents, so a picture named "a.txt" is read as text.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault()) return FilePreview{};
    if (mime.name().startsWith(u"image/")) {
        QImageReader reader(path);
        QImage picture = reader.read();
        // A null image covers both a file that cannot be opened and one that cannot be decoded.
        if (picture.isNull()) return FilePreview{FilePreview::Kind::unreadable, {}, {}};
        return FilePreview{FilePreview::Kind::image, std::move(picture), {}};
    }
    if (mime.name().startsWith(u"text/")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return FilePreview{FilePreview::Kind::unreadable, {}, {}};
        return FilePreview{FilePreview::Kind::text, {}, QString::fromUtf8(file.readAll())};
    }
    return FilePreview{FilePreview::Kind::unsupported, {}, {}};
}
