#include "features/attendance/view/widgets/employee_att_shimmer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace {

constexpr QRgb kAmber = 0xFFF0A500;

// The card standing for the QR card and the live shift: a block with an amber top edge.
class AmberTopBlock final : public SkeletonBox {
public:
    AmberTopBlock() : SkeletonBox(Shape::rectangle, 14, std::nullopt, 140) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // The block is painted first and the strip over it; in the other order the block would
        // cover the amber.
        SkeletonBox::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 14, 14);
        // The clip has the block's own radius of 14, so the ends of the 2.5 px strip follow the
        // rounded corners instead of sticking out square.
        painter.setClipPath(clip);
        painter.fillRect(QRectF(0, 0, width(), 2.5), QColor::fromRgba(kAmber));
    }
};

// A day cell: a bordered rounded box holding a bar along its top and a small box.
class CellBlock final : public QWidget {
public:
    CellBlock() {
        setFixedHeight(80);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 6, 6, 6);
        column->setSpacing(8);
        column->addWidget(AppSkeleton::box(2, std::nullopt, 3));
        column->addWidget(AppSkeleton::box(4, 16, 12), 0, Qt::AlignLeft);
        column->addStretch();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel of inset keeps the 1 px pen, which is centred on its path, wholly inside
        // the widget: on a cell 80 px high the path runs from 0.5 to 79.5 and the stroke from 0 to
        // 80.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The calendar side's own surface.
class LowestSurface final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx::colorScheme(this).surfaceContainerLowest);
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

class Divider final : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ctx::colorScheme(this).outlineVariant); }
};

// Blocks side by side; the one at `stretch` (if any) takes the rest of the row.
QWidget* row(std::initializer_list<QWidget*> items, int spacing, int stretch = -1) {
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    int i = 0;
    // The index is compared before it is raised, so a stretch of 1 gives the second item factor 1,
    // and the default -1 matches no item.
    for (QWidget* item : items) layout->addWidget(item, i++ == stretch ? 1 : 0);
    if (stretch < 0) layout->addStretch();
    return w;
}

QWidget* sidebar() {
    auto* column = new QWidget;
    column->setFixedWidth(EmployeeAttShimmer::kSidebarWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new AmberTopBlock);
    layout->addWidget(AppSkeleton::box(4, 110, 10));
    for (int i = 0; i < 6; ++i)
        layout->addWidget(row({AppSkeleton::circle(8), AppSkeleton::box(4, std::nullopt, 12), AppSkeleton::box(4, 24, 14)}, 8, 1));
    layout->addWidget(new Divider);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(AppSkeleton::box(4, 100, 10));
    headerRow->addStretch();
    headerRow->addWidget(AppSkeleton::box(6, 50, 16));
    layout->addWidget(header);
    for (int i = 0; i < 4; ++i) {
        auto* person = new QWidget;
        auto* personRow = new QHBoxLayout(person);
        personRow->setContentsMargins(0, 0, 0, 0);
        personRow->setSpacing(10);
        personRow->addWidget(AppSkeleton::circle(34));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(6);
        lines->addWidget(AppSkeleton::box(4, 120, 12));
        lines->addWidget(AppSkeleton::box(4, 80, 10));
        // The two lines went into a layout that had no parent widget yet; adding it here is what
        // makes them children of `person`.
        personRow->addLayout(lines);
        personRow->addStretch();
        layout->addWidget(person);
    }
    layout->addStretch();
    return column;
}

QWidget* calendar() {
    auto* side = new LowestSurface;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(AppSkeleton::box(6, 180, 22));
    titles->addWidget(AppSkeleton::box(4, 140, 12));
    headerRow->addLayout(titles);
    headerRow->addStretch();
    headerRow->addWidget(AppSkeleton::box(8, 34, 34));
    headerRow->addWidget(AppSkeleton::box(8, 34, 34));
    layout->addWidget(header);
    auto* grid = new QGridLayout;
    grid->setSpacing(5);
    for (int day = 0; day < 7; ++day) grid->addWidget(AppSkeleton::box(4, 30, 10), 0, day, Qt::AlignHCenter);
    // Row 0 holds the seven column heads, so cells start at row 1: cell 9 lands in row 1 + 9 / 7 =
    // 2, column 9 % 7 = 2. The 35 cells fill five whole rows.
    for (int cell = 0; cell < EmployeeAttShimmer::kCells; ++cell) grid->addWidget(new CellBlock, 1 + cell / 7, cell % 7);
    layout->addLayout(grid);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    for (int i = 0; i < 6; ++i) legend->addWidget(row({AppSkeleton::circle(8), AppSkeleton::box(4, 50, 10)}, 6));
    legend->addStretch();
    layout->addLayout(legend);
    layout->addStretch();
    return side;
}

}  // namespace

EmployeeAttShimmer::EmployeeAttShimmer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("employeeAttShimmer"));
    auto* content = new QWidget;
    // Set on the content so that its children inherit it; otherwise the row would mirror in a
    // right-to-left application and put the sidebar on the right.
    content->setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(16);
    layout->addWidget(sidebar());
    // The sidebar's width is fixed, so factor 1 hands the calendar the remainder: a content width
    // of 1000 leaves 1000 - 24 - 264 - 16 = 696.
    layout->addWidget(calendar(), 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(AppSkeleton::wrap(content));
}
