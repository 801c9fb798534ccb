/*
 * Stacks a bar, a body and a sliding drawer by hand, without a Qt layout. The drawer is a child of
 * a barrier layer that covers the whole frame, so showing or hiding the layer takes the drawer
 * along. open_ is the state aimed at and progress_ (0 to 1) is how far the slide has come. Both
 * directions run on one animation, whose values pass through setProgress() to relayout(). After
 * closeDrawer() the layer stays up until the slide has ended or been cut short.
 */
#include "ui_kit/widgets/frame/app_page_frame.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/app_bar/preferred_size_widget.h"

namespace {

// The drawer's layer over the page: a barrier that closes the drawer when tapped.
class DrawerLayer : public QWidget {
public:
    // The progress comes as a function, read at each paint, because the frame builds this layer
    // before its own progress_ is initialised.
    DrawerLayer(AppPageFrame* frame, std::function<double()> progress)
        : QWidget(frame), frame_(frame), progress_(std::move(progress)) {
        setObjectName(QStringLiteral("drawerLayer"));
        setFocusPolicy(Qt::StrongFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, int(138 * progress_())));
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        // Presses that the drawer's widgets ignore arrive here too, so the drawer's area is left
        // out. It is the final open place, so even during the slide a tap there does not close.
        if (!frame_->drawerRect().contains(e->position().toPoint())) frame_->closeDrawer();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) frame_->closeDrawer();
        else QWidget::keyPressEvent(e);
    }

private:
    AppPageFrame* frame_;
    std::function<double()> progress_;
};

}  // namespace

AppPageFrame::AppPageFrame(QWidget* parent)
    : QWidget(parent), layer_(new DrawerLayer(this, [this] { return progress_; })), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("appPageFrame"));
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setProgress(v.toDouble()); });
    // Shared by both directions: open_ tells whether the slide that ended was a closing one.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        if (!open_) layer_->hide();
    });
}

AppPageFrame* AppPageFrame::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<AppPageFrame*>(const_cast<QWidget*>(w))) return f;
    return nullptr;
}

AppPageFrame* AppPageFrame::drawerFrameOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // The drawer's parent is the layer, so the search for its frame starts there. The walk
        // goes on past inner frames whose drawer is not on the path.
        AppPageFrame* f = of(w->parentWidget());
        if (f && f->drawer_ == w) return f;
    }
    return nullptr;
}

void AppPageFrame::setAppBar(QWidget* bar) {
    if (bar_ == bar) return;
    // Deleted later, so a handler running inside the old bar can still return.
    if (bar_) bar_->deleteLater();
    bar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->installEventFilter(this);
        // setParent() hides a widget, so it has to be shown again.
        bar->show();
    }
    relayout();
}

void AppPageFrame::setBody(QWidget* body) {
    if (body_ == body) return;
    if (body_) body_->deleteLater();
    body_ = body;
    if (body) {
        body->setParent(this);
        body->show();
    }
    relayout();
}

void AppPageFrame::setEndDrawer(QWidget* drawer) {
    if (drawer_ == drawer) return;
    if (drawer_) drawer_->deleteLater();
    drawer_ = drawer;
    if (drawer) {
        drawer->setParent(layer_);
        drawer->show();
    } else {
        open_ = false;
        progress_ = 0;
        layer_->hide();
    }
    relayout();
}

int AppPageFrame::barHeight() const {
    if (!bar_) return 0;
    if (auto* p = dynamic_cast<const PreferredSizeWidget*>(bar_.data())) return p->preferredHeight();
    return bar_->sizeHint().height();
}

QRect AppPageFrame::drawerRect() const {
    if (!drawer_) return {};
    const int w = std::min(width(), std::max(0, drawer_->sizeHint().width()));
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - w;
    return QRect(x, 0, w, height());
}

void AppPageFrame::relayout() {
    const int h = barHeight();
    if (bar_) bar_->setGeometry(0, 0, width(), h);
    if (body_) body_->setGeometry(0, h, width(), std::max(0, height() - h));
    layer_->setGeometry(rect());
    if (drawer_) {
        const QRect r = drawerRect();
        // A 300 wide drawer at progress 0.25 is shifted by 225: in a 400 wide frame it stands at x
        // 325, or at -225 in right-to-left layout.
        const int shift = int(std::lround(r.width() * (1 - progress_)));
        drawer_->setGeometry(r.translated(layoutDirection() == Qt::RightToLeft ? -shift : shift, 0));
    }
    layer_->update();
}

void AppPageFrame::setProgress(double t) {
    progress_ = std::clamp(t, 0.0, 1.0);
    relayout();
}

void AppPageFrame::openEndDrawer() {
    if (!drawer_ || open_) return;
    open_ = true;
    layer_->show();
    // A bar or body set after the layer was made would otherwise cover it. The focus that follows
    // lets Escape reach the layer.
    layer_->raise();
    layer_->setFocus();
    animation_->stop();
    const auto d = AppMotion::fromContext(this, std::chrono::milliseconds(250));
    if (d.count() <= 0) return setProgress(1);
    // Starting from the present progress lets a drawer caught halfway turn round without a jump.
    animation_->setStartValue(progress_);
    animation_->setEndValue(1.0);
    animation_->setDuration(int(d.count()));
    animation_->start();
}

void AppPageFrame::closeDrawer() {
    if (!open_) return;
    open_ = false;
    animation_->stop();
    const auto d = AppMotion::fromContext(this, std::chrono::milliseconds(200));
    // With no duration the animation never runs, so its finished signal cannot hide the layer.
    if (d.count() <= 0) {
        setProgress(0);
        layer_->hide();
        return;
    }
    animation_->setStartValue(progress_);
    animation_->setEndValue(0.0);
    animation_->setDuration(int(d.count()));
    animation_->start();
}

void AppPageFrame::finishTransition() {
    if (animation_->state() != QAbstractAnimation::Running) return;
    // Stopping before the end emits no finished signal, so the end state is set by hand.
    animation_->stop();
    setProgress(open_ ? 1 : 0);
    if (!open_) layer_->hide();
}

void AppPageFrame::resizeEvent(QResizeEvent*) { relayout(); }

void AppPageFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) relayout();
    QWidget::changeEvent(event);
}

bool AppPageFrame::eventFilter(QObject* watched, QEvent* event) {
    // A change inside the bar can alter its height, which also moves the body.
    if (watched == bar_ && event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::eventFilter(watched, event);
}
