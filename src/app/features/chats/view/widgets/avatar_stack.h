#pragma once

#include <QStringList>
#include <QWidget>

// The participants as overlapping initials: circles of radius 11, 19 apart from the start side,
// each filled with the seeded light colour of its label.
class AvatarStack : public QWidget {
public:
    explicit AvatarStack(QStringList labels = {}, QWidget* parent = nullptr);
    void setLabels(QStringList labels);
    const QStringList& labels() const { return labels_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList labels_;
};
