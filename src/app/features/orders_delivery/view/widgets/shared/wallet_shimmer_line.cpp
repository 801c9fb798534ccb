#include "features/orders_delivery/view/widgets/shared/wallet_shimmer_line.h"

#include <QHBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace delivery {

WalletShimmerLine::WalletShimmerLine(QWidget* context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("walletShimmerLine"));
    const double width = std::max(60.0, ctx::deviceSizeWidth(context) * 0.3);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setDirection(QBoxLayout::LeftToRight);
    row->addSpacing(15);
    auto* wrap = AppSkeleton::wrap(AppSkeleton::box(10, width, 30, QMarginsF(0, 0, 0, 5)));
    row->addWidget(wrap);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(35);
}

}  // namespace delivery
