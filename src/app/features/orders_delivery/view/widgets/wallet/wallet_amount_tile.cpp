/*
 * Draws a rounded tile with an icon and caption above an amount, where the amount's place is held
 * by a shimmer line until there is a value. The constructor builds all the children and then calls
 * setValue(), which is the one place that switches between amount and shimmer. The caption text is
 * filled in by retranslate(), run through the theme follower, and the colours are looked up from
 * the scheme when needed.
 */
#include "features/orders_delivery/view/widgets/wallet/wallet_amount_tile.h"

#include <QHBoxLayout>
#include <QPainter>

#include "features/orders_delivery/view/widgets/shared/wallet_shimmer_line.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// The tile's 16 px icon in the outline colour.
class TileIcon : public QWidget {
public:
    explicit TileIcon(QString icon) : icon_(std::move(icon)) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colour is read at each paint and not stored, so a repaint is enough after a theme
        // change.
        KitIcons::paint(p, QRectF(rect()), icon_, ctx::colorScheme(this).outline);
    }

private:
    QString icon_;
};

}  // namespace

WalletAmountTile::WalletAmountTile(QString icon, TextPair label, std::optional<QString> value, ThemeColor valueColor,
                                   QWidget* context, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), label_(std::move(label)) {
    setObjectName(QStringLiteral("walletAmountTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new TileIcon(icon_));
    caption_ = new KitText({}, TextRole::bodySmall);
    caption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    top->addWidget(caption_, 1);
    column->addLayout(top);
    amount_ = new KitText({}, TextRole::titleMedium);
    amount_->setObjectName(QStringLiteral("walletAmountValue"));
    amount_->setWeight(700);
    amount_->setColor(std::move(valueColor));
    column->addWidget(amount_);
    shimmer_ = new WalletShimmerLine(context);
    column->addWidget(shimmer_);
    // Installed after the caption exists, because the callback writes to it.
    ThemeFollower::install(this, [this] { retranslate(); });
    // Last, since it needs both amount_ and shimmer_. They already sit in the tile's layout and so
    // have a parent; showing a widget without one would open it as a window of its own.
    setValue(std::move(value));
}

void WalletAmountTile::setValue(std::optional<QString> value) {
    value_ = std::move(value);
    // value_ keeps the text as given, for value(); only the shown copy is wrapped left-to-right. A
    // present but empty text still counts as a value and hides the shimmer.
    amount_->setText(value_ ? bidi::ltr(*value_) : QString());
    amount_->setVisible(value_.has_value());
    shimmer_->setVisible(!value_.has_value());
}

void WalletAmountTile::retranslate() { caption_->setText(textFor(this, label_)); }

void WalletAmountTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    // Falls back to the plain surface when the scheme leaves surfaceContainerLow unset.
    const QColor base = s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface;
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(base, 0.5));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace delivery
