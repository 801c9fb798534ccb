/*
 * Builds and refreshes two panels of the orders page: a wallet card with quick actions, and a
 * mosaic of order counters. In both, setState reduces the delivery state to the few figures shown
 * and render writes them into widgets made once in the constructor. A theme or language change
 * goes through retranslate, which sets the fixed texts and then renders again. The wallet panel
 * also replaces its link, quick actions and progress bar there, since those take their text or
 * colours when they are built.
 */
#include "features/orders_delivery/view/widgets/shared/order_actions_and_wallet_info_carousel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "features/orders_delivery/view/widgets/shared/wallet_shimmer_line.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_circle_action.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/gradient_progress_bar.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// An outlined card in the surface colour.
class OutlinedCard : public QWidget {
public:
    OutlinedCard() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(QPen(withAlpha(s.outlineVariant.isValid() ? s.outlineVariant : s.outline, 0.9), 1));
        p.setBrush(s.surface);
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole stroke
        // inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke
        // covers 0 to 1 and 99 to 100.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// Resolves a tone against the widget's current scheme at each call, so a theme change needs no
// stored colour. Scheme colours that may be unset fall back to a related one; teal is fixed and
// the same in every theme.
QColor toneColor(CountsTone tone, const QWidget* w) {
    const ColorScheme& s = ctx::colorScheme(w);
    switch (tone) {
        case CountsTone::inverseSurface: return s.inverseSurface.isValid() ? s.inverseSurface : s.onSurface;
        case CountsTone::teal: return QColor::fromRgb(0x00, 0x96, 0x88);
        case CountsTone::error: return s.error;
        case CountsTone::surfaceTint: return s.surfaceTint.isValid() ? s.surfaceTint : s.primary;
    }
    return s.onSurface;
}

// One statistics tile: a tinted box, a round badge with the icon, the label and the count.
class CountsTile : public QWidget {
public:
    explicit CountsTile(OrdersCounts counts) : counts_(std::move(counts)) {
        setObjectName(QStringLiteral("ordersCountsTile"));
        auto* column = new QVBoxLayout(this);
        // The top margin of 44 keeps the texts clear of the badge, which paintEvent draws from 10
        // to 40. A change of the badge's size or place must be matched here.
        column->setContentsMargins(10, 44, 10, 8);
        column->setSpacing(2);
        column->addStretch(1);
        label_ = new KitText({}, TextRole::labelMedium, this);
        label_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        count_ = new KitText({}, TextRole::titleLarge, this);
        count_->setObjectName(QStringLiteral("ordersCountsValue"));
        count_->setWeight(700);
        const CountsTone tone = counts_.tone;
        // The number keeps the tone given at construction, while the box and badge read counts_ on
        // each paint. The counts passed to setCounts should therefore have the tile's first tone.
        count_->setColor([tone](const QWidget* w) { return toneColor(tone, w); });
        column->addWidget(label_);
        column->addWidget(count_);
        setMinimumHeight(88);
    }
    void setCounts(const OrdersCounts& counts, bool arabic) {
        counts_ = counts;
        label_->setText(counts.label.in(arabic));
        count_->setText(bidi::ltr(counts.count));
        // The labels redraw themselves, but the icon and tint are painted by this widget and need
        // their own repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tone = toneColor(counts_.tone, this);
        p.setPen(QPen(withAlpha(tone, 0.35), 0.8));
        p.setBrush(withAlpha(tone, 0.06));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The badge sits 10 pixels from the start edge. In a tile 120 wide it spans 10 to 40 from
        // left to right, and 80 to 110 when mirrored.
        const QRectF badge(rtl ? width() - 10 - 30 : 10, 10, 30, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(tone, 0.2));
        p.drawEllipse(badge);
        // Seven pixels off each side of the 30-pixel badge leave a 16-pixel square for the icon.
        KitIcons::paint(p, badge.adjusted(7, 7, -7, -7), counts_.icon, tone);
    }

private:
    OrdersCounts counts_;
    KitText* label_;
    KitText* count_;
};

}  // namespace

