/*
 * Shows a bottom sheet over static content and moves it by its strip or through a controller. The
 * controller holds the size as a fraction; mouse events on the strip become jumpTo or animateTo
 * calls, which pass through set, and its changed signal makes the layout place the sheet again.
 * Both public moves do nothing until the layout has first been resized to a positive height.
 * Geometry is derived from the fraction, so a resize keeps the sheet's proportion.
 */
#include "ui_kit/layout/draggable_sheet_layout.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

DraggableSheetController::DraggableSheetController(QObject* parent)
    : QObject(parent), animation_(new QVariantAnimation(this)) {
    // Animation steps go through set, so they are clamped and signalled just like jumps.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { set(v.toDouble()); });
}

// layout_ is a QPointer, so destroying the layout also detaches the controller.
bool DraggableSheetController::isAttached() const { return layout_ && layout_->isLaidOut(); }

bool DraggableSheetController::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

// Sets the size without emitting changed; the layout picks it up in its first resizeEvent with a
// positive height.
void DraggableSheetController::attach(DraggableSheetLayout* layout, double initial) {
    layout_ = layout;
    size_ = initial;
}

// Clamps first and compares afterwards, so dragging on past a limit emits nothing more: with the
// default metrics 0.3 becomes 0.57, and a further 0.2 changes nothing. size_ is stored before the
// signal because onChanged reads it back.
void DraggableSheetController::set(double size) {
    if (layout_) size = std::clamp(size, layout_->metrics().minSize, layout_->metrics().maxSize);
    if (size == size_) return;
    size_ = size;
    Q_EMIT changed();
}

void DraggableSheetController::jumpTo(double size) {
    if (!isAttached()) return;
    // Otherwise the next step of a running animation would overwrite the jump.
    animation_->stop();
    set(size);
}

void DraggableSheetController::animateTo(double size, std::chrono::milliseconds duration, QEasingCurve curve) {
    if (!isAttached()) return;
    animation_->stop();
    if (duration.count() <= 0) {
        set(size);
        return;
    }
    // Starting from the current size lets a new animation take over from an interrupted one
    // without a leap.
    animation_->setStartValue(size_);
    animation_->setEndValue(size);
    animation_->setDuration(int(duration.count()));
    animation_->setEasingCurve(curve);
    animation_->start();
}

namespace {

// The sheet behind the strip: top corners rounded, a primary gradient from the end.
class SheetFrame : public QWidget {
public:
    SheetFrame(double radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        QColor right = s.primary;
        right.setAlphaF(0.99);
        // Falls back to onPrimary when the scheme leaves this colour unset.
        QColor left = s.onPrimaryFixedVariant.isValid() ? s.onPrimaryFixedVariant : s.onPrimary;
        left.setAlphaF(0.9);
        QLinearGradient g(rect().topRight(), rect().topLeft());
        g.setColorAt(0, right);
        g.setColorAt(1, left);
        QPainterPath path;
        // The path runs one radius below the widget, where the lower corners are clipped away, so
        // only the top ones look rounded.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius_), radius_, radius_);
        p.fillPath(path, g);
    }

private:
    double radius_;
};

// The content's box: top corners 35, the lowest surface container in dark, the bright surface
// in light.
class SheetContent : public QWidget {
public:
    SheetContent(double radius, double topPadding, QWidget* parent) : QWidget(parent), radius_(radius) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, int(topPadding), 0, 0);
        column->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        QColor fill = ctx::isDark(this) ? s.surfaceContainerLowest : s.surfaceBright;
        if (!fill.isValid()) fill = s.surface;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius_), radius_, radius_);
        p.fillPath(path, fill);
    }

private:
    double radius_;
};

// The 25-high strip with a double arrow, down while expanded.
class TapStrip : public QWidget {
public:
    // The arrow is read from the layout while painting, so whoever changes the expanded flag must
    // also call update on the strip.
    TapStrip(const DraggableSheetLayout* layout, int height, QWidget* parent) : QWidget(parent), layout_(layout) {
        setObjectName(QStringLiteral("sheetTapStrip"));
        setFixedHeight(height);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double size = 20;
        const QRectF box((width() - size) / 2, (height() - size) / 2, size, size);
        KitIcons::paint(p, box, layout_->isExpanded() ? QStringLiteral("chevrons-down") : QStringLiteral("chevrons-up"),
                        ctx::colorScheme(this).onSurface);
    }

private:
    const DraggableSheetLayout* layout_;
};

}  // namespace

