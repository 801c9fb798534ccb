/*
 * Draws the footer texts under a table view, placing each one from the view's header geometry at
 * paint time, so no positions are stored. Header resizes, header moves and horizontal scrolling
 * only ask for a repaint. Nothing here listens to the model, so refresh() has to be called when
 * its rows or columns change.
 */
#include "ui_kit/widgets/table/grid_footer.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/table/grid_row_model.h"

GridFooter::GridFooter(QTableView* view, GridRowModel* model, QWidget* parent)
    : QWidget(parent), view_(view), model_(model) {
    setObjectName(QStringLiteral("gridFooter"));
    setFixedHeight(40);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
    connect(view_->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(view_->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { update(); });
    refresh();
}

bool GridFooter::hasAnyFooter() const {
    for (const GridColumn& c : model_->columns())
        if (c.footerRenderer) return true;
    return false;
}

void GridFooter::refresh() {
    setVisible(hasAnyFooter());
    update();
}

QString GridFooter::textFor(const QString& field) const {
    const int s = model_->sectionOf(field);
    if (s < 0 || !model_->columns()[s].footerRenderer) return {};
    return model_->columns()[s].footerRenderer(model_->rows());
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& s = ctx::colorScheme(this);
    p.fillRect(rect(), s.surfaceContainerLowest);
    p.setPen(withAlpha(s.outlineVariant, 0.35));
    p.drawLine(0, 0, width(), 0);
    QFont f = view_->font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(s.onSurface);
    const QHeaderView* h = view_->horizontalHeader();
    // Section positions count from the viewport's left edge, painting from the footer's. With the
    // viewport 5 px further right, a section at 100 that is 120 wide gets a cell at 5 + 100 + 8 =
    // 113, 104 wide.
    const int offset = view_->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    for (int i = 0; i < model_->columns().size(); ++i) {
        // i is the logical index, as the header calls expect, so a column that was moved keeps its
        // own text.
        if (h->isSectionHidden(i) || !model_->columns()[i].footerRenderer) continue;
        const QRect cell(offset + h->sectionViewportPosition(i) + 8, 0, h->sectionSize(i) - 16, height());
        // The same alignment rule as GridRowModel::data, so a footer number lines up with the
        // cells above it.
        const bool number = model_->columns()[i].type == GridColumnType::number;
        p.drawText(cell,
                   (number ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter,
                   model_->columns()[i].footerRenderer(model_->rows()));
    }
}