// Lays out the widgets that stay for the panel's life and leaves empty slots for those that
// retranslate replaces. The callbacks are looked up in actions_ at the press, and an empty one
// makes its control do nothing.
OrderActionSlider::OrderActionSlider(const OrdersDeliveryState& state, Actions actions, QWidget* context,
                                     QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("orderActionSlider"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* card = new OutlinedCard;
    card->setObjectName(QStringLiteral("walletInfoCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 12, 14, 12);
    cardColumn->setSpacing(8);
    auto* header = new QHBoxLayout;
    title_ = new KitText({}, TextRole::titleSmall);
    title_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    header->addWidget(title_, 1);
    // An empty layout that holds the link's place in the header, so that a rebuilt link lands in
    // the same spot; barSlot_ does the same for the progress bar.
    detailsSlot_ = new QVBoxLayout;
    header->addLayout(detailsSlot_);
    cardColumn->addLayout(header);

    auto* balanceLine = new QHBoxLayout;
    balanceRow_ = new QWidget;
    auto* amount = new QHBoxLayout(balanceRow_);
    amount->setContentsMargins(0, 0, 0, 0);
    amount->setSpacing(6);
    balance_ = new KitText({}, TextRole::headlineSmall);
    balance_->setObjectName(QStringLiteral("walletCollected"));
    balance_->setWeight(700);
    amount->addWidget(balance_);
    auto* riyal = new SarIcon(22);
    amount->addWidget(riyal);
    balanceLine->addWidget(balanceRow_);
    // The figure and its shimmer share the line, and render shows one of the two.
    balanceShimmer_ = new WalletShimmerLine(context);
    balanceLine->addWidget(balanceShimmer_, 1);
    balanceLine->addStretch(1);
    AppActionButton::Options transferLook;
    transferLook.icon = QStringLiteral("chevrons-end");  // toward the end of the line, mirrored in Arabic
    transfer_ = new AppActionButton({}, [this] {
        if (actions_.transfer) actions_.transfer();
    }, transferLook);
    transfer_->setObjectName(QStringLiteral("walletTransfer"));
    balanceLine->addWidget(transfer_);
    cardColumn->addLayout(balanceLine);
    barSlot_ = new QVBoxLayout;
    cardColumn->addLayout(barSlot_);
    auto* last = new QHBoxLayout;
    remainingCaption_ = new KitText({}, TextRole::bodySmall);
    remainingCaption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    last->addWidget(remainingCaption_, 1);
    remaining_ = new KitText({}, TextRole::bodyMedium);
    remaining_->setObjectName(QStringLiteral("walletRemaining"));
    last->addWidget(remaining_);
    remainingShimmer_ = new WalletShimmerLine(context);
    last->addWidget(remainingShimmer_);
    cardColumn->addLayout(last);
    // The stretch factors share the height 12 to 7 between the card and the quick actions. With
    // 200 pixels, less the spacing of 10, that is 120 and 70 as long as the size limits of both
    // allow it.
    column->addWidget(card, 12);

    actionsRow_ = new QWidget;
    actionsRow_->setObjectName(QStringLiteral("quickActions"));
    // Left empty here and filled by retranslate, which casts this layout back to QHBoxLayout;
    // another layout type would break that cast.
    new QHBoxLayout(actionsRow_);
    column->addWidget(actionsRow_, 7);
    // Installed after the widgets and slots that retranslate uses exist, because the callback does
    // not check them for null.
    ThemeFollower::install(this, [this] { retranslate(); });
    setState(state);
}

// The order matters: retranslate names the first entry's button as the scan action and any later
// one as the sub-order action.
QList<ActionsTab> OrderActionSlider::tabs() const {
    return {
        {QStringLiteral("qrcode"), {QStringLiteral("Scan Order"), QStringLiteral("امسح الطلب")}, actions_.scanOrder},
        {QStringLiteral("file-download"), {QStringLiteral("Sub-Order"), QStringLiteral("طلب فرعي")}, actions_.subOrder},
    };
}

void OrderActionSlider::setState(const OrdersDeliveryState& state) {
    figures_ = WalletFigures::of(state.walletBalance);
    // Empty statuses are the sign that there is nothing to show yet, whatever the wallet balance
    // holds.
    shimmering_ = state.statuses.isEmpty();
    render();
}

QString OrderActionSlider::balanceText() const { return shimmering_ ? QString() : figures_.collected.text(2); }

QString OrderActionSlider::remainingText() const {
    if (shimmering_) return {};
    return figures_.collected.text(2) + u' ' + ctx::tr2(this, QStringLiteral("of"), QStringLiteral("من")) + u' ' +
           figures_.total.text(2);
}

void OrderActionSlider::retranslate() {
    title_->setText(ctx::tr2(this, QStringLiteral("Wallet balance"), QStringLiteral("رصيد المحفظة")));
    // The link gets its text when it is built, so a new language needs a new link. On the first
    // run the pointer is null and the delete does nothing.
    delete details_;
    details_ = new AppTextLink(ctx::tr2(this, QStringLiteral("Details"), QStringLiteral("تفاصيل")), [this] {
        if (actions_.details) actions_.details();
    }, linkOptions(std::nullopt, QStringLiteral("info-square-rounded")));
    details_->setObjectName(QStringLiteral("walletDetails"));
    detailsSlot_->addWidget(details_);
    transfer_->setLabel(ctx::tr2(this, QStringLiteral("Transfer"), QStringLiteral("تحويل")));
    remainingCaption_->setText(ctx::tr2(this, QStringLiteral("Remaining Amount"), QStringLiteral("المبلغ المتبقي")));

    auto* row = static_cast<QHBoxLayout*>(actionsRow_->layout());
    // takeAt gives up the layout item but leaves its widget alive under the row, so both are
    // deleted. Stretch items have no widget, and deleting null is harmless.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool arabic = arabicTexts(this);
    // One stretch before the first action and one after each spread them evenly: two actions leave
    // three equal shares of the free width.
    row->addStretch(1);
    int index = 0;
    for (const ActionsTab& tab : tabs()) {
        auto* action = new AppCircleAction(tab.icon, tab.label.in(arabic), tab.onTap, true, 30);
        action->setObjectName(index++ == 0 ? QStringLiteral("quickScanOrder") : QStringLiteral("quickSubOrder"));
        row->addWidget(action);
        row->addStretch(1);
    }
    // Rebuilt even when the percentage is unchanged, because the bar takes its scheme colours at
    // construction. The render that follows finds the percentage equal and does not build it a
    // second time.
    rebuildBar();
    render();
}

void OrderActionSlider::rebuildBar() {
    delete bar_;
    const ColorScheme& s = ctx::colorScheme(this);
    const QColor end = s.inversePrimary.isValid() ? s.inversePrimary : s.onPrimary;
    // The bar is filled to 100 at most, but the property below keeps the uncapped figure that
    // render compares. At 130 percent the bar gets 100 and the property 130; storing 100 would
    // make each later render rebuild it.
    bar_ = new GradientProgressBar(std::min(figures_.percent, 100), {s.primary, end}, s.outlineVariant);
    bar_->setObjectName(QStringLiteral("walletProgress"));
    bar_->setProperty("percent", figures_.percent);
    bar_->setFixedHeight(6);
    barSlot_->addWidget(bar_);
}

void OrderActionSlider::render() {
    balance_->setText(bidi::ltr(balanceText()));
    remaining_->setText(bidi::ltr(remainingText()));
    balanceRow_->setVisible(!shimmering_);
    balanceShimmer_->setVisible(shimmering_);
    remaining_->setVisible(!shimmering_);
    remainingShimmer_->setVisible(shimmering_);
    // The bar is null until the first rebuildBar. After that it is replaced only when the
    // percentage moves, so other state changes leave it alone.
    if (bar_ && bar_->property("percent").toInt() != figures_.percent) rebuildBar();
}

OrdersStatisticsSlider::OrdersStatisticsSlider(const OrdersDeliveryState& state, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ordersStatisticsSlider"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* captionCard = new OutlinedCard;
    auto* captionRow = new QHBoxLayout(captionCard);
    captionRow->setContentsMargins(12, 6, 12, 6);
    caption_ = new KitText({}, TextRole::labelLarge);
    captionRow->addWidget(caption_);
    captionRow->addStretch(1);
    column->addWidget(captionCard, 0, Qt::AlignLeading);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // Equal stretches make the six columns share the width evenly, so a span of four gets about
    // twice the width of a span of two.
    for (int c = 0; c < 6; ++c) grid->setColumnStretch(c, 1);
    counts_ = ordersCountsOf(state.statistics);
    // Spans (rows x columns): 4 x 2, 2 x 2, 2 x 2, 2 x 4.
    const int places[4][4] = {{0, 0, 4, 2}, {0, 2, 2, 2}, {0, 4, 2, 2}, {2, 2, 2, 4}};
    // The four spans fill the grid of 4 rows by 6 columns without a gap or overlap: 8 + 4 + 4 + 8
    // = 24 cells. Each tile takes the count of its own index, so counts_ needs at least four
    // entries.
    for (int i = 0; i < 4; ++i) {
        auto* tile = new CountsTile(counts_[i]);
        tiles_ << tile;
        grid->addWidget(tile, places[i][0], places[i][1], places[i][2], places[i][3]);
    }
    column->addLayout(grid, 1);
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Keeps the tiles and passes them new counts by position, so the order from ordersCountsOf must
// stay the same between calls.
void OrdersStatisticsSlider::setState(const OrdersDeliveryState& state) {
    counts_ = ordersCountsOf(state.statistics);
    render();
}

void OrdersStatisticsSlider::retranslate() {
    caption_->setText(ctx::tr2(this, QStringLiteral("Orders Overall View"), QStringLiteral("ملخص الطلبات")));
    render();
}

void OrdersStatisticsSlider::render() {
    const bool arabic = arabicTexts(this);
    // The cast holds because the constructor alone fills tiles_, and only with CountsTile, a type
    // local to this source. counts_ must be at least as long as tiles_.
    for (int i = 0; i < tiles_.size(); ++i) static_cast<CountsTile*>(tiles_[i])->setCounts(counts_[i], arabic);
}

}  // namespace delivery
