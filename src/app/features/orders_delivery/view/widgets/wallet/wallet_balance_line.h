#pragma once

#include <QWidget>
#include <optional>

class KitText;

namespace delivery {

class WalletAmountTile;

// The wallet balance as a left-to-right run with the riyal glyph after it, or the shimmer line
// while it has not loaded.
class WalletBalanceLine : public QWidget {
public:
    // The balance text and the glyph are named `name` and `name` + "Riyal".
    WalletBalanceLine(QWidget* context, const QString& name, QWidget* parent = nullptr);
    // None: not loaded.
    void setBalance(const std::optional<QString>& balance);
    KitText* text() const { return balance_; }

private:
    QWidget* row_;
    KitText* balance_;
    QWidget* shimmer_;
};

// The wallet's two amount tiles: "Card" in the primary colour, "Cash" in teal.
WalletAmountTile* walletCardTile(QWidget* context);
WalletAmountTile* walletCashTile(QWidget* context);

}  // namespace delivery
