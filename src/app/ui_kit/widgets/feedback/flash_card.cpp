/*
 * Animates one flash card in its stack, from opening to closing. setProgress() is the centre: each
 * animation step stores the progress, fades the message, and has the card and its stack laid out
 * again. The display timer and the close button lead to dismiss(), which runs the animation
 * backwards and then reports the item's id; discard() skips both. The shadow is painted by the
 * stack through paintShadow().
 */
#include "ui_kit/widgets/feedback/flash_card.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "core/helpers/clock.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/painters/box_shadow.h"

namespace {
// Under each card: black at 0.12, 4 down, blur 16.
const BoxShadow kShadow{QColor(0, 0, 0, 31), QPointF(0, 4), 16};
}  // namespace

FlashCard::FlashCard(AppFlashItem item, std::function<void(int)> onDismissed, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), onDismissed_(std::move(onDismissed)),
      message_(new AppFlashMessage(item_.status, item_.title, item_.message, [this] { dismiss(); }, item_.layout, this)),
      opacity_(new QGraphicsOpacityEffect(this)), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("flashCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    message_->setGraphicsEffect(opacity_);
    // The height depends on the width because the text wraps, so layouts have to ask
    // heightForWidth().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setProgress(v.toDouble()); });
    const auto duration = AppMotion::fromContext(this, AppFlash::kAnimation);
    animation_->setDuration(int(duration.count()));
    if (duration.count() > 0) {
        setProgress(0);
        animation_->start();
    } else {
        setProgress(1);
    }
    timer_ = AppFlash::clock(this).singleShot(item_.duration, [this] { dismiss(); });
}

FlashCard::~FlashCard() {
    if (timer_) timer_->stop();
}

int FlashCard::heightForWidth(int width) const {
    // Progress scales the message's height, but not the 8 pixels kept free below it: a natural
    // height of 100 gives 58 at progress 0.5 and 108 at 1.
    return int(message_->layout()->totalHeightForWidth(width) * progress_) + 8;
}

QSize FlashCard::sizeHint() const {
    // Before the first layout there is no width yet, so 428 is assumed.
    return QSize(message_->sizeHint().width(), heightForWidth(width() > 0 ? width() : 428));
}

void FlashCard::setProgress(double t) {
    // Must be stored first: the height and the placement below are computed from it.
    progress_ = t;
    opacity_->setOpacity(t);
    updateGeometry();
    place();
    if (parentWidget()) {
        if (auto* stack = dynamic_cast<FlashStack*>(parentWidget())) stack->place();  // repaints the shadow too
    }
}

void FlashCard::place() {
    const int natural = message_->layout()->totalHeightForWidth(width());
    // The message starts a quarter of its height too high and slides down: at a natural height of
    // 100 the offset is -25 at progress 0, -12 at 0.5 and 0 at 1. It keeps its full height, and
    // the shorter card cuts off the rest.
    const int slide = int(-(1 - progress_) * natural / 4);
    message_->setGeometry(0, slide, width(), natural);
}

void FlashCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void FlashCard::paintShadow(QPainter& p) const {
    if (isHidden()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(progress_);
    // Limits the shadow to the visible part of the message, without the free 8 pixels below. The
    // translation by pos() moves it into the stack's coordinates, and the radius of 12 matches the
    // message's corners.
    const QRectF card = QRectF(message_->geometry()).intersected(QRectF(rect()).adjusted(0, 0, 0, -8));
    kShadow.paint(p, card.translated(pos()), 12);
    p.restore();
}

void FlashCard::discard() {
    // Set first so that a later dismiss() returns at once and cannot report the cleared item.
    dismissing_ = true;
    if (timer_) timer_->stop();
    timer_.reset();
    animation_->stop();
    onDismissed_ = nullptr;
    hide();
    setParent(nullptr);
    deleteLater();
}

void FlashCard::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    if (timer_) timer_->stop();
    timer_.reset();
    const int id = item_.id;
    // A copy, so that the callback stays alive even if it leads to discard(), which clears the
    // member.
    auto done = onDismissed_;
    const auto duration = AppMotion::fromContext(this, AppFlash::kAnimation);
    if (duration.count() <= 0 || !isVisible()) {
        // The card is neither hidden nor deleted here or after the animation; removing it is up to
        // the receiver of the id.
        if (done) done(id);
        return;
    }
    animation_->stop();
    animation_->setDirection(QAbstractAnimation::Backward);
    // Closing starts from the progress reached: with a duration of 300, a fully open card starts
    // at 300 and one at 0.5 starts at 150.
    animation_->setCurrentTime(int(progress_ * animation_->duration()));
    connect(animation_, &QVariantAnimation::finished, this, [done, id] {
        if (done) done(id);
    });
    animation_->start();
}
