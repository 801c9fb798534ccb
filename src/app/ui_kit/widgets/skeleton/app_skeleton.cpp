/*
 * Draws loading placeholders: grey blocks with a band of light passing over them. The builder
 * functions assemble blocks into patterns and put a wrap around the whole; when painting, a block
 * looks up its nearest wrap and takes its brush from it, so the blocks under one wrap show parts
 * of a single band. A ticker, one per window, drives the wraps that are shown and lets them
 * repaint only the strip that changed. Patterns that depend on the window size are built once they
 * are placed and rebuilt when the device class changes.
 */
#include "ui_kit/widgets/skeleton/app_skeleton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

namespace {
constexpr char kTickerName[] = "skeletonTicker";

// Without a context the desktop values apply.
DeviceClass classOf(const QWidget* context) { return context ? deviceClassWith(context) : DeviceClass::desktop; }

template <class T>
T perTier(DeviceClass tier, T handheld, T mobile, T tablet, T desktop, T large) {
    return valueFor(tier, PerDeviceClass<T>{handheld, mobile, tablet, desktop, large});
}

template <class T>
T perTier(const QWidget* context, T handheld, T mobile, T tablet, T desktop, T large) {
    return perTier(classOf(context), handheld, mobile, tablet, desktop, large);
}

// A pattern's content, built from the device class of the window it is placed in: once when it
// is first polished there, and again whenever a resize of the window moves it to another tier.
class PlacedPattern : public QWidget {
public:
    using Build = std::function<void(QWidget* content, DeviceClass tier)>;
    explicit PlacedPattern(Build build) : build_(std::move(build)) { setObjectName(QStringLiteral("skeletonPattern")); }

    std::optional<DeviceClass> builtFor() const { return built_; }

protected:
    bool event(QEvent* event) override {
        // Polish comes when the widget is about to be shown, by which time it stands in its
        // window. A change of parent matters only after that first build, since the parent may
        // change several times during assembly.
        if (event->type() == QEvent::Polish || (event->type() == QEvent::ParentChange && built_)) buildForPlace();
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // A resize before the first build is ignored, because the window is not settled yet.
        if (built_) buildForPlace();
    }

private:
    void buildForPlace() {
        const DeviceClass tier = deviceClassWith(this);
        // Most resizes stay within a tier and end here without touching the children.
        if (built_ == tier) return;
        // Recorded before building, because build_ may set a fixed size and so cause another
        // resizeEvent; that nested call then returns at the check above.
        built_ = tier;
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
        // A widget holds one layout at a time, so the old one must be gone before build_ installs
        // the next. The children are deleted directly and not later, so old and new blocks do not
        // mix.
        delete layout();
        build_(this, tier);
        updateGeometry();
    }

    Build build_;
    std::optional<DeviceClass> built_;
};

QVBoxLayout* column(QWidget* owner, double spacing = 0, QMarginsF margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins.toMargins());
    layout->setSpacing(int(spacing));
    return layout;
}

QHBoxLayout* row(QWidget* owner, double spacing = 0, QMarginsF margins = {}) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(margins.toMargins());
    layout->setSpacing(int(spacing));
    return layout;
}

// A rounded panel behind blocks, in the base colour at a given alpha.
class SkeletonPanel : public QWidget {
public:
    SkeletonPanel(double alpha, double radius) : alpha_(alpha), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor base = ctx::colorScheme(this).surfaceContainerHighest;
        // The nearest wrap decides the base colour, so panel and blocks match even when the wrap
        // has a look of its own. Without a wrap the theme's colour stays.
        for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* wrap = dynamic_cast<const SkeletonWrap*>(w)) {
                base = wrap->baseColor();
                break;
            }
        p.setPen(Qt::NoPen);
        // The alphas multiply: a base at 0.5 with a panel alpha of 0.4 paints at 0.2.
        p.setBrush(withAlpha(base, base.alphaF() * alpha_));
        p.drawRoundedRect(rect(), radius_, radius_);
    }

private:
    double alpha_;
    double radius_;
};

// Keeps a width-to-height ratio.
class AspectBox : public QWidget {
public:
    explicit AspectBox(double ratio) : ratio_(ratio) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // A ratio of 2 turns a width of 300 into a height of 150. The ratio must not be zero.
    int heightForWidth(int width) const override { return int(width / ratio_); }
    QSize sizeHint() const override { return QSize(160, int(160 / ratio_)); }

private:
    double ratio_;
};

