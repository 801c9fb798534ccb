#pragma once

#include <QWidget>
#include <functional>

#include "features/orders_delivery/view/state/orders_delivery_state.h"

class AppActionButton;
class KitText;
class QGraphicsOpacityEffect;

namespace delivery {

class WalletAmountTile;
class WalletBalanceLine;

// The wallet page's collapsing header: the balance (0.12 of the window height, never shrinking),
// the card and cash tiles with "Transfer" (0.22, folding away as the list scrolls) and the
// history caption (0.055). Its height is the maximum less the scroll offset, within min … max.
class WalletHeader : public QWidget {
public:
    WalletHeader(WalletSection wallet, std::function<void()> onTransfer, QWidget* context, QWidget* parent = nullptr);

    void setWallet(WalletSection wallet);
    // The list's scroll offset; the header folds by it.
    void setShrinkOffset(double offset);

    int maxExtent() const;
    int minExtent() const;
    // 0 (open) … 1 (collapsed).
    double foldFraction() const { return fold_; }
    int extrasHeight() const;
    double extrasOpacity() const { return 1.0 - fold_; }
    AppActionButton* transferButton() const { return transfer_; }
    bool shouldRebuild(const WalletSection& next) const { return !(next == wallet_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void render();
    int windowHeight() const;

    WalletSection wallet_;
    std::function<void()> onTransfer_;
    QWidget* context_;
    double offset_ = 0;
    double fold_ = 0;
    KitText* balanceCaption_ = nullptr;
    WalletBalanceLine* balance_ = nullptr;
    QWidget* extras_ = nullptr;
    QGraphicsOpacityEffect* extrasFade_ = nullptr;
    WalletAmountTile* card_ = nullptr;
    WalletAmountTile* cash_ = nullptr;
    AppActionButton* transfer_ = nullptr;
    KitText* history_ = nullptr;
};

}  // namespace delivery
