#pragma once

#include <QWidget>
#include <functional>

class KitGlyph;
class KitText;
class QToolButton;

// One file row: a picked file with its size, the "File Too Large" note and the delete and
// replace buttons, or an uploaded file, which opens when tapped.
class FileListTile : public QWidget {
public:
    struct Options {
        QString path;
        QString name;
        bool isRemote = false;
        QString mimeType;
        bool isValid = true;
        qint64 size = 0;
        std::function<void()> onDelete;
        std::function<void()> onReplace;
        std::function<void()> onOpen;
    };
    explicit FileListTile(Options options, QWidget* parent = nullptr);

    static QString getFileSizeString(qint64 bytes);
    // The text after a name's last "."; the whole name without one.
    static QString extractMime(const QString& fileName);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    Options options_;
    KitGlyph* glyph_ = nullptr;
    KitText* name_ = nullptr;
    KitText* size_ = nullptr;
    KitText* tooLarge_ = nullptr;
    QToolButton* delete_ = nullptr;
    QToolButton* replace_ = nullptr;
};
