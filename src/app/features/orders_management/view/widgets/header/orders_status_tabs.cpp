/*
 * Shows either loading placeholders or a scrolling row of tab buttons, as two pages of one stack.
 * Each state change is reduced by render() to a Shown snapshot, and only a changed snapshot
 * reaches rebuild(), which picks the page and replaces the buttons if their definitions or
 * selection differ. A click sends SelectTab to the bloc and changes nothing locally; the new
 * selection arrives with the next state. The container paints the track beneath its transparent
 * children, and the chosen tab draws its underline over it.
 */
#include "features/orders_management/view/widgets/header/orders_status_tabs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_format.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// Shared by the tab's underline and the container's track, so the two have the same height and
// line up at the bottom edge.
constexpr int kTrack = 2;
constexpr int kUnderlineGap = 8;

}  // namespace

OrdersStatusTab::OrdersStatusTab(OrderTabDef tab, bool selected, QWidget* parent)
    : OrdersChoiceButton(parent), tab_(std::move(tab)) {
    setObjectName(QStringLiteral("ordersTab_") + tab_.key);
    setChosen(selected);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label());
}

QString OrdersStatusTab::label() const { return order_format::orderTabLabel(ctx::isAr(this), tab_); }

QFont OrdersStatusTab::labelFont() const {
    return isChosen() ? ctx::font(this, TextRole::titleSmall, QFont::DemiBold) : ctx::font(this, TextRole::labelLarge, QFont::Medium);
}

QColor OrdersStatusTab::labelColor() const {
    const ColorScheme& scheme = ctx::colorScheme(this);
    return isChosen() ? scheme.primary : scheme.outline;
}

// Measures with the font of the current selection state. A label 60 wide and 16 high gives 84 x
// 30: 24 of side room, then 16 + 8 + 2 + 4 in height.
QSize OrdersStatusTab::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    return QSize(metrics.horizontalAdvance(label()) + 24, metrics.height() + kUnderlineGap + kTrack + 4);
}

bool OrdersStatusTab::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LocaleChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // The label depends on the language and its size on the font, so both the accessible name
        // and the size hint are refreshed before the base class handles the event.
        setAccessibleName(label());
        updateGeometry();
        break;
    default: break;
    }
    return OrdersChoiceButton::event(event);
}

void OrdersStatusTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At a height of 30 this is 30 - 2 - 8 + 4 = 24. Text 16 high is centred at 4 to 20, which
    // leaves the gap of 8 before the underline at 28.
    const QRect textRect(0, 0, width(), height() - kTrack - kUnderlineGap + 4);
    p.setFont(labelFont());
    p.setPen(labelColor());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, label());
    if (isChosen()) {
        QPainterPath underline;
        underline.addRoundedRect(QRectF(0, height() - kTrack, width(), kTrack), 1, 1);
        p.fillPath(underline, ctx::colorScheme(this).primary);
    }
}

OrdersTabSkeletons::OrdersTabSkeletons(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ordersTabSkeletons"));
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* pills = new QWidget;
    auto* row = new QHBoxLayout(pills);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (int i = 0; i < kCount; ++i) row->addWidget(AppSkeleton::box(12.5, 74, 25));
    // Takes up the spare width, so the pills stay together at the start side.
    row->addStretch(1);
    SkeletonWrap* wrap = AppSkeleton::wrap(pills, QStringLiteral("Loading tabs"));
    wrap->setParent(this);
    box->addWidget(wrap);
    // The name given to wrap() above is fixed English text; this one follows the interface
    // language.
    ThemeFollower::install(this, [this, wrap] {
        wrap->setAccessibleName(ctx::tr2(this, QStringLiteral("Loading tabs"), QStringLiteral("جارٍ تحميل التبويبات")));
    });
}

