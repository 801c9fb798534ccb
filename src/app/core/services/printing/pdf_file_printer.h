#pragma once

#include <QString>
#include <expected>
#include <functional>

#include "core/helpers/failure.h"
#include "core/services/printing/print_platform.h"

// A receipt printer that writes each job as a PDF file at a path the user chose: the file is
// replaced whole by every job. Its printer address is the path's "file://" url, which no
// system printer name can take.
class PdfFilePrinter {
public:
    // The path when it can take a PDF: absolute and clean (no "." or ".." parts, no doubled
    // separators), no control or bidirectional control characters, ending in ".pdf", in an
    // existing writable folder reached through no symbolic link, and not itself a folder or a
    // link. Otherwise why not, in both languages.
    static std::expected<QString, Failure> checkedPath(const QString& typed);

    static QString urlFor(const QString& path);
    // The path of a "file://" printer address; nothing for any other address.
    static std::optional<QString> pathOf(const QString& url);

    // Paints the job into a PDF at the path, checked again. The folder is opened once, without
    // following links, and the file is made in it under a fresh temporary name (never through a
    // link), synced, then renamed over the path: a link at the path is replaced, never followed.
    static DirectPrintOutcome write(const QString& path, const PagePainter& paint, const QString& jobName);
    // The same with a step run between the path's check and the file's creation.
    static DirectPrintOutcome write(const QString& path, const PagePainter& paint, const QString& jobName,
                                    const std::function<void()>& afterCheck);
};
