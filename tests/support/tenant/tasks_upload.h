#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// A multipart form body as a task upload sends it: its text fields and its files, in order.
struct TasksUpload {
    struct File {
        QString field;
        QString fileName;  // the base name only, whatever path the sender put before it
        QByteArray contentType;
        QByteArray bytes;
    };
    QList<std::pair<QString, QString>> fields;
    QList<File> files;

    // None when the content type is not multipart/form-data with a boundary, or a part is broken.
    static std::optional<TasksUpload> parse(const QString& contentType, const QByteArray& body);
};