OrdersStatusTabs::OrdersStatusTabs(OrdersBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("ordersStatusTabs"));
    auto* box = new QVBoxLayout(this);
    box->setSpacing(0);
    stack_ = new QStackedWidget(this);
    skeletons_ = new OrdersTabSkeletons(stack_);
    stack_->addWidget(skeletons_);
    scroll_ = new QScrollArea(stack_);
    scroll_->setObjectName(QStringLiteral("ordersTabsScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area and its content have to stay transparent, or they would cover the card
    // colour and the track painted by paintEvent() of this widget.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    row_ = new QWidget;
    row_->setAutoFillBackground(false);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    rowLayout_->setSpacing(4);
    // This stretch stays the last item of the row; rebuild() inserts the tabs before it, which
    // keeps them at the start side.
    rowLayout_->addStretch(1);
    scroll_->setWidget(row_);
    stack_->addWidget(scroll_);
    box->addWidget(stack_);
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    ThemeFollower::install(this, [this] {
        const QMarginsF pad = HorizontalSpacing::forDevice(deviceClassWith(this), 8);
        layout()->setContentsMargins(int(pad.left()), int(pad.top()), int(pad.right()), int(pad.bottom()));
        // Fonts and device class may have changed, so the padding and the tabs' heights are worked
        // out again. With no tabs the height stays at the minimum of 31, the same floor that
        // rebuild() uses.
        for (OrdersStatusTab* tab : std::as_const(tabs_)) tab->updateGeometry();
        int height = 0;
        for (OrdersStatusTab* tab : std::as_const(tabs_)) height = std::max(height, tab->sizeHint().height());
        scroll_->setFixedHeight(std::max(height, 31));
        update();
    });
    render(bloc.state());
}

bool OrdersStatusTabs::showsSkeletons() const { return stack_->currentWidget() == skeletons_; }

void OrdersStatusTabs::render(const OrdersState& state) {
    // Counts belong to the snapshot, so a changed count does reach rebuild(), which still keeps
    // the existing buttons when definitions and selection match.
    Shown shown{state.activeDataset, state.scope().activeTab, state.config, state.configStatus, state.scope().counts};
    if (shown_ && *shown_ == shown) return;
    shown_ = std::move(shown);
    rebuild();
}

// Requires shown_ to be set, which render() does just before the call. The counter goes up on
// every call, even if no button is replaced.
void OrdersStatusTabs::rebuild() {
    ++rebuilds_;
    const Shown& shown = *shown_;
    // A reload with a configuration already held keeps the tabs on screen instead of going back to
    // the placeholders.
    if (shown.configStatus == SchemaStatus::loading && !shown.config) {
        stack_->setCurrentWidget(skeletons_);
        return;
    }
    const QList<OrderTabDef> defs = tabDefsFor(shown.config, shown.dataset);
    // Sizes are compared first, so the index below is valid in both lists. The loop stops at the
    // first difference.
    bool same = defs.size() == tabs_.size();
    for (qsizetype i = 0; same && i < defs.size(); ++i)
        same = tabs_[i]->tab() == defs[i] && tabs_[i]->isSelectedTab() == (defs[i].key == shown.activeTab);
    if (!same) {
        for (OrdersStatusTab* tab : std::as_const(tabs_)) {
            rowLayout_->removeWidget(tab);
            tab->hide();
            // Deferred deletion keeps a tab alive if this rebuild was reached from its own clicked
            // signal. Hiding it first takes it off the screen at once.
            tab->deleteLater();
        }
        tabs_.clear();
        int height = 31;
        for (const OrderTabDef& def : defs) {
            // A key no tab shows selects none.
            auto* tab = new OrdersStatusTab(def, def.key == shown.activeTab, row_);
            QPointer<OrdersBloc> bloc = bloc_;
            const QString key = def.key;
            connect(tab, &QAbstractButton::clicked, this, [bloc, key] {
                // Compares with the bloc's state at the time of the click, not with the selection
                // the tab was created with.
                if (bloc && bloc->state().scope().activeTab != key) bloc->add(SelectTab{key});
            });
            // The last index belongs to the stretch: the first tab goes in at 0, the second at 1,
            // and so on, which keeps the order of the definitions.
            rowLayout_->insertWidget(rowLayout_->count() - 1, tab);
            tabs_.append(tab);
            height = std::max(height, tab->sizeHint().height());
        }
        // There is no vertical scroll bar, so the area must be as high as the tallest tab.
        scroll_->setFixedHeight(height);
    }
    stack_->setCurrentWidget(scroll_);
}

void OrdersStatusTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ctx::surfaces(this).card());
    // The track along the bottom of the tabs.
    const QRect area = stack_->geometry();
    // QRect::bottom() is top + height - 1, hence the + 1. An area with top 8 and height 31 has
    // bottom 38, so the track starts at 37 and covers rows 37 and 38.
    p.fillRect(QRect(area.left(), area.bottom() + 1 - kTrack, area.width(), kTrack), ctx::colorScheme(this).surfaceContainerLow);
}
