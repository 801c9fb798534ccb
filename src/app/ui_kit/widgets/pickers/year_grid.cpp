/*
 * Lays out a span of years four to a row inside a scroll area and reports the year that is tapped.
 * The inner widget has the full fixed size of all rows and does the painting and hit testing
 * through one yearRect(), while the outer one scrolls it so that the focused year's row comes into
 * view when shown. The grid keeps no new choice of its own: a tap only calls the callback.
 */
#include "ui_kit/widgets/pickers/year_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/text_theme.h"

namespace {
constexpr int kColumns = 4, kCellH = 40, kCellW = 72, kGap = 8;

// The painted cells of the years.
class YearCells : public QWidget {
public:
    YearCells(int first, int last, int focused, int current, std::function<void(int)> onPicked)
        : first_(first), last_(last), focused_(focused), current_(current), onPicked_(std::move(onPicked)) {
        // Rounds up to whole rows, given a last year not before the first: 2020 to 2027 gives 7 /
        // 4 + 1 = 2 rows, 2020 to 2028 gives 3 rows and a height of 3 * 40 + 2 * 8 = 136.
        const int rows = (last - first) / kColumns + 1;
        setFixedSize(kColumns * kCellW + (kColumns - 1) * kGap, rows * kCellH + (rows - 1) * kGap);
        setCursor(Qt::PointingHandCursor);
    }
    QRect yearRect(int year) const {
        const int i = year - first_;
        // With 2020 first, 2025 has index 5, so column 1 of row 1, at 80, 48. Right-to-left
        // mirrors it in the width of 312 to a left of 312 - 151 - 1 = 160.
        QRect r((i % kColumns) * (kCellW + kGap), (i / kColumns) * (kCellH + kGap), kCellW, kCellH);
        if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width() - r.right() - 1);
        return r;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        QFont f = ctx::textTheme(this)[TextRole::bodyMedium].toFont();
        for (int y = first_; y <= last_; ++y) {
            const QRectF r(yearRect(y));
            QColor text = s.onSurface;
            // The font is shared by all years, so the weight is set back each time; otherwise the
            // bold of a marked year would carry over to the next.
            f.setWeight(fontWeightOf(500));
            p.setPen(Qt::NoPen);
            if (y == focused_) {
                p.setBrush(s.primary);
                p.drawRoundedRect(r, 8, 8);
                text = Qt::white;
                f.setBold(true);
            } else if (y == current_) {
                p.setBrush(withAlpha(s.primary, 0.1));
                p.drawRoundedRect(r, 8, 8);
                text = s.primary;
                f.setBold(true);
            }
            p.setFont(f);
            p.setPen(text);
            p.drawText(r, Qt::AlignCenter, QString::number(y));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release in a gap between cells matches no year and does nothing.
        for (int y = first_; y <= last_; ++y)
            if (yearRect(y).contains(event->position().toPoint())) {
                if (onPicked_) onPicked_(y);
                return;
            }
    }

private:
    int first_, last_, focused_, current_;
    std::function<void(int)> onPicked_;
};
}  // namespace

YearGrid::YearGrid(int firstYear, int lastYear, int focusedYear, int currentYear, std::function<void(int)> onPicked,
                   QWidget* parent)
    : QScrollArea(parent), first_(firstYear), last_(lastYear), focused_(focusedYear) {
    setObjectName(QStringLiteral("yearGrid"));
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(280);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(new YearCells(firstYear, lastYear, focusedYear, currentYear, std::move(onPicked)));
    // Must come after setWidget(), which turns the automatic background fill on.
    widget()->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QList<int> YearGrid::years() const {
    QList<int> out;
    for (int y = first_; y <= last_; ++y) out << y;
    return out;
}

// The top of the focused year's row: with 2020 first, 2029 is in row 2, so 2 * 48 = 96.
int YearGrid::scrollOffset() const { return ((focused_ - first_) / kColumns) * (kCellH + kGap); }

// The cast relies on the constructor having set a YearCells. The rectangle is in that widget's
// coordinates, without the scroll offset.
QRect YearGrid::yearRect(int year) const { return static_cast<YearCells*>(widget())->yearRect(year); }

void YearGrid::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // Runs at each show, so earlier scrolling is undone. The scroll bar limits the value to its
    // range, so for a year near the end the row may sit below the top.
    verticalScrollBar()->setValue(scrollOffset());
}
