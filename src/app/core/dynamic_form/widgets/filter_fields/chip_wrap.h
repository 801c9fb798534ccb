#pragma once

#include <QList>
#include <QWidget>

// Chips laid out in rows that wrap: 6 apart, 4 between rows, following the layout direction.
class ChipWrap : public QWidget {
public:
    explicit ChipWrap(QWidget* parent = nullptr);
    void setChips(const QList<QWidget*>& chips);
    const QList<QWidget*>& chips() const { return chips_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int arrange(int width, bool apply) const;
    QList<QWidget*> chips_;
};
