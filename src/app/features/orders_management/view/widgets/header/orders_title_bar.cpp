/*
 * Lays out a page header holding the orders title, a dataset toggle with counts and a view toggle.
 * Both toggles listen to the bloc by themselves and send SelectDataset or SetView when pressed;
 * what they show as selected follows the state that comes back. The title bar listens as well, but
 * only to hide the dataset toggle in the kitchen view. Dataset segments draw their own pill and
 * label and place their count badge by hand, so sizeHint(), placeBadge() and paintEvent() must
 * agree on the same margins.
 */
#include "features/orders_management/view/widgets/header/orders_title_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "features/orders_management/view/state/orders_bloc.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_page_header.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toggles/app_segmented_icon_toggle.h"

namespace {

constexpr int kSegmentHeight = 35;
constexpr int kBadgeGap = 6;

}  // namespace

OrdersDatasetSegment::OrdersDatasetSegment(OrderDataset dataset, QWidget* parent) : OrdersChoiceButton(parent), dataset_(dataset) {
    setObjectName(QStringLiteral("ordersDataset_") + describeOrderDataset(dataset));
    setFixedHeight(kSegmentHeight);
    setFocusPolicy(Qt::TabFocus);
}

QString OrdersDatasetSegment::label() const {
    switch (dataset_) {
    case OrderDataset::all: return ctx::tr2(this, QStringLiteral("All"), QStringLiteral("الكل"));
    case OrderDataset::orders: return ctx::tr2(this, QStringLiteral("Orders"), QStringLiteral("الطلبات"));
    case OrderDataset::subOrders: return ctx::tr2(this, QStringLiteral("Sub Orders"), QStringLiteral("الطلبات الفرعية"));
    }
    return {};
}

QColor OrdersDatasetSegment::labelColor() const {
    const ColorScheme& scheme = ctx::colorScheme(this);
    return isChosen() ? scheme.primary : scheme.outline;
}

// Does all the work of a change in selection or count: a fresh badge, the accessible name, a new
// size hint and a repaint. If neither value differs it returns early, which spares the other
// segments when only one has changed.
void OrdersDatasetSegment::setShown(bool selected, int count) {
    if (selected == isChosen() && count == count_) return;
    setChosen(selected);
    count_ = count;
    if (badge_) badge_->deleteLater();
    // Selection and count are both passed to the constructor, so a change in either makes a new
    // badge instead of updating the old one.
    badge_ = new AppCountBadge(count_, isChosen(), {}, this);
    // Lets clicks on the badge fall through to the segment below it.
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    badge_->show();
    setAccessibleName(label() + QLatin1Char(' ') + QString::number(count_));
    updateGeometry();
    placeBadge();
    update();
}

// A label 40 wide with a badge of 22 gives 14 + 40 + 6 + 22 + 10 = 92. The 22 stands in for the
// badge width until setShown() has created one. The label font is the same whether chosen or not,
// so selecting does not change the label's width.
QSize OrdersDatasetSegment::sizeHint() const {
    const QFontMetrics metrics(ctx::font(this, TextRole::labelLarge, QFont::DemiBold));
    const int badge = badge_ ? badge_->sizeHint().width() : 22;
    return QSize(14 + metrics.horizontalAdvance(label()) + kBadgeGap + badge + 10, kSegmentHeight);
}

bool OrdersDatasetSegment::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    // The badge is in no layout, so it has to be moved whenever the size or the direction changes.
    case QEvent::LayoutDirectionChange: placeBadge(); break;
    case QEvent::LocaleChange:
    case QEvent::StyleChange:
        updateGeometry();
        placeBadge();
        break;
    default: break;
    }
    return OrdersChoiceButton::event(event);
}

void OrdersDatasetSegment::placeBadge() {
    if (!badge_) return;
    const QSize size = badge_->sizeHint();
    // For a segment 92 wide and a badge of 22, x is 60 from left to right, just after the label's
    // 14 + 40 and the gap of 6. From right to left the badge sits at 10.
    const int x = ctx::isRtl(this) ? 10 : width() - 10 - size.width();
    badge_->setGeometry(x, (height() - size.height()) / 2, size.width(), size.height());
}

void OrdersDatasetSegment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    if (isChosen()) {
        QPainterPath pill;
        // The half-pixel inset centres the 1-wide outline on whole pixels and keeps it inside the
        // widget.
        pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.fillPath(pill, ctx::isDark(this) ? scheme.surfaceContainerHigh : QColor(Qt::white));
        p.setPen(QPen(scheme.outlineVariant, 1));
        p.drawPath(pill);
    }
    const QFont font = ctx::font(this, TextRole::labelLarge, QFont::DemiBold);
    p.setFont(font);
    p.setPen(labelColor());
    const int badge = badge_ ? badge_->width() : 0;
    // The label gets what the margins (14 + 10), the badge and the gap leave over. With a width of
    // 92 and a badge of 22 that is 40, starting at 38 from right to left and at 14 otherwise, so
    // it never runs under the badge.
    const QRect text = ctx::isRtl(this) ? QRect(10 + badge + kBadgeGap, 0, width() - 24 - badge - kBadgeGap, height())
                                        : QRect(14, 0, width() - 24 - badge - kBadgeGap, height());
    p.drawText(text, Qt::AlignVCenter | (ctx::isRtl(this) ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine, label());
}