void addStretchBlock(QBoxLayout* layout, QWidget* block, double fraction) {
    // A block over a fraction of the width (or up to its own maximum), kept at the start edge.
    auto* holder = new QWidget;
    auto* h = row(holder);
    // The fraction becomes stretch factors: 0.7 gives 70 to the block and 30 to the gap.
    h->addWidget(block, int(fraction * 100));
    // At least 1, so that at a fraction of 1.0 there is still a stretch to take the width a block
    // with a maximum cannot use.
    h->addStretch(std::max(1, int((1 - fraction) * 100)));
    layout->addWidget(holder);
}
}  // namespace

// --- SkeletonTicker -------------------------------------------------------------------------

SkeletonTicker::SkeletonTicker(QWidget* window) : QObject(window) {
    // find recognises the ticker by this name among the window's direct children. The window is
    // the parent and so also deletes it.
    setObjectName(QString::fromLatin1(kTickerName));
    timer_.setInterval(kFrame);
    connect(&timer_, &QTimer::timeout, this, &SkeletonTicker::tick);
    phase_.restart(this);
}

SkeletonTicker* SkeletonTicker::find(const QWidget* window) {
    if (!window) return nullptr;
    return dynamic_cast<SkeletonTicker*>(
        window->findChild<QObject*>(QString::fromLatin1(kTickerName), Qt::FindDirectChildrenOnly));
}

SkeletonTicker* SkeletonTicker::of(QWidget* widget) {
    QWidget* window = widget->window();
    // Sharing one ticker gives the window's wraps one timer and one clock, so wraps with equal
    // periods move in step.
    if (SkeletonTicker* ticker = find(window)) return ticker;
    return new SkeletonTicker(window);
}

double SkeletonTicker::phase(std::chrono::milliseconds period) const {
    return phase_.at(this, period);
}

void SkeletonTicker::tick() {
    // advanceShimmer must not show or hide a wrap, since that would change the set while it is
    // being walked.
    for (SkeletonWrap* wrap : visible_) wrap->advanceShimmer();
}

void SkeletonTicker::shown(SkeletonWrap* wrap) {
    visible_.insert(wrap);
    // A timer already running is left alone; starting it again would push back the next frame for
    // the others.
    if (!timer_.isActive()) timer_.start();
}

void SkeletonTicker::hidden(SkeletonWrap* wrap) {
    visible_.erase(wrap);
    // Once the last wrap is hidden the window has no frames to wake up for.
    if (visible_.empty()) timer_.stop();
}

// --- SkeletonWrap ---------------------------------------------------------------------------

SkeletonWrap::SkeletonWrap(QWidget* child, const QString& semanticLabel, QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("appSkeleton"));
    setAccessibleName(semanticLabel.isEmpty() ? QStringLiteral("Loading") : semanticLabel);
    setAccessibleDescription(QStringLiteral("live"));
    auto* layout = column(this);
    if (child) layout->addWidget(child);
}

SkeletonWrap::~SkeletonWrap() {
    // The ticker keeps plain pointers, so a wrap has to leave the set before it is gone.
    if (ticker_) ticker_->hidden(this);
}

void SkeletonWrap::setLook(Look look) {
    look_ = std::move(look);
    // An invalid colour means "not read yet"; clearing both makes the next paint ask the new look.
    base_ = QColor();
    highlight_ = QColor();
    update();
}

// Motion settings can bring the period down to zero, and then the blocks stay in one flat colour.
bool SkeletonWrap::animates() const { return AppMotion::fromContext(this, look_.period).count() > 0; }

QColor SkeletonWrap::baseColor() const {
    // The cached colour comes first, then the look's own function, then the theme.
    if (base_.isValid()) return base_;
    return look_.base ? look_.base(this) : ctx::colorScheme(this).surfaceContainerHighest;
}

QColor SkeletonWrap::highlightColor() const {
    if (highlight_.isValid()) return highlight_;
    return look_.highlight ? look_.highlight(this) : ctx::colorScheme(this).surfaceBright;
}

