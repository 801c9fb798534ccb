/*
 * Draws and drives a cart drawer whose position is value_, from 0 (shut) to 1 (open). Taps and
 * drags on the handle arrive through eventFilter() and end in animateTo() or onVerticalDrag();
 * both move the drawer through setValue(), the one place that writes value_. isOpen_ holds the
 * target, not the position, and render() picks the handle's content by it. PosNarrowDrawerLayout
 * answers the height callback by resizing the drawer along its bottom edge, over the main pane.
 */
#include "features/point_of_sale/view/widgets/pos_order_drawer.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>

#include "core/constant/count_text.h"
#include "features/point_of_sale/view/order_pane.h"
#include "features/point_of_sale/view/widgets/pos_icon_view.h"
#include "features/point_of_sale/view/widgets/price_slot.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

// The customer chip of the open handle: highlighted with a customer, muted and outlined without.
class CustomerChip : public QWidget {
public:
    explicit CustomerChip(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("posDrawerCustomer"));
        setCursor(Qt::PointingHandCursor);
    }
    bool highlighted = false;
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        // The half-pixel inset puts the 1-pixel outline on whole pixels, so it is not cut off at
        // the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (highlighted) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(s.primary, 0.12));
        } else {
            p.setPen(QPen(s.outlineVariant, 1));
            p.setBrush(Qt::NoBrush);
        }
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    // Press and release are both accepted. Ignored, they would travel on to the parent handle,
    // whose event filter would take them for a tap and toggle the drawer.
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (rect().contains(event->position().toPoint()) && onTap) onTap();
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace

PosOrderDrawer::PosOrderDrawer(PosOrdersBloc& orders, std::function<void()> onSelectCustomer, QWidget* parent)
    : QWidget(parent), orders_(orders), onSelectCustomer_(std::move(onSelectCustomer)) {
    setObjectName(QStringLiteral("posOrderDrawer"));
    ctrl_ = new QVariantAnimation(this);
    ctrl_->setDuration(400);
    connect(ctrl_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setValue(v.toDouble()); });

    handle_ = new QWidget(this);
    handle_->setObjectName(QStringLiteral("posDrawerHandle"));
    handle_->setCursor(Qt::PointingHandCursor);
    handle_->installEventFilter(this);
    auto* row = new QHBoxLayout(handle_);
    row->setContentsMargins(16, 14, 16, 8);
    row->setSpacing(8);
    title_ = new KitText(QString(), TextRole::titleSmall, handle_);
    title_->setWeight(700);
    title_->setMaxLines(1);
    // Presses on the title must reach the handle, where the event filter listens. summary_ lets
    // them through for the badge and the total in the same way.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);

    summary_ = new QWidget(handle_);
    summary_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* sl = new QHBoxLayout(summary_);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(10);
    badge_ = new KitText(QString(), TextRole::labelMedium, summary_);
    badge_->setObjectName(QStringLiteral("posDrawerBadge"));
    badge_->setWeight(700);
    badge_->setMaxLines(1);
    badge_->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    total_ = new PriceSlot(SarPrice::Style{TextRole::titleSmall, std::nullopt, 800, std::nullopt}, {}, summary_);
    total_->setObjectName(QStringLiteral("posDrawerTotal"));
    sl->addWidget(badge_, 0, Qt::AlignVCenter);
    sl->addWidget(total_, 0, Qt::AlignVCenter);
    row->addWidget(summary_, 0, Qt::AlignVCenter);

    auto* chip = new CustomerChip(handle_);
    chip->onTap = [this] {
        if (onSelectCustomer_) onSelectCustomer_();
    };
    customer_ = chip;
    auto* cl = new QHBoxLayout(chip);
    cl->setContentsMargins(10, 4, 12, 4);
    cl->setSpacing(6);
    customerIcon_ = new PosIconView(QStringLiteral("user-plus"), 16, [this](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        return hasCustomer_ ? s.primary : s.onSurfaceVariant;
    });
    customerLabel_ = new KitText(QString(), TextRole::labelMedium, chip);
    customerLabel_->setMaxLines(1);
    customerLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    customerLabel_->setColor([this](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        return hasCustomer_ ? s.primary : s.onSurfaceVariant;
    });
    cl->addWidget(customerIcon_, 0, Qt::AlignVCenter);
    cl->addWidget(customerLabel_, 0, Qt::AlignVCenter);
    row->addWidget(chip, 0, Qt::AlignVCenter);

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("posDrawerBody"));
    auto* bl = new QHBoxLayout(body_);
    bl->setContentsMargins(0, 0, 0, 0);
    fade_ = new QGraphicsOpacityEffect(body_);
    // setValue() returns early while the value is unchanged, so the look that belongs to value_ 0
    // is set up here: opacity 0 and a hidden body.
    fade_->setOpacity(0);
    body_->setGraphicsEffect(fade_);
    body_->hide();

    connect(&orders_, &BlocBase::stateChanged, this, [this] { render(); });
    ThemeFollower::install(this, [this] { render(); });  // texts follow the language
}