OrdersDatasetToggle::OrdersDatasetToggle(OrdersBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("ordersDatasetToggle"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    for (OrderDataset dataset : {OrderDataset::all, OrderDataset::orders, OrderDataset::subOrders}) {
        auto* segment = new OrdersDatasetSegment(dataset, this);
        QPointer<OrdersBloc> target(&bloc);
        connect(segment, &QAbstractButton::clicked, this, [target, dataset] {
            // Checked against the current state, so pressing the active dataset sends nothing.
            if (target && target->state().activeDataset != dataset) target->add(SelectDataset{dataset});
        });
        row->addWidget(segment);
        segments_.append(segment);
    }
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    render(bloc.state());
}

// Every segment is updated on each state change, since the counts of unselected datasets can
// change too; setShown() filters out those that stay the same.
void OrdersDatasetToggle::render(const OrdersState& state) {
    for (OrdersDatasetSegment* segment : std::as_const(segments_))
        segment->setShown(segment->dataset() == state.activeDataset, state.dataSetCount(segment->dataset()));
}

void OrdersDatasetToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(pill, scheme.surfaceContainerLowest);
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.drawPath(pill);
}

OrdersViewToggle::OrdersViewToggle(OrdersBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("ordersViewToggle"));
    box_ = new QHBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    // Set before the follower below is installed, because rebuild() reads view_ to preselect a
    // segment.
    view_ = bloc.state().scope().view;
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        // Other state changes are ignored here. The comparison uses the active scope's view, so a
        // dataset switch can move the toggle as well.
        if (!bloc_ || bloc_->state().scope().view == view_) return;
        view_ = bloc_->state().scope().view;
        toggle_->setValue(int(view_));
    });
    ThemeFollower::install(this, [this] { rebuild(); });
}

// Only sends the event and leaves view_ alone; the stateChanged handler updates it once the bloc
// has accepted the view.
void OrdersViewToggle::choose(OrderView view) {
    if (bloc_ && view != bloc_->state().scope().view) bloc_->add(SetView{view});
}

// Tooltips and background are fixed when the toggle is constructed, so a language or theme change
// replaces the whole toggle. The current choice survives in view_.
void OrdersViewToggle::rebuild() {
    if (toggle_) {
        box_->removeWidget(toggle_);
        toggle_->deleteLater();
    }
    const auto item = [this](OrderView view, const char* icon, double size, const QString& en, const QString& ar) {
        SegmentedIconItem it;
        // The view travels through the toggle as an int and is cast back to OrderView in the
        // callback below, so both conversions must stay in step.
        it.value = int(view);
        it.icon = QString::fromLatin1(icon);
        it.tooltip = ctx::tr2(this, en, ar);
        it.iconSize = size;
        return it;
    };
    QList<SegmentedIconItem> items{
        item(OrderView::cards, "layout-grid", 20, QStringLiteral("Cards"), QStringLiteral("البطاقات")),
        item(OrderView::table, "table", 23, QStringLiteral("Table"), QStringLiteral("الجدول")),
        item(OrderView::kitchen, "chef-hat", 21, QStringLiteral("Kitchen"), QStringLiteral("المطبخ")),
    };
    AppSegmentedIconToggle::Options options;
    options.background = ctx::colorScheme(this).surfaceContainerLowest;
    toggle_ = new AppSegmentedIconToggle(
        std::move(items), int(view_), [this](const QVariant& value) { choose(OrderView(value.toInt())); }, options, this);
    toggle_->setObjectName(QStringLiteral("ordersViewToggleSegments"));
    box_->addWidget(toggle_);
}

OrdersTitleBar::OrdersTitleBar(OrdersBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("ordersTitleBar"));
    box_ = new QHBoxLayout(this);
    AppPageHeader::Options header;
    header.titleEn = QStringLiteral("Orders List");
    header.titleAr = QStringLiteral("قائمة الطلبات");
    header.accentTail = true;
    header_ = new AppPageHeader(std::move(header), this);
    header_->setObjectName(QStringLiteral("ordersTitle"));
    // The toggles are created before being added as actions, dataset first, then view.
    datasets_ = new OrdersDatasetToggle(bloc, header_);
    views_ = new OrdersViewToggle(bloc, header_);
    header_->addAction(datasets_);
    header_->addAction(views_);
    box_->addWidget(header_);
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    ThemeFollower::install(this, [this] {
        // The padding depends on the device class, so it is set on each run of the follower and
        // not once in the constructor.
        const QMarginsF pad = HorizontalSpacing::forDevice(deviceClassWith(this), 12);
        box_->setContentsMargins(int(pad.left()), int(pad.top()), int(pad.right()), int(pad.bottom()));
        update();
    });
    render(bloc.state());
}

bool OrdersTitleBar::isWrapped() const { return header_->isWrapped(); }

void OrdersTitleBar::render(const OrdersState& state) {
    const OrderView view = state.scope().view;
    // The visibility below depends on the view alone, so states that leave it unchanged need no
    // work.
    if (view_ == view) return;
    view_ = view;
    // The kitchen shows the view toggle only.
    datasets_->setVisible(view != OrderView::kitchen);
}

void OrdersTitleBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ctx::surfaces(this).card());
}
