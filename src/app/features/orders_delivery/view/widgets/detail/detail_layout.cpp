/*
 * Builds the small Qt boxes that the detail screens share, paints their outline, and sends the
 * event that completes a sub-order without a photo. The box builders return widgets without a
 * parent, so the caller has to place each one in a layout or give it a parent. Views passed to
 * them become children of the new box and are deleted with it.
 */
#include "features/orders_delivery/view/widgets/detail/detail_layout.h"

#include <QHBoxLayout>
#include <QPainter>

#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace delivery {

QWidget* startAligned(QWidget* child) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
    // The stretch takes the leftover width, so the view keeps its own width instead of filling the
    // row.
    row->addStretch(1);
    return box;
}

QWidget* fieldPair(QWidget* first, QWidget* second) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(first, 1, Qt::AlignTop);
    // The empty widget gets the same stretch factor as a real second view, so the first one stays
    // in its half of the row.
    row->addWidget(second ? second : new QWidget, 1, Qt::AlignTop);
    return box;
}

QWidget* titledDivider(const QString& title, const QString& objectName) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    row->addWidget(AppDivider::standard(), 1, Qt::AlignVCenter);
    auto* text = new KitText(title, TextRole::titleSmall);
    text->setObjectName(objectName);
    text->setWeight(600);
    row->addWidget(text);
    row->addWidget(AppDivider::standard(), 1, Qt::AlignVCenter);
    return box;
}

QWidget* detailTitleBar(KitText* title, std::function<void()> back) {
    title->setWeight(600);
    title->setMaxLines(1);
    title->setAlignment(Qt::AlignCenter);
    CompactAppBar::Options bar;
    bar.showBack = true;
    // An empty callback is accepted: the button still shows and a tap does nothing.
    bar.onBack = [back = std::move(back)] {
        if (back) back();
    };
    bar.titleWidget = title;
    bar.centerTitle = true;
    bar.blurBackground = false;
    return new CompactAppBar(bar);
}

void paintOutline(QWidget* widget, double radius) {
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(widget);
    p.setPen(QPen(s.outlineVariant.isValid() ? s.outlineVariant : s.outline, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1-pixel pen inside the widget: at a width of 100 the
    // rectangle runs from 0.5 to 99.5 and no edge is cut off.
    p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void completeSubOrderWithoutPhoto(OrdersDeliveryBloc& bloc, const SubOrder& subOrder) {
    bloc.add(DeliveryUploadPartialOrderPod{OrderUploadPodParams{subOrder.id, QString()}, subOrder.statusKey(), false});
}

}  // namespace delivery
