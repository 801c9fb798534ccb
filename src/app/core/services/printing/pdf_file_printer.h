#pragma once

#include <QString>
#include <optional>

#include "core/services/printing/print_platform.h"

// A receipt printer that writes each job as a PDF file at a path the user chose: the file is
// replaced whole by every job. Its printer address is the path's "file://" url, which no
// system printer name can take.
class PdfFilePrinter {
public:
    // The path when it can take a PDF: absolute and clean (no "." or ".." parts, no doubled
    // separators), no control characters, ending in ".pdf", in an existing writable folder, and
    // not itself a folder or a link. Nothing otherwise.
    static std::optional<QString> checkedPath(const QString& typed);

    static QString urlFor(const QString& path);
    // The path of a "file://" printer address; nothing for any other address.
    static std::optional<QString> pathOf(const QString& url);

    // Paints the job into a PDF at the path, checked again, through a temporary file renamed
    // over it at the end (a link at the path is replaced, never followed).
    static DirectPrintOutcome write(const QString& path, const PagePainter& paint, const QString& jobName);
};
