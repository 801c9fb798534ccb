/*
 * Presents one catalog item as a card with name, codes, price and stock, both as a live widget
 * that can open an add panel and as static painting for closed list rows. In the widget,
 * setExpanded builds or drops the panel, syncTrailing picks the spinner or chevron, and a finished
 * add comes back through completed. collapsedHeight measures the parts that paintCollapsed draws,
 * so a gap or font changed in one must change in the other and in the constructor. showReview puts
 * a locked, open tile without a card into a modal and hands back the quantity added.
 */
#include "features/inventory/view/widgets/add_product_tile.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/add_product_inline_panel.h"
#include "features/inventory/view/widgets/inventory_identifier_chips.h"
#include "features/inventory/view/widgets/inventory_stock_pill.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/app_modal_shell.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {


// Measuring and painting of closed tiles both take this font, so height and text agree; the live
// name label uses the same role and weight.
QFont nameFont(const QWidget* c) { return ctx::font(c, TextRole::titleSmall, 700); }
QFont priceFont(const QWidget* c) { return ctx::font(c, TextRole::bodyMedium, 700); }
QString nameOf(const InventoryItemEntity& item, const QWidget* c) { return item.name.valueFor(ctx::locale(c)).value_or(QString()); }

QColor cardBorder(const QWidget* c, bool expanded) {
    QColor border = ctx::colorScheme(c).primary;
    border.setAlphaF(expanded ? 0.5 : 0.25);
    return border;
}

}  // namespace