void SkeletonWrap::readColors() {
    // Cleared first because baseColor and highlightColor would otherwise return the cached values.
    base_ = QColor();
    highlight_ = QColor();
    base_ = baseColor();
    highlight_ = highlightColor();
}

void SkeletonWrap::changeEvent(QEvent* event) {
    // A theme change: read the colours afresh.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        base_ = QColor();
        highlight_ = QColor();
        update();
    }
    QWidget::changeEvent(event);
}

// Half the band is 35 percent of the width but at least 120: a width of 200 gives 120, a width of
// 400 gives 140.
double SkeletonWrap::bandHalfWidth() const { return std::max(120.0, width() * 0.35); }

double SkeletonWrap::bandCentre(double phase) const {
    const double band = bandHalfWidth();
    // The centre travels from one band outside the start to one band outside the end. At a width
    // of 400 it goes from -140 to 540, so the band is out of sight at both ends and the jump back
    // to phase 0 does not show.
    const double centre = -band + phase * (width() + 2 * band);
    // Mirrored for right-to-left: the same run then goes from 540 to -140.
    return layoutDirection() == Qt::RightToLeft ? width() - centre : centre;
}

QRect SkeletonWrap::bandRect(double phase) const {
    const double centre = bandCentre(phase), band = bandHalfWidth();
    // One extra pixel on each side covers edges that fall between pixels. At a width of 400 and
    // phase 0.5 the strip runs from 59 to 341.
    return QRectF(centre - band - 1, 0, 2 * band + 2, height()).toAlignedRect().intersected(rect());
}

// Whether any of the widget's rectangle lies inside every ancestor (a row scrolled out of its
// pane needs no frame).
static bool onScreen(const QWidget* widget) {
    QRect r = widget->rect();
    for (const QWidget* w = widget; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        // The rectangle is moved into the parent's coordinates and cut to the parent at each
        // level, so what remains is the part no ancestor clips away.
        r = r.translated(w->pos()).intersected(w->parentWidget()->rect());
        if (r.isEmpty()) return false;
    }
    return true;
}

void SkeletonWrap::advanceShimmer() {
    if (!ticker_) return;
    if (!onScreen(this)) {
        // With the strip forgotten, the first frame after scrolling back marks only the new one.
        lastBand_ = QRect();
        return;
    }
    // Read once per frame here, so the blocks painting in that frame use the cached colours
    // instead of each asking the theme.
    readColors();
    const QRect band = bandRect(ticker_->phase(look_.period));
    // Outside the old and the new strip every block keeps its base colour.
    const QRect dirty = band.united(lastBand_);
    // Kept for the next frame, which must repaint this strip as well to bring its blocks back to
    // the base colour.
    lastBand_ = band;
    if (!dirty.isEmpty()) update(dirty);
}

QBrush SkeletonWrap::blockBrush(const QRectF& r) const {
    const QColor base = baseColor();
    if (!animates() || !ticker_) return base;
    const double band = bandHalfWidth();
    const double centre = bandCentre(ticker_->phase(look_.period));
    // The band is placed in the wrap's coordinates and shifted by the block's left edge. With a
    // centre of 200, a half width of 140 and a block without margins at 100, the gradient runs
    // from -40 to 240.
    QLinearGradient gradient(QPointF(centre - band - r.left(), 0), QPointF(centre + band - r.left(), 0));
    gradient.setColorAt(0, base);
    gradient.setColorAt(0.5, highlightColor());
    // A gradient continues its end colours beyond its ends, so blocks away from the band come out
    // in plain base colour. The partial repaint in advanceShimmer depends on that.
    gradient.setColorAt(1, base);
    return gradient;
}

void SkeletonWrap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The theme may have changed while the wrap was hidden.
    base_ = QColor();
    highlight_ = QColor();
    if (!animates()) return;
    SkeletonTicker* ticker = SkeletonTicker::of(this);
    // The wrap may have moved to another window since it was last shown; the old window's ticker
    // must let go of it.
    if (ticker_ && ticker_ != ticker) ticker_->hidden(this);
    ticker_ = ticker;
    ticker_->shown(this);
}

void SkeletonWrap::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // ticker_ itself is kept, so the next showEvent can compare it with the current window's.
    if (ticker_) ticker_->hidden(this);
}

