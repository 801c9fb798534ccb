/*
 * Lays out equal tiles by hand, without a QLayout. columnsFor turns a width into a column count;
 * heightForWidth uses it to tell the parent's layout how much height is needed, and resizeEvent
 * repeats the same arithmetic to place the children, so the two must change together.
 */
#include "ui_kit/widgets/cards/app_grid.h"

#include <cmath>

namespace {
constexpr double kSpacing = 16;
}

AppGrid::AppGrid(std::vector<QWidget*> children, Options options, QWidget* parent)
    : QWidget(parent), children_(std::move(children)), options_(options) {
    setObjectName(QStringLiteral("appGrid"));
    for (QWidget* child : children_) child->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int AppGrid::columnsFor(double width) const {
    if (options_.crossAxisCount) return std::max(1, *options_.crossAxisCount);
    // n tiles and their n - 1 gaps take n * (extent + 16) - 16, hence the spacing added on both
    // sides. Width 600 and extent 200 give 616 / 216, rounded up to 3 columns of about 189.
    if (options_.maxCrossAxisExtent && *options_.maxCrossAxisExtent > 0)
        return std::max(1, int(std::ceil((width + kSpacing) / (*options_.maxCrossAxisExtent + kSpacing))));
    return 1;
}

int AppGrid::heightForWidth(int width) const {
    const int cols = columnsFor(width);
    const double tileW = (width - (cols - 1) * kSpacing) / cols;
    const double tileH = tileW / options_.childAspectRatio;
    // Rounds up: 5 tiles in 3 columns take 2 rows, and no tiles take 0 rows and no height.
    const int rows = int((children_.size() + cols - 1) / cols);
    return int(std::ceil(rows * tileH + std::max(0, rows - 1) * kSpacing));
}

QSize AppGrid::sizeHint() const { return QSize(600, heightForWidth(600)); }

void AppGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int cols = columnsFor(width());
    const double tileW = (width() - (cols - 1) * kSpacing) / cols;
    const double tileH = tileW / options_.childAspectRatio;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (size_t i = 0; i < children_.size(); ++i) {
        const int col = int(i) % cols, row = int(i) / cols;
        const double x = col * (tileW + kSpacing);
        // Mirrored for right-to-left, so the first tile of a row touches the right edge. Row
        // height follows from the width and the ratio; the widget's own height plays no part.
        const QRectF r(rtl ? width() - x - tileW : x, row * (tileH + kSpacing), tileW, tileH);
        children_[i]->setGeometry(r.toRect());
    }
}
