/*
 * Reserves a fixed 35 px line for an amount and keeps a skeleton block inside it, whose preferred
 * width is taken from the window once, at construction, and cut down on resize.
 */
#include "features/orders_delivery/view/widgets/shared/wallet_shimmer_line.h"

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace delivery {

namespace {
constexpr int kInset = 15;
}

// A 400 px window gives a block of 120 px, a 150 px window the floor of 60.
WalletShimmerLine::WalletShimmerLine(QWidget* context, QWidget* parent)
    : QWidget(parent), width_(int(std::max(60.0, ctx::deviceSizeWidth(context) * 0.3))) {
    setObjectName(QStringLiteral("walletShimmerLine"));
    block_ = AppSkeleton::wrap(AppSkeleton::box(10, std::nullopt, 30, QMarginsF(0, 0, 0, 5)));
    block_->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(35);
}

QSize WalletShimmerLine::sizeHint() const { return QSize(kInset + width_, 35); }

QSize WalletShimmerLine::minimumSizeHint() const { return QSize(kInset + 24, 35); }

void WalletShimmerLine::resizeEvent(QResizeEvent*) {
    // From the left in both directions; never wider than the line it stands in.
    block_->setGeometry(kInset, 0, std::clamp(width() - kInset, 0, width_), height());
}

}  // namespace delivery
