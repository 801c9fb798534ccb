/*
 * Turns chosen paths into FileValue entries with their digests. A worker does the file access and
 * returns plain records; the coroutine then sorts these into readable files and unreadable names,
 * so one bad path does not stop the rest.
 */
#include "features/notifications/data/services/picked_file_reader.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include "core/helpers/work_pool.h"

std::optional<QString> PickedFileReader::digestOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block;
    // One buffer serves every read, so memory use does not grow with the file.
    block.resize(kBlock);
    while (true) {
        const qint64 n = file.read(block.data(), kBlock);
        if (n < 0) return std::nullopt;
        // Zero is the end of the file, so an empty file gets the digest of no bytes rather than
        // none.
        if (n == 0) break;
        hash.addData(QByteArrayView(block.constData(), n));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QCoro::Task<PickedFileReader::Picks> PickedFileReader::read(QStringList paths) {
    struct One {
        QString path;
        qint64 size = 0;
        std::optional<QString> digest;
    };
    QFuture<QList<One>> work = work_pool::start([paths] {
        QList<One> out;
        for (const QString& path : paths) {
            const QFileInfo info(path);
            One one{info.absoluteFilePath(), info.size(), std::nullopt};
            // Folders and missing paths skip hashing; their absent digest marks them unreadable
            // below.
            if (info.isFile()) one.digest = digestOf(path);
            out.append(one);
        }
        return out;
    });
    const QList<One> read = co_await work;
    Picks picks;
    for (const One& one : read) {
        if (!one.digest) {
            picks.unreadable.append(QFileInfo(one.path).fileName());
            continue;
        }
        // isValid starts as false here, as no size limit is known at this point.
        picks.files.append(std::make_shared<const FileValue>(
            FileValue{one.size, one.path, QFileInfo(one.path).fileName(), false, *one.digest}));
    }
    co_return picks;
}