DraggableSheetLayout::DraggableSheetLayout(QWidget* staticContent, SheetBuilder sheetBuilder,
                                           DraggableSheetController* controller, DraggableSheetMetrics metrics,
                                           QWidget* parent)
    : QWidget(parent), metrics_(metrics), controller_(controller), static_(staticContent) {
    setObjectName(QStringLiteral("draggableSheetLayout"));
    // staticContent must not be null; the layout becomes its parent.
    static_->setParent(this);
    sheet_ = new SheetFrame(metrics_.borderRadius, this);
    sheet_->setObjectName(QStringLiteral("draggableSheet"));
    auto* column = new QVBoxLayout(sheet_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    strip_ = new TapStrip(this, int(metrics_.tapStripHeight), sheet_);
    // The strip has no mouse handling of its own; the drag and tap logic is in eventFilter.
    strip_->installEventFilter(this);
    column->addWidget(strip_);
    content_ = new SheetContent(metrics_.contentRadius, metrics_.contentTopPadding, sheet_);
    if (sheetBuilder)
        if (QWidget* built = sheetBuilder(content_)) content_->layout()->addWidget(built);
    column->addWidget(content_, 1);
    if (controller_) {
        controller_->attach(this, metrics_.initialSize);
        connect(controller_, &DraggableSheetController::changed, this, [this] { onChanged(); });
    }
}

// Reacts to each size change: drops the focus, places the sheet, then reports a crossed threshold.
// expandedChanged comes after place, so receivers see the new geometry. With the default metrics
// the first call finds 0.58, which counts as expanded, so the flag turns true and the signal
// fires.
void DraggableSheetLayout::onChanged() {
    if (!controller_) return;
    const double fraction = controller_->size();
    // lastFraction_ starts at 0, so the first call does not count as a downward move. Focus
    // outside this layout is left alone.
    if (DraggableSheetMetrics::movesDown(lastFraction_, fraction))
        if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    lastFraction_ = fraction;
    const bool expanded = DraggableSheetMetrics::isExpandedAt(fraction);
    place();
    if (expanded != expanded_) {
        expanded_ = expanded;
        strip_->update();
        Q_EMIT expandedChanged(expanded_);
    }
}

void DraggableSheetLayout::toggleSheet() {
    // Comes before the attached check, so a tap drops the focus even when the sheet cannot move.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    if (!controller_ || !controller_->isAttached()) return;
    expanded_ = !expanded_;
    strip_->update();
    controller_->animateTo(expanded_ ? metrics_.maxSize : metrics_.minSize, metrics_.toggleDuration, QEasingCurve::InOutCubic);
}

void DraggableSheetLayout::place() {
    static_->setGeometry(rect());
    const double fraction = controller_ ? controller_->size() : metrics_.initialSize;
    // Truncates to whole pixels: a height of 810 at 0.98 is 793.8, so the sheet is 793 high and
    // its top is at 17.
    const int h = int(height() * fraction);
    sheet_->setGeometry(0, height() - h, width(), h);
    sheet_->raise();
}

void DraggableSheetLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Happens once, at the first positive height. laidOut_ makes the controller count as attached,
    // and onChanged brings the flag and arrow in line with the initial size, which attach did not
    // announce.
    if (height() > 0 && !laidOut_) {
        laidOut_ = true;
        if (controller_) onChanged();
    }
    place();
}

bool DraggableSheetLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched != strip_ || !controller_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton) break;
        pressed_ = true;
        dragged_ = false;
        // Global coordinates are needed because the strip moves with the sheet, which would shift
        // local positions during the drag.
        pressY_ = m->globalPosition().y();
        pressSize_ = controller_->size();
        return true;
    }
    case QEvent::MouseMove: {
        if (!pressed_ || height() <= 0) break;
        const double dy = static_cast<QMouseEvent*>(event)->globalPosition().y() - pressY_;
        // Movement of up to 3 pixels still counts as a tap; once passed, the flag stays set until
        // the next press.
        if (std::abs(dy) > 3) dragged_ = true;
        // Measured from the press, so errors do not add up. Dragging up 80 pixels in a height of
        // 800 gives dy = -80 and turns 0.57 into 0.67.
        if (dragged_) controller_->jumpTo(pressSize_ - dy / height());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!pressed_) break;
        pressed_ = false;
        if (!dragged_) {
            toggleSheet();
            return true;
        }
        const double now = controller_->size();
        // Snaps to the nearer end: at 0.70 the distances are 0.13 and 0.28, so it collapses. An
        // exact tie expands.
        const double target = now - metrics_.minSize < metrics_.maxSize - now ? metrics_.minSize : metrics_.maxSize;
        controller_->animateTo(target, std::chrono::milliseconds(200), QEasingCurve::OutCubic);
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
