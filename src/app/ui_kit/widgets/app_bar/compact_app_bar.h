#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui_kit/widgets/app_bar/preferred_size_widget.h"

class NormalRow;
class QVariantAnimation;
class SearchRow;
class TextController;

struct CompactAppBarOptions {
    QString title{};
    std::function<void()> onBack{};
    bool showBack = false;
    QString searchHint{};
    std::function<void(const QString&)> onSearch{};  // enables the in-place search
    std::function<void()> onFilter{};
    std::vector<QWidget*> actions{};
    QWidget* leading = nullptr;
    QWidget* titleWidget = nullptr;
    bool centerTitle = false;
    QWidget* background = nullptr;
    bool blurBackground = false;
    std::optional<double> height{};  // 120 when absent
};

// The tall header of narrow screens: a 65-high row (the normal row, or while searching the
// search row, switched over 320 ms), padded 20 at the sides, 12 below and the top inset plus
// 20 above, over the given background or a blur of what lies behind it.
class CompactAppBar : public QWidget, public PreferredSizeWidget {
public:
    using Options = CompactAppBarOptions;
    explicit CompactAppBar(Options options, QWidget* parent = nullptr);
    ~CompactAppBar() override;

    int preferredHeight() const override;
    QSize sizeHint() const override;
    bool isSearchOpen() const { return searchOpen_; }
    TextController* controller() const { return controller_.get(); }
    QWidget* currentRow() const { return row_; }
    bool usesSwitcher() const { return bool(options_.onSearch); }
    bool isSwitching() const;
    void finishTransition();
    void openSearch();
    void closeSearch();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRow(bool animate);
    void place();
    QRect rowRect() const;

    Options options_;
    std::unique_ptr<TextController> controller_;
    QWidget* row_ = nullptr;
    QVariantAnimation* switch_;
    bool searchOpen_ = false;
    bool grabbing_ = false;
};
