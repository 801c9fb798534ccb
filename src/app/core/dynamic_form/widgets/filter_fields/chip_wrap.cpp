/*
 * Places chips in wrapping rows through one routine, arrange, which either measures the height or
 * also moves the chips.
 */
#include "core/dynamic_form/widgets/filter_fields/chip_wrap.h"

#include <algorithm>

ChipWrap::ChipWrap(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChipWrap::setChips(const QList<QWidget*>& chips) {
    // The old chips are deleted here, so a new list must not contain any of them.
    for (QWidget* chip : chips_) {
        chip->hide();
        chip->deleteLater();
    }
    chips_ = chips;
    for (QWidget* chip : chips_) {
        chip->setParent(this);
        chip->show();
    }
    updateGeometry();
    // Placed at once, since new chips at an unchanged size bring no resize event.
    arrange(width(), true);
}

// Returns the height needed. At width 100, chips 40, 50 and 30 wide and 20 high put the third on a
// second row at y 24, making 44.
int ChipWrap::arrange(int width, bool apply) const {
    constexpr int kGap = 6;
    constexpr int kRowGap = 4;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* chip : chips_) {
        const QSize size = chip->sizeHint();
        const int w = std::min(size.width(), std::max(1, width));
        // Testing x keeps a row's first chip from wrapping and leaving an empty row above.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + kRowGap;
            rowHeight = 0;
        }
        if (apply) chip->setGeometry(rtl ? width - x - w : x, y, w, size.height());
        x += w + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

int ChipWrap::heightForWidth(int width) const { return arrange(width, false); }

QSize ChipWrap::sizeHint() const {
    int w = 0;
    for (QWidget* chip : chips_) w += chip->sizeHint().width() + 6;
    return QSize(std::max(40, w), std::max(20, heightForWidth(width() > 0 ? width() : w)));
}

QSize ChipWrap::minimumSizeHint() const { return QSize(40, heightForWidth(width() > 0 ? width() : 200)); }

void ChipWrap::resizeEvent(QResizeEvent*) { arrange(width(), true); }
