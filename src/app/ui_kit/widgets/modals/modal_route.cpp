/*
 * Covers the host with a widget that paints a barrier and, while a transition runs, a picture of
 * the panel drawn with the moving opacity, shift and scale of the modal type. runTo grabs that
 * picture, hides the live panel and starts the animation; each step goes through setProgress to
 * paintEvent, and transitionEnded either brings the live panel back or, when closing_ is set,
 * completes the route. Barrier presses, Escape and drags lead to pop, which starts the run back to
 * 0. The end is reported once, guarded by finished_, from complete or from the destructor.
 */
#include "ui_kit/widgets/modals/modal_route.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/app_theme_data.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The theme colours a modal type may be given, as the same roles in another theme.
std::vector<QColor> themeRoles(const AppThemeData& t) {
    // The order is part of the contract: retaken pairs two of these lists by index, and when two
    // roles share a colour the earlier one wins.
    const ColorScheme& s = t.colorScheme;
    return {t.pageBackground(), s.surface, s.surfaceDim, s.surfaceBright, s.surfaceContainerLowest, s.surfaceContainerLow,
            s.surfaceContainer, s.surfaceContainerHigh, s.surfaceContainerHighest, s.inverseSurface, s.primary,
            s.primaryContainer, s.secondaryContainer, s.tertiaryContainer, s.errorContainer, s.onSurface,
            s.onSurfaceVariant, s.outline, s.outlineVariant, s.shadow, s.scrim};
}

// A colour taken from one theme's role (its alpha kept) becomes that role's colour in the next.
QColor retaken(const QColor& color, const std::vector<QColor>& before, const std::vector<QColor>& after) {
    // The comparison leaves alpha out, since rgb() is opaque. A black barrier with alpha 138
    // matches a black role of the old theme and takes that role's new colour, again with alpha
    // 138.
    if (!color.isValid()) return color;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i].isValid() && before[i].rgb() == color.rgb()) {
            QColor next = after[i];
            next.setAlpha(color.alpha());
            return next;
        }
    // A colour that matches no role was chosen apart from the theme and stays as it is.
    return color;
}

QPainterPath panelShape(const QRectF& r, double radius, bool topOnly) {
    QPainterPath path;
    if (radius <= 0) {
        path.addRect(r);
        return path;
    }
    if (!topOnly) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    // The corner is held to half the shorter side so that the two curves can't cross: radius 28 on
    // a 300 by 40 panel gives 20.
    const double d = std::min(radius, std::min(r.width(), r.height()) / 2);
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + d);
    // The control point is the corner itself, so the curve runs a little nearer to it than a
    // quarter circle would: for 20 pixels its middle lies 5 pixels in from both sides.
    path.quadTo(r.topLeft(), QPointF(r.left() + d, r.top()));
    path.lineTo(r.right() - d, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + d));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    return path;
}

// The panel: the modal type's shape filled with its background; drags that its content
// leaves go to the route.
class ModalPanel : public QWidget {
public:
    ModalPanel(ModalRoute* route) : QWidget(route), route_(route) { setObjectName(QStringLiteral("modalPanel")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ModalPresentation& m = route_->presentation();
        p.setPen(Qt::NoPen);
        // Without a background of its own the panel reads the surface colour at paint time, so a
        // repaint is enough after a theme change.
        p.setBrush(m.background.value_or(ctx::colorScheme(this).surface));
        p.drawPath(panelShape(QRectF(rect()), m.radius, m.topCornersOnly));
    }
    // The content stays inside the rounded corners (a list or a band reaching the edge would
    // paint them square); its curve runs just inside the panel's smoothed one.
    void resizeEvent(QResizeEvent*) override {
        QWidget* content = route_->content();
        if (!content) return;
        const ModalPresentation& m = route_->presentation();
        if (m.radius <= 0) {
            content->clearMask();
            return;
        }
        const QPainterPath shape = panelShape(QRectF(QPointF(0, 0), QSizeF(size())), m.radius + 2, m.topCornersOnly);
        // A mask is set in the content's own coordinates. They equal the panel's because the
        // column that holds the content has no margins.
        content->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Accepting the press keeps it from going on to the route and makes this panel the
        // receiver of the moves and the release that follow.
        e->accept();
        route_->dragStarted(e->globalPosition(), e->timestamp());
    }
    void mouseMoveEvent(QMouseEvent* e) override { route_->dragMoved(e->globalPosition(), e->timestamp()); }
    void mouseReleaseEvent(QMouseEvent* e) override { route_->dragEnded(e->globalPosition(), e->timestamp()); }

private:
    ModalRoute* route_;
};

}  // namespace

