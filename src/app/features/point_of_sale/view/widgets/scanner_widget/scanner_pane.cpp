/*
 * Builds a two-page pane, a scan prompt and a list of scanned lines, and switches between them
 * from the cart state. The constructor creates both pages once and subscribes to the bloc; from
 * then on each state change runs render(), which turns the state into an items-view input and
 * picks the page by whether it has lines. Taps travel the other way: the items view calls back
 * with a line index or an item id, and the pane hands that to the bloc as an event. It changes
 * nothing itself, so the result shows only when the next state arrives.
 */
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/lottie_view.h"

namespace {

QString scanHint(const QWidget* themed) {
    return ctx::tr2(themed, QStringLiteral("Scan barcode to add product"), QStringLiteral("امسح الرمز الشريطي لإضافة المنتج"));
}

// themed supplies language, font and theme, while parent only owns the label. They differ because
// the header card asks for its label before it has been placed under any parent.
QLabel* hintLabel(QWidget* themed, TextRole role, int weight, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(scanHint(themed), parent);
    label->setObjectName(QStringLiteral("scanHint"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(ctx::font(themed, role, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

// The barcode glyph and the hint, above the scanned items.
QWidget* scanHeaderCard(QWidget* themed) {
    const ColorScheme& scheme = ctx::colorScheme(themed);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("scanHeaderCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the fill and border on the card; bare properties would cascade to the
    // labels inside it.
    card->setStyleSheet(QStringLiteral("#scanHeaderCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                            .arg(scheme.surfaceContainerLow.name(), scheme.outlineVariant.name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    auto* glyph = new QLabel(card);
    glyph->setObjectName(QStringLiteral("scanHeaderIcon"));
    glyph->setPixmap(KitIcons::pixmap(card, QStringLiteral("barcode"), 24, scheme.primary, card->devicePixelRatioF()));
    glyph->setFixedSize(24, 24);
    row->addWidget(glyph);
    row->addWidget(hintLabel(themed, TextRole::titleSmall, 600, scheme.onSurface, card), 1);
    return card;
}

}  // namespace

ScannerPane::ScannerPane(PosOrdersBloc& orders, bool narrow, QuickActionsFactory quickActions, QWidget* parent)
    : QWidget(parent), orders_(orders) {
    setObjectName(QStringLiteral("scannerPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    body_ = new QStackedLayout;

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("scannerEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch();
    // 15% of the device height, but at least 80 px: a height of 800 gives 120, while 400 gives 60
    // and is raised to 80.
    const int animation = std::max(80, int(ctx::deviceSizeHeight(this) * 0.15));
    auto* lottie = new LottieView(QStringLiteral(":/widgets/animations/scanner.json"), QSize(animation, animation),
                                  LottieColors([](const QWidget* w) {
                                      return ColorLottieDelegates{ctx::colorScheme(w).primary, ctx::colorScheme(w).secondary};
                                  }),
                                  empty_);
    lottie->setObjectName(QStringLiteral("scannerAnimation"));
    lottie->setFixedSize(animation, animation);
    emptyColumn->addWidget(lottie, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(hintLabel(this, TextRole::titleMedium, 600, ctx::colorScheme(this).onSurfaceVariant, empty_), 0,
                           Qt::AlignHCenter);
    emptyColumn->addStretch();
    body_->addWidget(empty_);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("scannerContent"));
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(8);
    contentColumn->addWidget(scanHeaderCard(this));
    // The callbacks are stored in the items view and may run after the bloc is destroyed. The
    // QPointer then turns null and the tap is dropped, where a captured reference would dangle.
    QPointer<PosOrdersBloc> cart(&orders_);
    items_ = new ScannerItemsView(
        narrow, [cart](int index) { if (cart) cart->add(PosOrdersSelectLine{index}); },
        [cart](qint64 itemId) { if (cart) cart->add(PosOrdersRemoveItem{itemId}); }, content_);
    contentColumn->addWidget(items_, 1);
    body_->addWidget(content_);
    column->addLayout(body_, 1);

    // The factory may also return null, in which case no bar is added.
    if (quickActions && !narrow) {
        if (QWidget* bar = quickActions(this)) column->addWidget(bar);
    }
    connect(&orders_, &BlocBase::stateChanged, this, [this] { render(); });
    // The first state is drawn by hand, as stateChanged reports only later changes. It must come
    // after items_ and both pages exist, since render() uses them all.
    render();
}

bool ScannerPane::showsEmpty() const { return body_->currentWidget() == empty_; }

int ScannerPane::selectedIndex(const PosOrdersState& state) {
    if (!state.hasTabs()) return -1;
    const SectionState& tab = state.activeTab();
    const int count = tab.lineCount();
    if (count == 0) return -1;
    // With three lines and nothing selected this gives 2, the last line. A selected item that is
    // no longer among the items ends up at the same index.
    if (!tab.order.selectedItem) return count - 1;
    const int index = tab.order.items.indexOf(*tab.order.selectedItem);
    return index >= 0 ? index : count - 1;
}

ScannerItemsView::Input ScannerPane::inputOf(const PosOrdersState& state) {
    ScannerItemsView::Input input;
    // Without tabs the input keeps no lines, which render() takes as the empty page; activeTab()
    // is asked for only once a tab is known to exist.
    if (!state.hasTabs()) return input;
    const SectionState& tab = state.activeTab();
    input.lines = tab.order.items.values();
    input.selectedIndex = selectedIndex(state);
    input.figures = {tab.subtotal(), tab.discountTotal(), tab.taxTotal(), tab.total()};
    return input;
}

void ScannerPane::render() {
    ScannerItemsView::Input input = inputOf(orders_.state());
    // Read before the input is moved into the items view, because the lines can't be relied on
    // afterwards.
    const bool empty = input.lines.empty();
    items_->setInput(std::move(input));
    body_->setCurrentWidget(empty ? empty_ : content_);
}