int PosOrderDrawer::openHeight() const { return int(kOpenFraction * ctx::deviceSizeHeight(this)); }

// Interpolates between the handle's height and the open height. With a device height of 1000 the
// open height is 870, and at value_ 0.5 this gives 65 + 0.5 * 805 = 467.5, cut to 467. In a very
// low window the max() keeps the result at 65.
int PosOrderDrawer::drawnHeight() const {
    return int(kClosedHeight + value_ * std::max(0, openHeight() - kClosedHeight));
}

QString PosOrderDrawer::badgeText() const { return badge_->text(); }
QString PosOrderDrawer::totalText() const { return total_->amountText(); }
// isVisibleTo() looks at the chip's own state relative to the drawer, so the answer holds even
// while the window is not shown.
bool PosOrderDrawer::customerChipShown() const { return customer_->isVisibleTo(this); }
QString PosOrderDrawer::customerText() const { return customerLabel_->text(); }

// Copies the active tab's figures into the handle. Without tabs it shows a count of 0, a default
// Money and the invitation to select a customer. It runs on each state change, on the theme
// follower's callback and at the start of animateTo().
void PosOrderDrawer::render() {
    const PosOrdersState& state = orders_.state();
    const SectionState* tab = state.hasTabs() ? &state.activeTab() : nullptr;
    setLayoutDirection(ctx::isRtl(this) ? Qt::RightToLeft : Qt::LeftToRight);
    title_->setText(ctx::tr2(this, QStringLiteral("Order Details"), QStringLiteral("تفاصيل الطلب")));
    const int lines = tab ? tab->lineCount() : 0;
    badge_->setText(countText(lines, count_nouns::items, ctx::isAr(this)));
    total_->setAmount(tab ? tab->total() : Money());
    // The conditional yields a temporary optional, and binding it to this reference keeps it alive
    // to the end of the function.
    const std::optional<PosCustomerEntity>& customer = tab ? tab->order.selectedCustomer : std::nullopt;
    // The colour callbacks of the icon and the label read this member when they are called, so it
    // is set before both are updated.
    hasCustomer_ = customer.has_value();
    static_cast<CustomerChip*>(customer_)->highlighted = hasCustomer_;
    customerIcon_->setIcon(hasCustomer_ ? QStringLiteral("user") : QStringLiteral("user-plus"));
    customerLabel_->setText(hasCustomer_ ? customer->fullName
                                         : ctx::tr2(this, QStringLiteral("Select a customer"), QStringLiteral("اختر عميلاً")));
    // The switch follows the target: it happens as the animation starts, and during a drag the
    // handle keeps its content until the release settles.
    summary_->setVisible(!isOpen_);
    customer_->setVisible(isOpen_);
    customer_->update();
}

// The order pane is built on the first move away from 0 and then kept, so a drawer that stays shut
// does not pay for it.
void PosOrderDrawer::ensurePane() {
    if (pane_) return;
    pane_ = new OrderPane(orders_, true, body_);
    pane_->setOnSelectCustomer(onSelectCustomer_);
    body_->layout()->addWidget(pane_);
}