ModalRoute::ModalRoute(std::unique_ptr<ModalPresentation> presentation, QWidget* content, QWidget* host)
    : QWidget(host), presentation_(std::move(presentation)), completion_(new ModalCompletion), panel_(new ModalPanel(this)), content_(content),
      animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("modalRoute"));
    setFocusPolicy(Qt::StrongFocus);
    if (!presentation_->semanticLabel.isEmpty()) setAccessibleName(presentation_->semanticLabel);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (content) column->addWidget(content);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setProgress(v.toDouble()); });
    connect(animation_, &QVariantAnimation::finished, this, &ModalRoute::transitionEnded);
    if (host) setGeometry(host->rect());
    // The panel needs its geometry before runTo takes its picture.
    relayout();
    runTo(1.0, AppMotion::fromContext(this, presentation_->enterDuration));
    // The launcher took the panel's and the barrier's colours from the theme of the moment.
    themeColors_ = themeRoles(ctx::theme(this));
    // themeColors_ has to be filled before the follower is installed: followTheme compares with
    // it, and against an empty list no colour would find its role.
    ThemeFollower::install(this, [this] { followTheme(); });
}

void ModalRoute::followTheme() {
    std::vector<QColor> after = themeRoles(ctx::theme(this));
    if (after == themeColors_) return;
    // The new list replaces the old one at once, so the next change is compared with the theme the
    // colours now belong to.
    const std::vector<QColor> before = std::exchange(themeColors_, after);
    if (presentation_->background) presentation_->background = retaken(*presentation_->background, before, after);
    presentation_->barrierColor = retaken(presentation_->barrierColor, before, after);
    // During a transition the screen shows the picture, not the panel, so the picture is taken
    // again in the new colours.
    if (isTransitioning()) snapshot_ = panel_->grab();
    panel_->update();
    update();
}

ModalRoute::~ModalRoute() {
    // A route destroyed before complete ran still reports an end without a result, so that whoever
    // waits on the completion is released.
    if (!finished_) {
        finished_ = true;
        Q_EMIT finished(QVariant(), false);
        if (completion_) completion_->complete(QVariant(), false);
    }
}

ModalRoute* ModalRoute::enclosing(const QWidget* widget) {
    // The search starts at the widget itself, so a route counts as its own enclosing route; a null
    // widget gives null.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* route = qobject_cast<ModalRoute*>(const_cast<QWidget*>(w))) return route;
    return nullptr;
}

QRect ModalRoute::restingRect() const {
    QWidget* c = content_;
    const ModalPresentation::HeightFor heightFor = [c](int width) {
        if (!c) return 0;
        // Pending layout changes are applied first, so that the height asked for next belongs to
        // the content as it stands now. Content that has been destroyed counts as height 0.
        if (QLayout* l = c->layout()) l->activate();
        if (c->hasHeightForWidth()) return c->heightForWidth(width);
        return c->sizeHint().height();
    };
    return presentation_->panelRect(size(), layoutDirection(), heightFor);
}

QRect ModalRoute::panelGeometry() const { return restingRect(); }

bool ModalRoute::isTransitioning() const { return animation_->state() == QAbstractAnimation::Running; }

