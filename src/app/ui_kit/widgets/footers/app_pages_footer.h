#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class AppToolbarIconButton;
class KitText;

struct AppPagesFooterOptions {
    int currentPage = 1;
    int pageCount = 0;
    int startIndex = 0;
    int itemCount = 0;
    std::optional<double> total{};
    bool hasMore = false;
    bool isLoadingMore = false;
    std::function<void()> onBack{};  // absent on the first page
    std::function<void()> onNext{};
    std::function<void(int)> onPage{};
};

// The paging bar under paged lists: the shown range, back, the page window, and next (a
// spinner while the next page loads). It shows what the caller tells it.
class AppPagesFooter : public QWidget {
public:
    using Options = AppPagesFooterOptions;
    explicit AppPagesFooter(Options options, QWidget* parent = nullptr);

    // "Showing 16 to 30 of 120 results", "16 – 30" without a total.
    static QString rangeText(const QWidget* widget, const Options& options);
    KitText* range() const { return range_; }
    AppToolbarIconButton* backButton() const { return back_; }
    AppToolbarIconButton* nextButton() const { return next_; }
    QWidget* spinner() const { return spinner_; }
    // The page entries as a reader sees them ("1 … 4 5 6 … 10").
    QString pagesText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Options options_;
    KitText* range_;
    AppToolbarIconButton* back_;
    AppToolbarIconButton* next_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* pages_;
};
