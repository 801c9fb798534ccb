#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// One file of a multipart form: bytes in memory, or a local file read when the request is sent.
struct MultipartFile {
    QString field;
    QString fileName;
    QByteArray data;
    QString filePath;  // used when not empty, instead of data
    QString contentType = QStringLiteral("application/octet-stream");
    bool operator==(const MultipartFile&) const = default;
};

// A multipart form body: text fields in order, then files. The REST client reads its fields
// before sending (to add "tenant" and "location_id" once); it becomes QHttpMultiPart at send time.
struct MultipartForm {
    QList<std::pair<QString, QString>> fields;
    QList<MultipartFile> files;

    bool hasField(const QString& name) const {
        for (const auto& field : fields)
            if (field.first == name) return true;
        return false;
    }
    MultipartForm& addField(QString name, QString value) {
        fields.append({std::move(name), std::move(value)});
        return *this;
    }
    MultipartForm& addFile(MultipartFile file) {
        files.append(std::move(file));
        return *this;
    }
    bool operator==(const MultipartForm&) const = default;
};