// A locked tile starts open, others closed. expanded_ reads the member options_, since the
// parameter has been moved from, so options_ has to be initialised first.
AddProductTile::AddProductTile(InventoryBloc& bloc, InventoryItemEntity item, Options options, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), item_(std::move(item)), options_(std::move(options)), expanded_(options_.lockExpanded) {
    setObjectName(QStringLiteral("addProductTile"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The width fills the parent while the height keeps to the size hint, which grows when the
    // panel is added.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (options_.showCard) setCursor(Qt::PointingHandCursor);
    column_ = new QVBoxLayout(this);
    const int pad = options_.showCard ? int(kPadding) : 0;
    column_->setContentsMargins(pad, pad, pad, pad);
    column_->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    name_ = new KitText(QString(), TextRole::titleSmall, this);
    name_->setObjectName(QStringLiteral("addProductTileName"));
    name_->setWeight(700);
    chips_ = new InventoryIdentifierChipsWidget(item_, this);
    info->addWidget(name_);
    info->addWidget(chips_);
    header->addLayout(info, 1);
    auto* end = new QVBoxLayout;
    end->setSpacing(4);
    price_ = new SarPrice(item_.priceWithTax.text(2), SarPrice::Style{TextRole::bodyMedium, std::nullopt, 700, {}}, {}, this);
    price_->setObjectName(QStringLiteral("addProductTilePrice"));
    pill_ = new InventoryStockPillWidget(InventoryStockPill::fromItem(item_), this);
    end->addWidget(price_, 0, Qt::AlignTrailing);
    end->addWidget(pill_, 0, Qt::AlignTrailing);
    header->addLayout(end);
    chevron_ = new QLabel(this);
    chevron_->setFixedSize(20, 20);
    spinner_ = new AppSpinner(20, 2.5, std::nullopt, this);
    header->addWidget(chevron_, 0, Qt::AlignVCenter);
    header->addWidget(spinner_, 0, Qt::AlignVCenter);
    column_->addLayout(header);
    // Comes after the header is built: it appends the panel below the header and calls
    // retranslate, which writes to name_ and chevron_.
    setExpanded(expanded_);
    syncTrailing();
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString AddProductTile::titleText() const { return nameOf(item_, this); }

// setExpanded calls this too, because the arrow depends on expanded_. The final update repaints
// the border, whose strength depends on the same flag.
void AddProductTile::retranslate() {
    name_->setText(titleText());
    const bool up = expanded_;
    chevron_->setPixmap(KitIcons::pixmap(this, up ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"), 20,
                                         ctx::colorScheme(this).onSurfaceVariant, devicePixelRatioF()));
    update();
}

void AddProductTile::syncTrailing() {
    spinner_->setVisible(options_.isAdding);
    // The chevron gives way to the spinner during an add, and a locked tile shows none because it
    // cannot be toggled.
    chevron_->setVisible(!options_.isAdding && !options_.lockExpanded);
    if (options_.isAdding) {
        // The widget owns its effect and deletes the previous one when another is set, so these do
        // not pile up; nullptr brings back full opacity.
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.6);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void AddProductTile::setAdding(bool adding) {
    // The list passes the flag on with every update of its rows; stopping here avoids building a
    // new effect each time.
    if (adding == options_.isAdding) return;
    options_.isAdding = adding;
    syncTrailing();
}

void AddProductTile::setExpanded(bool expanded) {
    expanded_ = expanded;
    // The panel lives only while the tile is open. Closing drops the chosen quantity and any
    // error, and the next opening starts again at 1.
    if (expanded && !panel_ && bloc_) {
        divider_ = AppDivider::hairline();
        divider_->setParent(this);
        panel_ = new AddProductInlinePanel(*bloc_, item_, 1, [this](qint64 quantity) { completed(quantity); }, this);
        panel_->setObjectName(QStringLiteral("%1-expanded").arg(item_.itemId));
        // Handed over while the panel is built, so onSent has to be in the options before the tile
        // opens.
        panel_->setOnSent(options_.onSent);
        column_->addWidget(divider_);
        column_->addWidget(panel_);
    } else if (!expanded && panel_) {
        // Closing can start in the panel's own completion callback, so the panel must outlive this
        // call. The pointers are cleared at once, which lets a reopening build a new panel.
        panel_->deleteLater();
        divider_->deleteLater();
        panel_ = nullptr;
        divider_ = nullptr;
    }
    retranslate();
    updateGeometry();
}

void AddProductTile::toggle() {
    // Closing during an add would drop the panel that waits for the outcome.
    if (options_.lockExpanded || options_.isAdding) return;
    setExpanded(!expanded_);
    if (options_.onToggled) options_.onToggled(expanded_);
}

void AddProductTile::completed(qint64 quantity) {
    // A given onCompleted takes over entirely: the tile neither closes nor calls onToggled.
    // Without one, an unlocked tile closes itself and reports false, and a locked one stays open.
    if (options_.onCompleted) {
        options_.onCompleted(quantity);
        return;
    }
    if (!options_.lockExpanded) {
        setExpanded(false);
        if (options_.onToggled) options_.onToggled(false);
    }
}

void AddProductTile::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Letting go outside the tile cancels the click. A tile without a card does not react to
    // clicks at all.
    if (!options_.showCard || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    toggle();
}

void AddProductTile::paintEvent(QPaintEvent*) {
    if (!options_.showCard) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // A pen of width 1 is centred on its path, so the half-pixel inset puts the border on whole
    // pixels inside the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(box, ctx::colorScheme(this).surfaceContainerLow);
    p.setPen(QPen(cardBorder(this, expanded_), 1));
    p.drawPath(box);
}

// The taller side sets the height, with the 20 of the chevron as the least. A name of 18 and codes
// of 20 make 18 + 4 + 20 = 42, a price of 20 and a pill of 22 make 46, so the result is 46 plus
// the padding above and below. Rounding up keeps a fraction of a pixel from being cut off.
int AddProductTile::collapsedHeight(const InventoryItemEntity& item, const QWidget* context) {
    const double name = QFontMetricsF(nameFont(context)).height();
    const InventoryIdentifierChips chips = InventoryIdentifierChips::of(item);
    // Without codes the gap of 4 goes too, as in paintCollapsed.
    const double left = name + (chips.isEmpty() ? 0 : 4 + chips.sizeHint(context).height());
    const double right = QFontMetricsF(priceFont(context)).height() + 4 + InventoryStockPill::fromItem(item).sizeHint(context).height();
    return int(std::ceil(2 * kPadding + std::max({left, right, 20.0})));
}

// No layout helps here: positions are worked out from rect, and the horizontal ones have a case
// for each reading direction. The painter is saved and restored, so opacity, pen and font do not
// leak into the next row.
void AddProductTile::paintCollapsed(QPainter& p, const QRectF& rect, const InventoryItemEntity& item, bool isAdding,
                                    const QWidget* context) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (isAdding) p.setOpacity(0.6);
    const ColorScheme& scheme = ctx::colorScheme(context);
    const bool rtl = ctx::isRtl(context);
    QPainterPath box;
    box.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(box, scheme.surfaceContainerLow);
    p.setPen(QPen(cardBorder(context, false), 1));
    p.drawPath(box);

    const QRectF inner = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // At the end: the chevron (or a still spinner arc while adding).
    const double glyph = 20;
    // With inner running from 0 to 300, the glyph takes 280 to 300, or 0 to 20 when reading right
    // to left.
    const QRectF trailing(rtl ? inner.left() : inner.right() - glyph, inner.center().y() - glyph / 2, glyph, glyph);
    if (isAdding) {
        p.setPen(QPen(scheme.primary, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(trailing.adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
    } else {
        KitIcons::paint(p, trailing, QStringLiteral("chevron-down"), scheme.onSurfaceVariant);
    }

    // Before it: the price with tax above the stock pill.
    const QFont money = priceFont(context);
    const QFontMetricsF moneyMetrics(money);
    const QString amount = item.priceWithTax.text(2);
    const double priceWidth = sar_amount::width(amount, money);
    const InventoryStockPill pill = InventoryStockPill::fromItem(item);
    const QSizeF pillSize = pill.sizeHint(context);
    const double endWidth = std::max(priceWidth, pillSize.width());
    // The edge of the price block that faces the glyph, 12 away from it. In the same example it is
    // 268, so a price 60 wide starts at 208; right to left it is 32 and the price starts there.
    // The pill lines up on the same edge.
    const double endEdge = rtl ? trailing.right() + 12 : trailing.left() - 12;
    const double priceLeft = rtl ? endEdge : endEdge - priceWidth;
    const double blockHeight = moneyMetrics.height() + 4 + pillSize.height();
    // Price, gap and pill are centred as one block, so the price sits above the middle of the row.
    const double top = inner.center().y() - blockHeight / 2;
    sar_amount::paint(p, QRectF(priceLeft, top, priceWidth, moneyMetrics.height()), amount, money, scheme.onSurface, Qt::AlignLeft,
                      rtl ? Qt::RightToLeft : Qt::LeftToRight);
    pill.paint(p, QRectF(rtl ? endEdge : endEdge - pillSize.width(), top + moneyMetrics.height() + 4, pillSize.width(), pillSize.height()),
               context);

    // The start: the name on one line and the codes under it.
    const double infoWidth = std::max(0.0, inner.width() - glyph - 12 - endWidth - 12);
    // The name gets what the glyph, the end block and two gaps of 12 leave: 300 - 20 - 12 - 80 -
    // 12 = 176 for an end block of 80, and 0 in a row too narrow. Right to left it starts at 300 -
    // 176 = 124, which is 12 past the end block at 32 to 112.
    const double infoLeft = rtl ? inner.right() - infoWidth : inner.left();
    const QFontMetricsF nameMetrics(nameFont(context));
    const InventoryIdentifierChips chips = InventoryIdentifierChips::of(item);
    const double chipsHeight = chips.isEmpty() ? 0 : chips.sizeHint(context).height();
    const double infoHeight = nameMetrics.height() + (chips.isEmpty() ? 0 : 4 + chipsHeight);
    const double infoTop = inner.center().y() - infoHeight / 2;
    // Absolute: with a right-to-left text direction a plain AlignRight means the left edge.
    QTextOption option(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The rectangle is one line high, so a long name is shortened to the width instead of wrapped.
    option.setWrapMode(QTextOption::NoWrap);
    p.setFont(nameFont(context));
    p.setPen(scheme.onSurface);
    p.drawText(QRectF(infoLeft, infoTop, infoWidth, nameMetrics.height()),
               bidi::elided(nameOf(item, context), nameFont(context), infoWidth), option);
    if (!chips.isEmpty())
        chips.paint(p, QRectF(infoLeft, infoTop + nameMetrics.height() + 4, infoWidth, chipsHeight), context);
    p.restore();
}

// Resumes when the modal closes and returns the added quantity, or nothing if it was closed
// without an add.
QCoro::Task<std::optional<int>> AddProductTile::showReview(QWidget* context, InventoryBloc& bloc, InventoryItemEntity item,
                                                          std::function<void(const InventoryItemEntity&)> onSent) {
    QPointer<QWidget> opener(context);
    auto* tileHolder = new QWidget;
    auto* holderLayout = new QVBoxLayout(tileHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    Options options;
    options.lockExpanded = true;
    options.showCard = false;
    // The panel's callback has no arguments, so the closure carries its own copy of the item for
    // the caller.
    if (onSent) options.onSent = [onSent, item] { onSent(item); };
    auto* tile = new AddProductTile(bloc, item, std::move(options), tileHolder);
    tile->setObjectName(QStringLiteral("reviewTile"));
    holderLayout->addWidget(tile);
    AppModalShell::Options shell;
    shell.showClose = true;
    shell.bodyPadding = QMarginsF(0, 0, 0, 0);
    auto* content = new AppModalShell(tileHolder, std::move(shell));
    content->setObjectName(QStringLiteral("addProductReview"));
    content->setContentsMargins(16, 8, 16, 16);
    QPointer<AppModalShell> shellPtr(content);
    // Set after the tile is built because it needs the shell. That is early enough: completed
    // reads the callback only when an add has ended. The guarded pointer covers a shell that is
    // gone by then, and popping the route with the quantity ends the await below.
    tile->options_.onCompleted = [shellPtr](qint64 quantity) {
        if (!shellPtr) return;
        if (ModalRoute* route = ModalRoute::enclosing(shellPtr)) route->pop(QVariant::fromValue(int(quantity)));
    };
    AppModal::AdaptiveOptions modal;
    const bool wide = ctx::isWide(context);
    modal.expanded = wide;
    modal.desktop = ModalShape::dialog;
    modal.maxWidth = 460;
    modal.showDragHandle = false;
    modal.barrierDismissible = false;
    const AppModal::Result result = co_await AppModal::adaptive(context, content, std::move(modal));
    // Without this check an invalid value would become 0 through toInt and look like a quantity.
    if (!result || !result->isValid()) co_return std::nullopt;
    co_return result->toInt();
}