// --- WindowSizedPattern ---------------------------------------------------------------------

void WindowSizedPattern::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Fitting waits until the widget is shown, when the window it belongs to is known, and is
    // repeated on each resize.
    fitToWindow();
}

void WindowSizedPattern::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitToWindow();
}

// --- SkeletonBox ----------------------------------------------------------------------------

SkeletonBox::SkeletonBox(Shape shape, double radius, std::optional<double> width, std::optional<double> height,
                         QMarginsF margin, QWidget* parent)
    : QWidget(parent), shape_(shape), radius_(radius), margin_(margin) {
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(margin.toMargins());
    // A given size is fixed; a missing one lets the block grow with its layout.
    QSizePolicy policy(width ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                       height ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    setSizePolicy(policy);
    const int mw = int(margin.left() + margin.right());
    const int mh = int(margin.top() + margin.bottom());
    // Margins are added to the asked size, so the painted block keeps it: 72 wide with margins of
    // 4 and 4 makes a widget of 80.
    if (width) setFixedWidth(int(*width) + mw);
    if (height) setFixedHeight(int(*height) + mh);
}

SkeletonWrap* SkeletonBox::wrap() const {
    // Searched on each call and not stored, so a block moved under another wrap follows that one.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* found = dynamic_cast<SkeletonWrap*>(w)) return found;
    return nullptr;
}

QColor SkeletonBox::fillColor() const {
    if (SkeletonWrap* w = wrap()) return w->baseColor();
    return ctx::colorScheme(this).surfaceContainerHighest;
}

void SkeletonBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = QRectF(rect()).marginsRemoved(margin_);
    SkeletonWrap* w = wrap();
    if (w) {
        // The wrap computes its band in its own coordinates, so the block's rectangle has to be
        // given in them.
        const QPointF offset = mapTo(w, QPoint(0, 0));
        p.setBrush(w->blockBrush(r.translated(offset)));
    } else {
        p.setBrush(fillColor());
    }
    if (shape_ == Shape::circle) {
        // The diameter is the shorter side, centred, so a stretched widget still shows a true
        // circle.
        const double d = std::min(r.width(), r.height());
        p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    } else {
        // Limited to half of each side: a radius of 999 on a block 72 by 32 becomes 16, which
        // gives round ends.
        const double radius = std::min({radius_, r.width() / 2, r.height() / 2});
        p.drawRoundedRect(r, radius, radius);
    }
}

// --- AppSkeleton ----------------------------------------------------------------------------

SkeletonBox* AppSkeleton::box(double radius, std::optional<double> width, std::optional<double> height,
                              QMarginsF margin) {
    return new SkeletonBox(SkeletonBox::Shape::rectangle, radius, width, height, margin);
}

SkeletonBox* AppSkeleton::line(std::optional<double> width, double height) { return box(4, width, height); }

SkeletonBox* AppSkeleton::circle(double size) {
    return new SkeletonBox(SkeletonBox::Shape::circle, 0, size, size);
}

// The oversized radius is cut down when the block paints, making a pill at any height.
SkeletonWrap* AppSkeleton::chip(double width, double height) { return wrap(box(999, width, height)); }

SkeletonWrap* AppSkeleton::wrap(QWidget* child, const QString& semanticLabel) {
    return new SkeletonWrap(child, semanticLabel);
}

SkeletonWrap* AppSkeleton::card(const QWidget* context, std::optional<double> height, bool withImage,
                                bool withActions) {
    const double pad = perTier<double>(context, 12, 12, 16, 20, 24);
    auto* panel = new SkeletonPanel(0.4, 12);
    auto* col = column(panel);
    if (withImage) {
        // The image block has no size of its own; this box supplies the 16:9 shape and the block
        // fills it.
        auto* image = new AspectBox(16.0 / 9.0);
        column(image)->addWidget(box(0));
        col->addWidget(image);
    }
    auto* body = new QWidget;
    auto* b = column(body, 0, AppSpacing::all(pad));
    b->addWidget(line(160), 0, Qt::AlignLeading);
    b->addSpacing(8);
    b->addWidget(line({}, 10));
    b->addSpacing(4);
    addStretchBlock(b, line({}, 10), 0.7);
    if (withActions) {
        b->addSpacing(16);
        auto* actions = new QWidget;
        auto* ar = row(actions, 8);
        ar->addWidget(box(8, 72, 32));
        ar->addWidget(box(8, 72, 32));
        ar->addStretch();
        b->addWidget(actions);
    }
    col->addWidget(body);
    if (height) {
        // The stretch takes the height left over, so the content stays at the top of a taller
        // card.
        col->addStretch();
        panel->setFixedHeight(int(*height));
    }
    // Wrapping last works because blocks look for their wrap when they paint, not when they are
    // made.
    return wrap(panel);
}

