#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class KitText;

struct NormalRowOptions {
    QString title{};
    bool showBack = false;
    std::function<void()> onBack{};
    std::function<void()> onSearchTap{};  // adds the search button
    std::function<void()> onFilter{};     // adds the filter button
    std::vector<QWidget*> actions{};
    QWidget* leading = nullptr;
    QWidget* titleWidget = nullptr;
    bool centerTitle = false;
};

// The compact bar's normal row: the leading part (the given widget, else a round back button
// when asked), the title, and the trailing group (actions, search, filter). Centred, the title
// spans the whole row with the leading and trailing parts over its two ends.
class NormalRow : public QWidget {
public:
    using Options = NormalRowOptions;
    explicit NormalRow(Options options, QWidget* parent = nullptr);

    QWidget* leadingPart() const { return leading_; }
    QWidget* titlePart() const { return title_; }
    QWidget* trailingPart() const { return trailing_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    Options options_;
    QWidget* leading_ = nullptr;
    QWidget* title_ = nullptr;
    QWidget* trailing_;
};
