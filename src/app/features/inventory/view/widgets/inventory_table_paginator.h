#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>

class AppToolbarIconButton;
class KitText;
class QComboBox;
class QHBoxLayout;

// One page number of the paginator; the current page is tinted and takes no tap.
class InventoryPagerNumber : public QAbstractButton {
public:
    InventoryPagerNumber(int page, bool isCurrent, std::function<void()> onTap, QWidget* parent = nullptr);
    int page() const { return page_; }
    bool isCurrent() const { return current_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int page_;
    bool current_;
};

// The page size choice: the current size together with the offered ones, ascending, once each.
class InventoryPerPageDropdown : public QWidget {
public:
    InventoryPerPageDropdown(int value, QList<int> options, std::function<void(int)> onChanged, QWidget* parent = nullptr);
    static QList<int> choicesFor(int value, const QList<int>& options);
    QComboBox* combo() const { return combo_; }
    void choose(int size);
    // Where the chevron is painted: at the end of the box in the widget's direction.
    QRectF chevronRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitMargins();
    int value_;
    std::function<void(int)> onChanged_;
    QComboBox* combo_;
};

// Under the stock table: "Showing a to b of n results", the page size, the page numbers with
// gaps and "Next page".
class InventoryTablePaginator : public QWidget {
public:
    struct Input {
        int currentPage = 1;
        int totalPages = 1;
        int total = 0;
        int perPage = 0;
        bool operator==(const Input&) const = default;
    };
    InventoryTablePaginator(Input input, QList<int> pageSizes, std::function<void(int)> onPageChanged,
                            std::function<void(int)> onPageSizeChanged, QWidget* parent = nullptr);

    void setInput(Input input);
    const Input& input() const { return input_; }
    QString summaryText() const;
    // The numbers shown, a 0 for each gap.
    QList<int> shownNumbers() const { return windowedPages(input_.currentPage, input_.totalPages); }
    AppToolbarIconButton* nextButton() const { return next_; }
    InventoryPerPageDropdown* perPage() const { return perPage_; }
    InventoryPagerNumber* numberButton(int page) const;

    // Page 1, the neighbours of the current page, filled up to four from the start, and the last
    // two; 0 marks a gap. Up to six pages are all shown.
    static QList<int> windowedPages(int currentPage, int count);
    static QString summary(const Input& input, bool arabic);

private:
    void rebuild();

    Input input_;
    QList<int> pageSizes_;
    std::function<void(int)> onPageChanged_;
    std::function<void(int)> onPageSizeChanged_;
    QHBoxLayout* row_;
    KitText* summary_;
    KitText* perPageLabel_;
    InventoryPerPageDropdown* perPage_ = nullptr;
    QWidget* numbers_ = nullptr;
    AppToolbarIconButton* next_ = nullptr;
};
