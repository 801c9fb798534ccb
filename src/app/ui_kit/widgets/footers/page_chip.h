#pragma once

#include <QAbstractButton>
#include <functional>

// One page number of the paging bar: at least 25 x 25, bold primary on a faint primary fill
// when selected (and then not tappable), muted otherwise.
class PageChip : public QAbstractButton {
public:
    PageChip(int page, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    int page() const { return page_; }
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont numberFont() const;
    int page_;
    bool selected_;
};
