/*
 * Builds the collapsing top of the wallet page and keeps its height, fold and figures in step with
 * the scroll offset and the wallet. Each input (a new wallet, a new offset, a language or theme
 * change) is stored first and then goes through render(), which derives everything visible from
 * wallet_, offset_ and the window height. The extents are computed from the same three shares as
 * the blocks, so a share must be changed in its constant alone.
 */
#include "features/orders_delivery/view/widgets/wallet/wallet_header.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

#include "features/orders_delivery/view/widgets/shared/wallet_shimmer_line.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_amount_tile.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_balance_line.h"
#include "ui_kit/widgets/bidi_text.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {
// Shares of the window height. At 1000 px the header is 395 px high when open and 175 px when
// collapsed, the difference being the 220 px of the extras.
constexpr double kBalance = 0.12, kExtras = 0.22, kHistory = 0.055;

// Shows the top of its content at the content's own height: a shorter box clips the bottom.
class TopAnchoredClip : public QWidget {
public:
    TopAnchoredClip(QWidget* content, int fullHeight) : content_(content), full_(fullHeight) {
        content_->setParent(this);
    }

protected:
    // The content keeps its full height whatever the clip's own height is, so folding cuts the
    // tiles and the button off from below and does not squeeze them.
    void resizeEvent(QResizeEvent*) override { content_->setGeometry(0, 0, width(), full_); }

private:
    QWidget* content_;
    int full_;
};
}  // namespace

// The context widget is kept as a plain pointer and read again for the window height in each
// render(), so it must outlive the header.
WalletHeader::WalletHeader(WalletSection wallet, std::function<void()> onTransfer, QWidget* context, QWidget* parent)
    : QWidget(parent), wallet_(std::move(wallet)), onTransfer_(std::move(onTransfer)), context_(context) {
    setObjectName(QStringLiteral("walletHeader"));
    const int h = windowHeight();
    const int side = int(ctx::deviceSizeWidth(context) * 0.05);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(0);

    auto* balanceBlock = new QWidget;
    balanceBlock->setFixedHeight(int(h * kBalance));
    auto* balanceColumn = new QVBoxLayout(balanceBlock);
    balanceColumn->setContentsMargins(0, 8, 0, 4);
    balanceColumn->setSpacing(4);
    balanceCaption_ = new KitText({}, TextRole::bodyMedium);
    balanceCaption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    balanceColumn->addWidget(balanceCaption_);
    balance_ = new WalletBalanceLine(context, QStringLiteral("walletHeaderBalance"));
    balanceColumn->addWidget(balance_);
    balanceColumn->addStretch(1);
    column->addWidget(balanceBlock);

    auto* extrasContent = new QWidget;
    auto* extrasColumn = new QVBoxLayout(extrasContent);
    extrasColumn->setContentsMargins(0, 0, 0, 0);
    extrasColumn->setSpacing(10);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    card_ = walletCardTile(context);
    cash_ = walletCashTile(context);
    tiles->addWidget(card_, 1);
    tiles->addWidget(cash_, 1);
    extrasColumn->addLayout(tiles);
    // An empty callback is allowed; the button then does nothing.
    transfer_ = new AppActionButton({}, [this] {
        if (onTransfer_) onTransfer_();
    }, styledButton(std::nullopt, QStringLiteral("arrows-exchange")));
    transfer_->setObjectName(QStringLiteral("walletHeaderTransfer"));
    extrasColumn->addWidget(transfer_);
    extrasColumn->addStretch(1);
    extras_ = new TopAnchoredClip(extrasContent, int(h * kExtras));
    extras_->setObjectName(QStringLiteral("walletHeaderExtras"));
    // Fades the clip together with its tiles and button; setGraphicsEffect() hands the effect to
    // extras_.
    extrasFade_ = new QGraphicsOpacityEffect(extras_);
    extras_->setGraphicsEffect(extrasFade_);
    column->addWidget(extras_);

    history_ = new KitText({}, TextRole::titleSmall);
    history_->setObjectName(QStringLiteral("walletHistoryCaption"));
    history_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    // At least 24 px, so the caption stays legible in a low window.
    history_->setFixedHeight(std::max(24, int(h * kHistory)));
    column->addWidget(history_);
    // Comes after all children are built, because retranslate() writes to the captions and the
    // button and then renders.
    ThemeFollower::install(this, [this] { retranslate(); });
    render();
}

// Never below 1, since render() divides by it.
int WalletHeader::windowHeight() const { return std::max(1, ctx::deviceSizeHeight(context_)); }
int WalletHeader::maxExtent() const { return qRound(windowHeight() * (kBalance + kExtras + kHistory)); }
int WalletHeader::minExtent() const { return qRound(windowHeight() * (kBalance + kHistory)); }
int WalletHeader::extrasHeight() const { return qRound(windowHeight() * kExtras * (1.0 - fold_)); }

void WalletHeader::setWallet(WalletSection wallet) {
    // An equal wallet is dropped before any widget is touched.
    if (!shouldRebuild(wallet)) return;
    wallet_ = std::move(wallet);
    render();
}

void WalletHeader::setShrinkOffset(double offset) {
    // A negative offset, as from overscroll at the top, counts as fully open.
    offset_ = std::max(0.0, offset);
    render();
}

void WalletHeader::retranslate() {
    balanceCaption_->setText(ctx::tr2(this, QStringLiteral("  Balance"), QStringLiteral("الرصيد  ")));
    transfer_->setLabel(ctx::tr2(this, QStringLiteral("Transfer"), QStringLiteral("تحويل")));
    history_->setText(ctx::tr2(this, QStringLiteral("Transactions History"), QStringLiteral("سجل التحويلات")));
    render();
}

void WalletHeader::render() {
    // The fold runs over the height of the extras only. With a 1000 px window and an offset of
    // 110, it is 110 / 220 = 0.5, the extras are 110 px high and half opaque, and the header is
    // 395 - 110 = 285 px.
    fold_ = std::clamp(offset_ / (kExtras * windowHeight()), 0.0, 1.0);
    showWalletFigures(wallet_, balance_, card_, cash_, WalletTileForm::twoDecimals);
    const int extras = extrasHeight();
    extras_->setFixedHeight(extras);
    // Fully folded extras are hidden, which also takes the tiles and the button out of the layout
    // and out of keyboard focus.
    extras_->setVisible(extras > 0);
    extrasFade_->setOpacity(extrasOpacity());
    // A graphics effect makes Qt draw the widget through an offscreen image, so it is switched off
    // while the header is fully open.
    extrasFade_->setEnabled(fold_ > 0);
    // Offsets beyond the extras no longer shrink the header: 500 at 1000 px still gives 175 px.
    setFixedHeight(std::clamp(maxExtent() - int(offset_), minExtent(), maxExtent()));
}

void WalletHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ctx::pageBackground(this));
}

}  // namespace delivery
