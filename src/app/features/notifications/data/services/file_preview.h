#pragma once

#include <QImage>
#include <QString>

// A downloaded file as its preview shows it: a picture, a text, or why it cannot be shown.
struct FilePreview {
    enum class Kind { unknown, unreadable, unsupported, image, text };
    Kind kind = Kind::unknown;
    QImage image;
    QString text;
};

// The preview of the file at `path`, by the type its name gives: images and texts are read,
// any other known type is unsupported.
FilePreview readFilePreview(const QString& path);