void ModalRoute::relayout() {
    // The drag shift is added here and not in restingRect, which lets dragEnded measure the panel
    // at rest.
    panel_->setGeometry(restingRect().translated(0, int(dragOffset_)));
    // The content must have its new geometry before the grab, or the picture would show the old
    // arrangement.
    if (QLayout* l = panel_->layout()) l->activate();
    if (isTransitioning()) snapshot_ = panel_->grab();
    update();
}

// Runs the transition from the present progress to the target. The duration is that of a full run
// and shrinks with the way left: closing at progress 0.4 with 200 ms takes 80 ms. A duration of
// zero or less ends the transition within this call, so callers set their state beforehand.
void ModalRoute::runTo(double target, std::chrono::milliseconds duration) {
    animation_->stop();
    if (duration.count() <= 0) {
        setProgress(target);
        transitionEnded();
        return;
    }
    const double span = std::abs(target - progress_);
    animation_->setStartValue(progress_);
    animation_->setEndValue(target);
    animation_->setDuration(std::max(1, int(duration.count() * span)));
    panel_->setVisible(true);
    if (QLayout* l = panel_->layout()) l->activate();
    snapshot_ = panel_->grab();
    // Hidden, the live panel doesn't show beside its picture, and presses over it come to the
    // route's mousePressEvent.
    panel_->setVisible(false);
    animation_->start();
    update();
}

void ModalRoute::setProgress(double t) {
    progress_ = std::clamp(t, 0.0, 1.0);
    update();
}

void ModalRoute::transitionEnded() {
    // paintEvent draws the picture just while a transition runs, so it can be released here.
    snapshot_ = QPixmap();
    if (closing_) {
        complete();
        return;
    }
    panel_->setVisible(true);
    // With no focus inside the content the route takes it itself, so that Escape reaches
    // keyPressEvent.
    if (!content_ || !content_->focusWidget()) setFocus();
    update();
}

void ModalRoute::finishTransition() {
    if (!isTransitioning()) return;
    // Stopping an animation early doesn't emit its finished signal, so the last progress and the
    // ending are carried out by hand.
    animation_->stop();
    setProgress(closing_ ? 0.0 : 1.0);
    transitionEnded();
}

void ModalRoute::pop(std::optional<QVariant> result) {
    // The first close wins: a later call changes neither the result nor the running transition.
    if (closing_) return;
    // This and the result are set before runTo, which may go straight on to complete when the
    // duration is zero.
    closing_ = true;
    result_ = std::move(result);
    runTo(0.0, AppMotion::fromContext(this, presentation_->exitDuration));
}

bool ModalRoute::dismiss() {
    // Barrier presses and Escape both pass through this test. A drag calls pop directly and
    // depends on dragToDismiss instead.
    if (!presentation_->barrierDismissible || closing_) return false;
    pop(std::nullopt);
    return true;
}

void ModalRoute::complete() {
    if (finished_) return;
    // Set before anything is reported, so that a handler that leads back here, or the destructor
    // later, doesn't report a second end.
    finished_ = true;
    hide();
    const std::optional<QVariant> result = result_;
    Q_EMIT finished(result.value_or(QVariant()), result.has_value());
    if (completion_) completion_->complete(result.value_or(QVariant()), result.has_value());
    // Deletion is deferred because this can run inside the finished signal of the animation, which
    // is a child of the route.
    deleteLater();
}

void ModalRoute::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor barrier = presentation_->barrierColor;
    // The barrier fades with the transition: alpha 138 at progress 0.5 is painted as about 69.
    barrier.setAlphaF(barrier.alphaF() * progress_);
    p.fillRect(rect(), barrier);
    // At rest the live panel is a visible child and paints itself.
    if (snapshot_.isNull() || !isTransitioning()) return;
    const ModalFrame f = presentation_->frame(progress_, closing_, panel_->geometry(), layoutDirection());
    const QRectF r(panel_->geometry());
    const QPointF origin(r.left() + r.width() * f.scaleOrigin.x(), r.top() + r.height() * f.scaleOrigin.y());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(std::clamp(f.opacity, 0.0, 1.0));
    p.translate(f.offset);
    // The scale works around the origin, and the shift stays unscaled. With the origin at x 200
    // and scale 0.9, a point at x 100 lands on 110 before the shift.
    p.translate(origin);
    p.scale(f.scale, f.scale);
    p.translate(-origin);
    p.drawPixmap(r.topLeft(), snapshot_);
}