namespace {
// A padded row of a 40 circle and two text lines; the caller adds what follows the lines.
QHBoxLayout* avatarAndLines(QWidget* tile, Qt::Alignment lineAlignment, int linesStretch) {
    auto* r = row(tile, 0, AppSpacing::symmetric(16, 8));
    r->addWidget(AppSkeleton::circle(40));
    r->addSpacing(12);
    auto* texts = new QWidget;
    auto* c = column(texts);
    c->addWidget(AppSkeleton::line(180, 14), 0, lineAlignment);
    c->addSpacing(4);
    c->addWidget(AppSkeleton::line(120, 12), 0, lineAlignment);
    // With a stretch of 0 the caller adds its own stretch after the texts; with 1 the texts take
    // the spare width and push what follows to the end edge.
    r->addWidget(texts, linesStretch);
    return r;
}
}  // namespace

QWidget* AppSkeleton::bareListTile() {
    auto* tile = new QWidget;
    avatarAndLines(tile, {}, 0)->addStretch();
    return tile;
}

SkeletonWrap* AppSkeleton::list(const QWidget* context, std::optional<int> itemCount, ItemBuilder itemBuilder,
                                double separator, QMarginsF padding) {
    // An explicit count wins over the tier's, which runs from 6 on handheld to 12 on large.
    const int count = itemCount.value_or(perTier<int>(context, 6, 6, 8, 10, 12));
    auto* content = new QWidget;
    auto* c = column(content, separator, padding);
    for (int i = 0; i < count; ++i) {
        QWidget* item = itemBuilder ? itemBuilder(i) : nullptr;
        // A builder may return null for an item to get the standard tile. Items are bare because
        // the wrap goes around the whole list.
        c->addWidget(item ? item : bareListTile());
    }
    c->addStretch();
    return wrap(content);
}

QWidget* AppSkeleton::bareGridCard() {
    auto* panel = new SkeletonPanel(0.4, 12);
    auto* c = column(panel);
    c->addWidget(box(0), 1);
    auto* texts = new QWidget;
    auto* t = column(texts, 0, AppSpacing::all(12));
    t->addWidget(line(120, 12), 0, Qt::AlignLeading);
    t->addSpacing(4);
    t->addWidget(line(80, 10), 0, Qt::AlignLeading);
    c->addWidget(texts);
    return panel;
}

SkeletonWrap* AppSkeleton::grid(const QWidget* context, std::optional<int> columns, ItemBuilder itemBuilder,
                                double spacing, double aspectRatio, QMarginsF padding) {
    // At least one column, since the cell positions below divide by this number.
    const int cols = std::max(1, columns.value_or(perTier<int>(context, 1, 2, 3, 4, 5)));
    auto* content = new QWidget;
    auto* g = new QGridLayout(content);
    g->setContentsMargins(padding.toMargins());
    g->setSpacing(int(spacing));
    for (int i = 0; i < 6; ++i) {
        QWidget* item = itemBuilder ? itemBuilder(i) : nullptr;
        auto* cell = new AspectBox(aspectRatio);
        auto* cl = column(cell);
        cl->addWidget(item ? item : bareGridCard());
        // The six cells fill row by row: with 4 columns, cell 5 lands in row 1, column 1.
        g->addWidget(cell, i / cols, i % cols);
    }
    // Equal stretch keeps the columns equally wide, including those left empty when there are more
    // than six.
    for (int c = 0; c < cols; ++c) g->setColumnStretch(c, 1);
    return wrap(content);
}

