/*
 * Builds a still picture of the tasks page out of skeleton boxes. The constructor stacks four
 * placeholder cards, wraps the stack once in AppSkeleton, and then takes one of two paths: a
 * single inset column, or a split view with the cards on the left and a details placeholder on the
 * right. The choice is made once, from the flag given at construction. The pieces are created
 * without a parent and get one when a layout, scroll area or split view takes them, so a new piece
 * has to be handed on likewise.
 */
#include "features/task_management/view/widget/task_page_loading.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace {

// A rounded box in the placeholder card's fill and border.
class PlaceholderFrame final : public QWidget {
public:
    explicit PlaceholderFrame(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = ctx::colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = s.surfaceContainer.isValid() ? s.surfaceContainer : s.surface;
        painter.setBrush(task_view::withAlpha(fill, 0.1));
        painter.setPen(QPen(task_view::withAlpha(s.outline, 0.12), 1));
        // The half-pixel inset keeps the 1 px border whole: in a 100 px wide box the line is
        // centred on 0.5 and 99.5, so it stays within the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// The chips at the line's start, or at its end where the loaded card shows them.
QWidget* chipRow(std::initializer_list<double> widths, double height, double radius, bool atEnd = false) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // One stretch takes up the spare width, before the chips or after them. The box layout mirrors
    // in right-to-left, so start and end follow the reading direction.
    if (atEnd) layout->addStretch(1);
    for (double w : widths) layout->addWidget(AppSkeleton::box(radius, w, height));
    if (!atEnd) layout->addStretch(1);
    return row;
}

}  // namespace

// The card comes back unwrapped, so a caller can wrap a whole column of them once, as the
// constructor does; detailsPlaceholder() wraps its own content.
QWidget* TaskPageLoadingView::placeholderCard() {
    auto* card = new PlaceholderFrame;
    // Of the 180 px, the margins take 40, the rows and gaps above the stretch 82 and the footer
    // box 38, which leaves 20 for the stretch. Taller rows need a taller card.
    card->setFixedHeight(180);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 20, 32, 20);
    column->setSpacing(0);
    column->addWidget(chipRow({64, 88, 96}, 22, 11, true));
    column->addSpacing(20);
    column->addWidget(AppSkeleton::box(8, std::nullopt, 18));
    column->addSpacing(8);
    column->addWidget(AppSkeleton::box(8, std::nullopt, 14));
    column->addStretch(1);
    column->addWidget(AppSkeleton::box(8, std::nullopt, 38));
    return card;
}

QWidget* TaskPageLoadingView::detailsPlaceholder() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(0);
    // The trailing stretch keeps the box at its given width instead of letting it spread over the
    // column.
    auto bar = [](double w, double h) {
        auto* row = new QWidget;
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(AppSkeleton::box(12, w, h));
        l->addStretch(1);
        return row;
    };
    column->addWidget(bar(320, 22));
    column->addSpacing(12);
    column->addWidget(chipRow({72, 88, 96}, 24, 12));
    column->addSpacing(20);
    column->addWidget(bar(90, 12));
    column->addSpacing(8);
    column->addWidget(bar(110, 38));
    column->addSpacing(20);
    for (int i = 0; i < 3; ++i) {
        auto* section = new PlaceholderFrame;
        auto* inner = new QVBoxLayout(section);
        inner->setContentsMargins(16, 16, 16, 16);
        inner->setSpacing(0);
        inner->addWidget(bar(120, 16));
        inner->addSpacing(12);
        inner->addWidget(AppSkeleton::box(12, std::nullopt, 48));
        inner->addSpacing(8);
        inner->addWidget(AppSkeleton::box(12, std::nullopt, 48));
        column->addWidget(section);
        column->addSpacing(20);
    }
    column->addStretch(1);
    return AppSkeleton::wrap(content);
}

TaskPageLoadingView::TaskPageLoadingView(bool twoPane, QWidget* statusRow, const QString& title, QWidget* parent)
    : QWidget(parent), twoPane_(twoPane) {
    setObjectName(QStringLiteral("taskPageLoading"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* cards = new QWidget;
    auto* list = new QVBoxLayout(cards);
    list->setContentsMargins(0, 8, 0, 0);
    list->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        // Four pixels on both sides of a card make 8 between neighbours, and 12 above the first
        // with the top margin.
        list->addSpacing(4);
        list->addWidget(placeholderCard());
        list->addSpacing(4);
    }
    list->addStretch(1);
    QWidget* shimmer = AppSkeleton::wrap(cards);
    if (!twoPane_) {
        // The status row may be null. It stays outside the side inset here, and in two panes it
        // goes to the split view's top level instead.
        if (statusRow) column->addWidget(statusRow);
        auto* inset = new QWidget;
        auto* l = new QVBoxLayout(inset);
        const int side = int(HorizontalSpacing::forDevice(deviceClassWith(parent)).left());
        l->setContentsMargins(side, 0, side, 0);
        l->addWidget(shimmer);
        column->addWidget(inset, 1);
        return;
    }
    auto* details = new QScrollArea;
    details->setFrameShape(QFrame::NoFrame);
    // Makes the placeholder follow the pane's width; otherwise it would keep its own size.
    details->setWidgetResizable(true);
    details->setWidget(detailsPlaceholder());
    details->viewport()->setAutoFillBackground(false);
    DesktopSplitView::Config config;
    if (statusRow) config.topLevels << statusRow;
    config.left = shimmer;
    config.right = details;
    config.leftTitle = title;
    config.leftFlex = 2;
    config.rightFlex = 1;
    config.leftDecoration = buildDesktopPaneDecoration(ctx::pageBackground(this));
    column->addWidget(new DesktopSplitView(config), 1);
}
