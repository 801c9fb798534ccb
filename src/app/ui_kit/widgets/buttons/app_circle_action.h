#pragma once

#include <QWidget>
#include <functional>

// A round icon action with its label beside it, or under it when the width is short. Muted
// (`enabled` false) changes only the colours: the tap still fires.
class AppCircleAction : public QWidget {
public:
    AppCircleAction(const QString& icon, const QString& label, std::function<void()> onTap, bool enabled = true,
                    double iconSize = 30, QWidget* parent = nullptr);

    QColor pictureColor() const;
    QColor labelColor() const;
    // The label sits under the circle at this width.
    bool stackedAt(int width) const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont labelFont() const;
    QString icon_;
    QString label_;
    std::function<void()> onTap_;
    bool enabled_;
    double iconSize_;
};