SkeletonWrap* AppSkeleton::tableRow() {
    // No context is passed in, so the number of cells waits until the row is placed: 3 on handheld
    // up to 7 on large.
    return wrap(new PlacedPattern([](QWidget* content, DeviceClass tier) {
        const int cells = perTier<int>(tier, 3, 4, 5, 6, 7);
        content->setFixedHeight(48);
        auto* r = row(content, 12);
        for (int i = 0; i < cells; ++i) r->addWidget(box(4, {}, 12), 1, Qt::AlignVCenter);
    }));
}

SkeletonWrap* AppSkeleton::profileCard() {
    auto* content = new QWidget;
    auto* c = column(content, 0, AppSpacing::all(16));
    c->addWidget(circle(72), 0, Qt::AlignHCenter);
    c->addSpacing(12);
    c->addWidget(line(180, 16), 0, Qt::AlignHCenter);
    c->addSpacing(4);
    c->addWidget(line(120, 12), 0, Qt::AlignHCenter);
    c->addSpacing(20);
    auto* stats = new QWidget;
    auto* s = row(stats);
    for (int i = 0; i < 3; ++i) {
        auto* stat = new QWidget;
        auto* sc = column(stat);
        sc->addWidget(line(40, 18), 0, Qt::AlignHCenter);
        sc->addSpacing(4);
        sc->addWidget(line(60, 10), 0, Qt::AlignHCenter);
        // Equal stretch gives the three stats a third of the width each, with their lines centred
        // inside.
        s->addWidget(stat, 1);
    }
    c->addWidget(stats);
    return wrap(content);
}

SkeletonWrap* AppSkeleton::statsRow() {
    return wrap(new PlacedPattern([](QWidget* content, DeviceClass tier) {
        const int tiles = perTier<int>(tier, 2, 2, 4, 4, 5);
        auto* r = row(content, 12);
        for (int i = 0; i < tiles; ++i) {
            auto* tile = new SkeletonPanel(0.4, 12);
            auto* t = column(tile, 0, AppSpacing::all(16));
            // The blocks narrow with a tile that is narrower than they are.
            SkeletonBox* label = box(4, {}, 10);
            // A maximum and not a fixed width, so the tile can become narrower than 80.
            label->setMaximumWidth(80);
            SkeletonBox* value = box(4, {}, 20);
            value->setMaximumWidth(100);
            // At a fraction of 1.0 the block grows up to its maximum and the holder's small
            // stretch takes the rest.
            addStretchBlock(t, label, 1.0);
            t->addSpacing(8);
            addStretchBlock(t, value, 1.0);
            r->addWidget(tile, 1);
        }
    }));
}

SkeletonWrap* AppSkeleton::listTile() {
    auto* tile = new QWidget;
    // The texts are stretched here, so the leading alignment keeps the 180 and 120 lines at their
    // own width at the start edge.
    QHBoxLayout* r = avatarAndLines(tile, Qt::AlignLeading, 1);
    r->addSpacing(8);
    r->addWidget(box(4, 24, 24));
    return wrap(tile);
}

SkeletonWrap* AppSkeleton::button() { return wrap(box(8, 120, 40)); }

SkeletonWrap* AppSkeleton::formField() {
    auto* content = new QWidget;
    auto* c = column(content);
    c->addWidget(line(100, 10), 0, Qt::AlignLeading);
    c->addSpacing(4);
    // No width is given, so the input block spans the field at a fixed height of 56.
    c->addWidget(box(8, {}, 56));
    return wrap(content);
}

SkeletonWrap* AppSkeleton::avatar() {
    auto* content = new QWidget;
    auto* r = row(content);
    r->addWidget(circle(44));
    r->addSpacing(8);
    auto* texts = new QWidget;
    auto* c = column(texts);
    c->addWidget(line(120, 12), 0, Qt::AlignLeading);
    c->addSpacing(4);
    c->addWidget(line(80, 10), 0, Qt::AlignLeading);
    r->addWidget(texts, 1);
    return wrap(content);
}

SkeletonWrap* AppSkeleton::paragraph() {
    return wrap(new PlacedPattern([](QWidget* content, DeviceClass tier) {
        const double h = perTier<double>(tier, 12, 12, 14, 14, 16);
        auto* c = column(content, 8);
        c->addWidget(line({}, h));
        c->addWidget(line({}, h));
        // The last line stops at 60 percent of the width, like the end of a real paragraph.
        addStretchBlock(c, line({}, h), 0.6);
    }));
}
