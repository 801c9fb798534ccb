#pragma once

#include <QWidget>
#include <optional>
#include <vector>

// A grid of tiles with 16 between rows and columns: a fixed number of columns, or as many as
// fit tiles at most `maxCrossAxisExtent` wide. Tiles keep their width-to-height ratio.
class AppGrid : public QWidget {
public:
    struct Options {
        std::optional<int> crossAxisCount;
        std::optional<double> maxCrossAxisExtent;
        double childAspectRatio = 1;
    };
    AppGrid(std::vector<QWidget*> children, Options options, QWidget* parent = nullptr);
    int columnsFor(double width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> children_;
    Options options_;
};
