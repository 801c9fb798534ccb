/*
 * Shows the wallet's balance and fills the balance line and both amount tiles from one wallet
 * state. The balance line holds a row of text and riyal glyph next to a shimmer line, and its two
 * setters decide which of them is visible. showWalletFigures() maps failure, loading and loaded
 * onto these widgets, so that all three change together. The tile factories differ only in icon,
 * caption, colour and object name.
 */
#include "features/orders_delivery/view/widgets/wallet/wallet_balance_line.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "features/orders_delivery/view/state/orders_delivery_state.h"
#include "features/orders_delivery/view/widgets/shared/wallet_shimmer_line.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_amount_tile.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/missing_value.h"
#include "ui_kit/widgets/display/sar_price.h"

namespace delivery {

namespace {
const QColor kTeal = QColor::fromRgb(0x00, 0x96, 0x88);
}

WalletBalanceLine::WalletBalanceLine(QWidget* context, const QString& name, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row_ = new QWidget;
    auto* amountRow = new QHBoxLayout(row_);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->setSpacing(6);
    balance_ = new KitText({}, TextRole::headlineSmall);
    balance_->setObjectName(name);
    balance_->setWeight(700);
    amountRow->addWidget(balance_);
    riyal_ = new SarIcon(20);
    riyal_->setObjectName(name + QStringLiteral("Riyal"));
    amountRow->addWidget(riyal_);
    amountRow->addStretch(1);
    column->addWidget(row_);
    shimmer_ = new WalletShimmerLine(context);
    column->addWidget(shimmer_);
    // Starts in the loading state: the row is hidden and the shimmer shown until a balance
    // arrives.
    setBalance(std::nullopt);
}

void WalletBalanceLine::setBalance(const std::optional<QString>& balance) {
    balance_->setText(balance ? bidi::ltr(*balance) : QString());
    row_->setVisible(balance.has_value());
    // Undoes the hide() of showMissing(). Showing row_ alone would not bring the glyph back, as Qt
    // keeps a child that was hidden explicitly hidden when its parent is shown.
    riyal_->show();
    shimmer_->setVisible(!balance.has_value());
}

void WalletBalanceLine::showMissing() {
    balance_->setText(missing_value::text());
    row_->show();
    // The mark is not an amount, so it stands without the currency glyph.
    riyal_->hide();
    shimmer_->hide();
}

namespace {

// The amount in its shortest plain form with at least one decimal (12.5, 0.0).
QString shortestText(Money amount) {
    // Starts from the longest form and drops trailing zeros, stopping at ".0": 12.500 becomes 12.5
    // and 0.000 becomes 0.0. The loop relies on a decimal point in the text; without one it would
    // eat the zeros of a whole number.
    QString text = amount.text(Money::kMaxDecimals);
    while (text.endsWith(u'0') && !text.endsWith(QLatin1String(".0"))) text.chop(1);
    return text;
}

}  // namespace

void showWalletFigures(const WalletSection& wallet, WalletBalanceLine* balance, WalletAmountTile* card, WalletAmountTile* cash,
                       WalletTileForm form) {
    // The form applies to the card and cash tiles only; the balance is shown as the text the
    // wallet carries.
    const auto text = [form](Money amount) {
        return form == WalletTileForm::shortest ? bidi::ltr(shortestText(amount)) : amount.text(2);
    };
    // Failure is tested first and returns, so what follows only has to tell loaded from not
    // loaded. The tiles get the mark as an ordinary value, which also ends their shimmer.
    if (wallet.transactions.asError()) {
        balance->showMissing();
        card->setValue(missing_value::text());
        cash->setValue(missing_value::text());
        return;
    }
    const bool loaded = wallet.transactions.isLoaded();
    balance->setBalance(loaded ? std::optional<QString>(wallet.balance) : std::nullopt);
    card->setValue(loaded ? std::optional<QString>(text(wallet.credit)) : std::nullopt);
    cash->setValue(loaded ? std::optional<QString>(text(wallet.cash)) : std::nullopt);
}

// Made without a parent: the layout the caller adds it to takes it over.
WalletAmountTile* walletCardTile(QWidget* context) {
    auto* tile = new WalletAmountTile(QStringLiteral("credit-card"), {QStringLiteral("Card"), QStringLiteral("بطاقة ")}, {},
                                      [](const QWidget* w) { return ctx::colorScheme(w).primary; }, context);
    tile->setObjectName(QStringLiteral("walletCardTile"));
    return tile;
}

WalletAmountTile* walletCashTile(QWidget* context) {
    auto* tile = new WalletAmountTile(QStringLiteral("cash-banknote"), {QStringLiteral("Cash"), QStringLiteral("نقدا")}, {},
                                      [](const QWidget*) { return kTeal; }, context);
    tile->setObjectName(QStringLiteral("walletCashTile"));
    return tile;
}

}  // namespace delivery
