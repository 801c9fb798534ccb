#pragma once

#include <QCoroTask>
#include <QStringList>

#include "features/notifications/domain/entities/file_value.h"

// Reads the files the user chose, from those paths only: each one's size and the SHA-256 of its
// bytes, streamed in 1 MiB blocks on a worker thread.
class PickedFileReader {
public:
    struct Picks {
        FileValues files;         // readable ones, in the order given
        QStringList unreadable;   // the names of the others
    };
    static constexpr qint64 kBlock = 1 << 20;

    static QCoro::Task<Picks> read(QStringList paths);
    // The lowercase hex digest of a file, or none when it cannot be read (blocking; run off the UI thread).
    static std::optional<QString> digestOf(const QString& path);
};