// Clamping here lets drags run past either end without checks of their own. The pane has to exist
// before the body is shown, which is why ensurePane() comes first.
void PosOrderDrawer::setValue(double v) {
    v = std::clamp(v, 0.0, 1.0);
    if (v == value_) return;
    value_ = v;
    if (v > 0) ensurePane();
    fade_->setOpacity(v);
    body_->setVisible(v > 0);
    // The layout resizes the drawer from drawnHeight(), so value_ must be stored already, and
    // layoutContent() has to follow to see the new height().
    if (onHeightChanged_) onHeightChanged_();
    layoutContent();
    update();
}

void PosOrderDrawer::animateTo(bool open) {
    isOpen_ = open;
    render();
    ctrl_->stop();
    ctrl_->setEasingCurve(open ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    ctrl_->setStartValue(value_);
    ctrl_->setEndValue(open ? 1.0 : 0.0);
    // The time shrinks with the distance left: opening from 0.25 takes 400 * 0.75 + 1 = 301 ms.
    // The extra millisecond keeps the duration above zero when the drawer is already at its
    // target.
    ctrl_->setDuration(int(400 * std::abs((open ? 1.0 : 0.0) - value_)) + 1);
    ctrl_->start();
}

// Jumps to the target at once. The closing setValue() makes the end exact even when no animation
// was running, for example in the middle of a drag.
void PosOrderDrawer::finishAnimation() {
    if (ctrl_->state() == QAbstractAnimation::Running) ctrl_->setCurrentTime(ctrl_->duration());
    ctrl_->stop();
    setValue(isOpen_ ? 1.0 : 0.0);
}

void PosOrderDrawer::toggle() { animateTo(!isOpen_); }

// A running animation is stopped first, or it would pull the drawer away from the pointer.
// Downward movement is positive and shuts the drawer: with a span of 870, a delta of -87 raises
// value_ by 0.1.
void PosOrderDrawer::onVerticalDrag(double delta) {
    ctrl_->stop();
    const double span = kOpenFraction * ctx::deviceSizeHeight(this);
    if (span <= 0) return;
    setValue(value_ - delta / span);
}

// At 500 pixels per second downwards the drawer shuts even from 0.9. Speeds from -300 to 300 leave
// it to the position, where exactly 0.5 counts as shut.
void PosOrderDrawer::onVerticalDragEnd(double velocity) {
    if (velocity > kFlingSpeed) animateTo(false);
    else if (velocity < -kFlingSpeed) animateTo(true);
    else animateTo(value_ > 0.5);
}

// Compares the first and last sample inside the window; the samples must be in time order. From
// (1000 ms, 500) to (1050 ms, 470) it gives -30 * 1000 / 50 = -600, an upward fling.
double PosOrderDrawer::velocityOf(const std::deque<std::pair<qint64, double>>& samples, qint64 endMs) {
    const std::pair<qint64, double>* first = nullptr;
    const std::pair<qint64, double>* last = nullptr;
    for (const auto& s : samples) {
        if (s.first < endMs - kVelocityWindowMs) continue;
        if (!first) first = &s;
        last = &s;
    }
    // Equal timestamps would divide by zero. A pointer held still for longer than the window
    // leaves no sample in it, so the speed is 0 and the half-way mark decides.
    if (!first || !last || last->first <= first->first) return 0;
    return (last->second - first->second) * 1000.0 / double(last->first - first->first);
}

void PosOrderDrawer::dragStarted(double y, qint64 timestampMs) {
    samples_.clear();
    samples_.emplace_back(timestampMs, y);
    lastY_ = y;
    dragging_ = true;
}

void PosOrderDrawer::dragMoved(double y, qint64 timestampMs) {
    if (!dragging_) return;
    onVerticalDrag(y - lastY_);
    lastY_ = y;
    // Samples older than 400 ms are dropped from the front, which bounds the queue in a long drag
    // while keeping at least two.
    samples_.emplace_back(timestampMs, y);
    while (samples_.size() > 2 && samples_.front().first < timestampMs - 4 * kVelocityWindowMs) samples_.pop_front();
}

void PosOrderDrawer::dragEnded(qint64 timestampMs) {
    if (!dragging_) return;
    dragging_ = false;
    onVerticalDragEnd(velocityOf(samples_, timestampMs));
    samples_.clear();
}

// Tells a tap from a drag on the handle. The cases that break hand the event to the base class, so
// other buttons and moves without a press are not consumed.
bool PosOrderDrawer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != handle_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton) break;
            pressed_ = true;
            // Scene coordinates stay put while the handle moves with the drawer. Local ones would
            // shift under the pointer and distort the deltas.
            pressY_ = e->scenePosition().y();
            dragStarted(pressY_, qint64(e->timestamp()));
            dragging_ = false;  // a drag begins once the pointer has moved
            samples_.clear();
            samples_.emplace_back(qint64(e->timestamp()), pressY_);
            lastY_ = pressY_;
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!pressed_) break;
            const double y = e->scenePosition().y();
            // Less than 4 pixels of movement still counts as a tap. lastY_ is still the press
            // position here, so the first step carries the whole distance and the drawer does not
            // lag behind: a press at 700 moved to 696 gives a delta of -4.
            if (!dragging_ && std::abs(y - pressY_) >= 4) dragging_ = true;
            if (dragging_) dragMoved(y, qint64(e->timestamp()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!pressed_ || e->button() != Qt::LeftButton) break;
            pressed_ = false;
            if (dragging_) dragEnded(qint64(e->timestamp()));
            else toggle();
            return true;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// The body takes what the drawer has below the handle, capped at its fully open size. At height
// 467 with an open height of 870 that is min(402, 805) = 402.
void PosOrderDrawer::layoutContent() {
    handle_->setGeometry(0, 0, width(), kClosedHeight);
    const int bodyHeight = std::min(std::max(0, height() - kClosedHeight), std::max(0, openHeight() - kClosedHeight));
    body_->setGeometry(0, kClosedHeight, width(), bodyHeight);
}

void PosOrderDrawer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void PosOrderDrawer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const double r = 20;
    // The shadow cast upwards, then the sheet with rounded top corners.
    for (int i = 0; i < 6; ++i) {
        // Six layers, each starting a pixel higher and fainter than the one before, add up to a
        // soft edge in the 6 pixels above the sheet. Alpha runs from 8 to 3 in light themes and
        // from 14 to 4 in dark ones.
        QColor shade(0, 0, 0, ctx::isDark(this) ? 14 - 2 * i : 8 - i);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(QRectF(0, 6 - i, width(), height()), r, r);
    }
    QPainterPath sheet;
    // The extra height pushes the lower rounded corners below the widget's edge, so only the top
    // ones show.
    sheet.addRoundedRect(QRectF(0, 6, width(), height() + r), r, r);
    p.fillPath(sheet, s.surface);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.6), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(s.outlineVariant);
    p.drawRoundedRect(QRectF((width() - 32) / 2.0, 12, 32, 3), 1.5, 1.5);
}

