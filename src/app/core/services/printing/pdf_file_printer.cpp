#include "core/services/printing/pdf_file_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUrl>

std::optional<QString> PdfFilePrinter::checkedPath(const QString& typed) {
    const QString path = typed.trimmed();
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path) return std::nullopt;
    if (std::any_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return std::nullopt;
    const QFileInfo file(path);
    if (file.fileName().size() <= 4 || file.isSymLink() || (file.exists() && !file.isFile())) return std::nullopt;
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable()) return std::nullopt;
    return path;
}

QString PdfFilePrinter::urlFor(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

std::optional<QString> PdfFilePrinter::pathOf(const QString& url) {
    if (!url.startsWith(QStringLiteral("file://"))) return std::nullopt;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile() || !parsed.host().isEmpty()) return std::nullopt;
    return parsed.toLocalFile();
}

DirectPrintOutcome PdfFilePrinter::write(const QString& path, const PagePainter& paint, const QString& jobName) {
    const std::optional<QString> checked = checkedPath(path);
    if (!checked) return DirectPrintOutcome::noSuchPrinter;
    QSaveFile file(*checked);
    if (!file.open(QIODevice::WriteOnly)) return DirectPrintOutcome::failed;
    {
        QPdfWriter writer(&file);
        writer.setTitle(jobName);
        writer.setResolution(720);  // as the documents' own PDFs
        paint(writer);
    }
    return file.commit() ? DirectPrintOutcome::printed : DirectPrintOutcome::failed;
}
