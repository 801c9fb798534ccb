#pragma once

#include <QWidget>
#include <functional>

class AppSearchBar;
class TextController;

struct SearchRowOptions {
    QString hint{};  // "search" / "بحث" when empty
    std::function<void(const QString&)> onChanged{};
    std::function<void()> onClose{};
    std::function<void()> onFilter{};
};

// The compact bar's search row: a rounded search field on the bar's controller (focused at
// once, 300 ms debounce, a close glyph that calls onClose) and the filter button.
class SearchRow : public QWidget {
public:
    using Options = SearchRowOptions;
    SearchRow(TextController* controller, Options options, QWidget* parent = nullptr);
    AppSearchBar* searchBar() const { return bar_; }
    QSize sizeHint() const override { return QSize(320, 65); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppSearchBar* bar_;
};
