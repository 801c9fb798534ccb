#pragma once

#include <QWidget>
#include <optional>

class KitText;

namespace delivery {

class WalletAmountTile;
struct WalletSection;

// The wallet balance as a left-to-right run with the riyal glyph after it, the shimmer line
// while it loads, or the missing-value mark when the wallet could not be read.
class WalletBalanceLine : public QWidget {
public:
    // The balance text and the glyph are named `name` and `name` + "Riyal".
    WalletBalanceLine(QWidget* context, const QString& name, QWidget* parent = nullptr);
    // None: not loaded.
    void setBalance(const std::optional<QString>& balance);
    void showMissing();
    KitText* text() const { return balance_; }

private:
    QWidget* row_;
    KitText* balance_;
    QWidget* riyal_;
    QWidget* shimmer_;
};

// The wallet's two amount tiles: "Card" in the primary colour, "Cash" in teal.
WalletAmountTile* walletCardTile(QWidget* context);
WalletAmountTile* walletCashTile(QWidget* context);

// The balance and the two tiles for the wallet's state: the shimmer while it loads, the
// missing-value mark after a failure, the figures once loaded (the tiles with two decimals).
// How the card and cash tiles write their amounts: the wide page's shortest form (12.5), the
// compact header's two decimals.
enum class WalletTileForm { shortest, twoDecimals };
void showWalletFigures(const WalletSection& wallet, WalletBalanceLine* balance, WalletAmountTile* card, WalletAmountTile* cash,
                       WalletTileForm form);

}  // namespace delivery
