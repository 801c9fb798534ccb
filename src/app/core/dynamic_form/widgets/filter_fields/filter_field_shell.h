#pragma once

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;

// Makes the label at least as high as the line box of its text in its font (Arabic marks below
// the line included).
void fitLineBox(QLabel* label);

// The frame of a filter editor: full width, at least 32 high, insets 16 and 12.5, corners of 8
// and a thin outline-variant border; a press anywhere calls the tap action.
class FilterFieldShell : public QWidget {
public:
    FilterFieldShell(QWidget* content, std::function<void()> onTap, QWidget* trailing, QWidget* parent = nullptr);
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};

// A filter's caption in the small title style, 6 above its field.
class FilterFieldLabel : public QWidget {
public:
    explicit FilterFieldLabel(QString caption, QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const;

private:
    class QLabel* label_;
};

// A chosen value as a primary-tinted pill: the caption in bold (cut beyond 160) and a close icon.
class FilterValueChip : public QWidget {
public:
    FilterValueChip(QString caption, std::function<void()> onRemove, QWidget* parent = nullptr);
    QString caption() const { return caption_; }
    void remove() const {
        if (onRemove_) onRemove_();
    }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF closeRect() const;
    QString shownCaption() const;
    QString caption_;
    std::function<void()> onRemove_;
};
