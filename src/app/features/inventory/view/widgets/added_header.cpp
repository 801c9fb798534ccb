/*
 * Sets a title and a count badge side by side at the leading edge and paints the badge's pill from
 * outside. The constructor installs this widget as an event filter on the badge, and the filter
 * draws the rounded background just before the badge draws its own number.
 */
#include "features/inventory/view/widgets/added_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

AddedHeader::AddedHeader(const QString& text, int count, std::function<QColor(const QWidget*)> titleColor, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* title = new KitText(text, TextRole::titleSmall, this);
    title->setObjectName(QStringLiteral("addedTitle"));
    title->setWeight(700);
    if (titleColor) title->setColor(std::move(titleColor));
    badge_ = new KitText(QString::number(count), TextRole::labelMedium, this);
    badge_->setObjectName(QStringLiteral("addedCount"));
    badge_->setWeight(700);
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setColor([](const QWidget* w) { return ctx::colors(w).success; });
    badge_->setContentsMargins(8, 2, 8, 2);
    // The text's own size does not count its margins: the pill holds both.
    badge_->setMinimumSize(badge_->sizeHint().grownBy(QMargins(8, 2, 8, 2)));
    row->addWidget(title);
    row->addWidget(badge_);
    row->addStretch();
    badge_->installEventFilter(this);
}

bool AddedHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == badge_ && event->type() == QEvent::Paint) {
        QPainter p(badge_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ctx::colors(this).successContainer);
        // A radius of half the height makes both ends full half circles: a badge 20 high gets a
        // radius of 10.
        p.drawRoundedRect(QRectF(badge_->rect()), badge_->height() / 2.0, badge_->height() / 2.0);
    }
    // The base filter returns false, so the paint event still reaches the badge and its number
    // lands on top of the pill.
    return QWidget::eventFilter(watched, event);
}