void ModalRoute::mousePressEvent(QMouseEvent* event) {
    // Accepted even when the barrier can't be dismissed, so that the press doesn't go on to the
    // host.
    event->accept();
    const QPoint at = event->position().toPoint();
    if (!panel_->geometry().contains(at)) {
        dismiss();
        return;
    }
    // The panel is still coming in (its picture is drawn): it comes to rest at once, and what
    // stands under the press takes it, so a press on a button shown fading in is not lost.
    if (isTransitioning() && !closing_) {
        // This must come before the press is forwarded: dragStarted refuses a drag while the
        // transition runs.
        finishTransition();
        QWidget* target = panel_->childAt(panel_->mapFrom(this, at));
        // Where no child stands under the press, the panel takes it and may begin a drag. The
        // moves and the release still arrive at the route, which passes them on to this target.
        pressed_ = target ? target : panel_;
        forward(pressed_, *event);
    }
}

void ModalRoute::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_) forward(pressed_, *event);
}

void ModalRoute::mouseReleaseEvent(QMouseEvent* event) {
    // The target is cleared before the event is sent, so a handler that runs meanwhile finds no
    // press pending.
    if (QPointer<QWidget> target = std::exchange(pressed_, nullptr)) forward(target, *event);
}

void ModalRoute::forward(QWidget* target, const QMouseEvent& event) {
    // The position is translated to the target, while the scene and global positions stay those of
    // the real event.
    QMouseEvent copy(event.type(), target->mapFrom(this, event.position()), event.scenePosition(), event.globalPosition(),
                     event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
    QCoreApplication::sendEvent(target, &copy);
}

void ModalRoute::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        // Escape is used up here even when the dismissal is refused.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalRoute::resizeEvent(QResizeEvent*) { relayout(); }

void ModalRoute::dragStarted(QPointF globalPos, qint64 timestamp) {
    // A drag can't begin while the panel is shown as a picture or is on its way out.
    if (!presentation_->dragToDismiss || closing_ || isTransitioning()) return;
    dragging_ = true;
    dragStart_ = globalPos;
    lastPos_ = globalPos;
    lastTime_ = timestamp;
    velocity_ = 0;
}

void ModalRoute::dragMoved(QPointF globalPos, qint64 timestamp) {
    if (!dragging_) return;
    // Speed in pixels per second from the last two samples: 12 pixels in 10 ms give 1200. An equal
    // timestamp keeps the former speed and avoids a division by zero.
    if (timestamp > lastTime_) velocity_ = (globalPos.y() - lastPos_.y()) * 1000.0 / double(timestamp - lastTime_);
    lastPos_ = globalPos;
    lastTime_ = timestamp;
    // Dragging above the start counts as 0, so the panel doesn't rise over its resting place.
    dragOffset_ = std::max(0.0, globalPos.y() - dragStart_.y());
    relayout();
}

void ModalRoute::dragEnded(QPointF globalPos, qint64 timestamp) {
    if (!dragging_) return;
    dragMoved(globalPos, timestamp);
    dragging_ = false;
    const double height = std::max(1, restingRect().height());
    // A fast downward move or a long one closes: a panel 400 high needs more than 200 pixels or
    // more than 700 pixels per second.
    const bool close = velocity_ > 700 || dragOffset_ > height / 2;
    // The panel returns to its resting place first, so a closing transition starts from there.
    dragOffset_ = 0;
    relayout();
    if (close) pop(std::nullopt);
}
