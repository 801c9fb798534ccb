/*
 * Stacks the given rows with hairlines between them, three rows getting two lines, and paints the
 * rounded card behind them.
 */
#include "features/admin/view/widgets/sections/binding_card.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"

BindingCard::BindingCard(std::vector<QWidget*> rows, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bindingCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 10, 18, 10);
    column->setSpacing(10);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) column->addWidget(AppDivider::hairline());
        rows[i]->setObjectName(QStringLiteral("bindingRow%1").arg(i));
        // The layout makes the row a child of the card, which then deletes it.
        column->addWidget(rows[i]);
    }
}

void BindingCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
    p.setBrush(ctx::pageBackground(this));
    // The half-pixel inset centres the 1-pixel border on whole pixels and keeps it inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