// drawer_ is set in the initialiser list because setMainPane() already runs relayout(), which uses
// it.
PosNarrowDrawerLayout::PosNarrowDrawerLayout(QWidget* main, PosOrderDrawer* drawer, QWidget* parent)
    : QWidget(parent), drawer_(drawer) {
    setObjectName(QStringLiteral("posNarrowDrawerLayout"));
    setMainPane(main);
    drawer->setParent(this);
    drawer->setOnHeightChanged([this] { relayout(); });
    drawer->raise();
}

// A newly parented child lands on top of its siblings; relayout() raises the drawer above it
// again. Null is accepted and leaves just the drawer.
void PosNarrowDrawerLayout::setMainPane(QWidget* main) {
    main_ = main;
    if (main) {
        main->setParent(this);
        main->show();
    }
    relayout();
}

// In a layout 1000 high the main pane gets 940 and the shut drawer starts at 935, so it overlaps
// the pane by 5 pixels. The drawer is limited to the layout's own height.
void PosNarrowDrawerLayout::relayout() {
    if (main_) main_->setGeometry(0, 0, width(), std::max(0, height() - kReservedBottom));
    const int h = std::min(drawer_->drawnHeight(), height());
    drawer_->setGeometry(0, height() - h, width(), h);
    drawer_->raise();
}

void PosNarrowDrawerLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}
