#pragma once

#include <QList>
#include <QString>
#include <memory>

// One picked file: its size at pick, where the user chose it, whether it is within the
// maximum, and its SHA-256 digest ("" when none). Entries are the same only as objects.
struct FileValue {
    qint64 size = 0;
    QString path;
    QString name;
    bool isValid = false;
    QString fileHash;
    QString describe() const {
        return QStringLiteral("FileValue(name: %1, size: %2, isValid: %3)")
            .arg(name, QString::number(size), isValid ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

using FileValueRef = std::shared_ptr<const FileValue>;
using FileValues = QList<FileValueRef>;

QString describeFiles(const FileValues& files);
