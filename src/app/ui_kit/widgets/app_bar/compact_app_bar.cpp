/*
 * Hosts one row at a time, normal or search, and swaps it with a short rise and fade. Opening or
 * closing the search flips a flag and calls showRow, which rescues the caller's widgets from the
 * old row, builds the new one and may start the animation. While that runs, its ticks own the
 * row's geometry; otherwise a resize places the row. The text controller belongs to the bar, so it
 * outlives each search row. Without a background widget, the bar can paint a blurred picture of
 * its parent instead.
 */
#include "ui_kit/widgets/app_bar/compact_app_bar.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/app_bar/normal_row.h"
#include "ui_kit/widgets/app_bar/search_row.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {

// A quick blur: three box passes on a quarter-size copy, close to a Gaussian of `sigma`.
QImage blurred(const QImage& source, double sigma) {
    // A null image has no pixels to scale or scan, so it goes straight back.
    if (source.isNull()) return source;
    const int scale = 4;
    // Shrinking by 4 leaves about a sixteenth of the pixels to average. The floor of 1 keeps a bar
    // under 4 pixels wide or high from giving an empty image. Premultiplied pixels let the
    // channels be averaged without transparent ones bleeding in their colour.
    QImage small = source.scaled(std::max(1, source.width() / scale), std::max(1, source.height() / scale),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The radius shrinks with the image: sigma 18 gives 18 / 4 = 4.5, rounded to 5, so each sample
    // averages 11 pixels.
    const int r = std::max(1, int(std::lround(sigma / scale)));
    QImage tmp(small.size(), small.format());
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            // The horizontal sweep reads small and writes tmp, and the vertical one goes back, so
            // each pass ends with its result in small. The two must stay separate images, or a
            // sweep would read pixels it has already averaged.
            const QImage& in = dir == 0 ? small : tmp;
            QImage& out = dir == 0 ? tmp : small;
            const int w = in.width(), h = in.height();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    int sum[4] = {0, 0, 0, 0}, n = 0;
                    for (int k = -r; k <= r; ++k) {
                        // Clamping repeats the edge pixel, so n is 2r + 1 even at the border and
                        // the edges don't darken.
                        const int xx = dir == 0 ? std::clamp(x + k, 0, w - 1) : x;
                        const int yy = dir == 1 ? std::clamp(y + k, 0, h - 1) : y;
                        const QRgb c = reinterpret_cast<const QRgb*>(in.constScanLine(yy))[xx];
                        sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c), sum[3] += qAlpha(c);
                        ++n;
                    }
                    reinterpret_cast<QRgb*>(out.scanLine(y))[x] = qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
                }
            }
        }
    }
    return small.scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

CompactAppBar::CompactAppBar(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), controller_(std::make_unique<TextController>()),
      switch_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("compactAppBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (options_.background) {
        options_.background->setParent(this);
        // Lowered beneath its siblings so that the rows are drawn over it.
        options_.background->lower();
        options_.background->show();
    }
    for (QWidget* w : options_.actions)
        if (w) w->setParent(this);
    if (options_.leading) options_.leading->setParent(this);
    if (options_.titleWidget) options_.titleWidget->setParent(this);
    switch_->setStartValue(0.0);
    switch_->setEndValue(1.0);
    // Each tick recomputes the row's place from rowRect, so a resize in mid-switch is picked up.
    // The 65-high row starts 65 * 0.12 = 7.8, rounded to 8 pixels, too low and rises to its place
    // as the opacity goes from 0 to 1.
    connect(switch_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (!row_) return;
        const double t = v.toDouble();
        const QEasingCurve in(QEasingCurve::OutCubic);
        const double e = in.valueForProgress(t);
        const QRect r = rowRect();
        row_->setGeometry(r.translated(0, int(std::lround(r.height() * 0.12 * (1 - e)))));
        if (auto* fx = qobject_cast<QGraphicsOpacityEffect*>(row_->graphicsEffect())) fx->setOpacity(e);
    });
    connect(switch_, &QVariantAnimation::finished, this, [this] {
        if (row_) {
            // Passing null deletes the effect, so the settled row is painted directly again.
            row_->setGraphicsEffect(nullptr);
            row_->setGeometry(rowRect());
        }
    });
    showRow(false);
}

CompactAppBar::~CompactAppBar() = default;

int CompactAppBar::preferredHeight() const { return int(std::lround(options_.height.value_or(120))); }

QSize CompactAppBar::sizeHint() const { return QSize(QWidget::sizeHint().width(), preferredHeight()); }

bool CompactAppBar::isSwitching() const { return switch_->state() == QAbstractAnimation::Running; }

// Jumps to the end and settles the row at once, for callers that can't wait for the animation. It
// does nothing when no switch is running.
void CompactAppBar::finishTransition() {
    if (!isSwitching()) return;
    switch_->setCurrentTime(switch_->duration());
    switch_->stop();
    if (row_) {
        row_->setGraphicsEffect(nullptr);
        row_->setGeometry(rowRect());
    }
}

QRect CompactAppBar::rowRect() const {
    const int top = 20;  // no status-area inset on the desktop
    // A bar 400 wide gives a row 360 wide starting at x = 20. Under 40 the width stays at 0
    // instead of going negative.
    return QRect(20, top, std::max(0, width() - 40), 65);
}

void CompactAppBar::showRow(bool animate) {
    // The caller's widgets outlive the rows.
    auto keep = [this](QWidget* w) {
        // A row becomes the parent of the widgets it is given and would delete them with itself,
        // so they must move back to the bar before the old row goes. They are hidden because the
        // search row doesn't use them.
        if (w && w->parentWidget() != this) {
            w->setParent(this);
            w->hide();
        }
    };
    for (QWidget* w : options_.actions) keep(w);
    keep(options_.leading);
    keep(options_.titleWidget);
    // Deferred, because closeSearch can be called from the search row's own callback and that row
    // must survive until the call returns.
    if (row_) row_->deleteLater();
    if (searchOpen_) {
        auto* row = new SearchRow(controller_.get(),
                                  SearchRow::Options{options_.searchHint, options_.onSearch, [this] { closeSearch(); },
                                                     options_.onFilter},
                                  this);
        row->setObjectName(QStringLiteral("search"));
        row_ = row;
    } else {
        std::function<void()> open;
        // Left empty without a search handler, and the normal row then makes no search button.
        if (options_.onSearch) open = [this] { openSearch(); };
        auto* row = new NormalRow(NormalRow::Options{options_.title, options_.showBack, options_.onBack, open,
                                                     options_.onFilter, options_.actions, options_.leading,
                                                     options_.titleWidget, options_.centerTitle},
                                  this);
        row->setObjectName(QStringLiteral("normal"));
        row_ = row;
    }
    row_->setGeometry(rowRect());
    row_->show();
    const auto d = AppMotion::fromContext(this, std::chrono::milliseconds(320));
    // When the motion setting yields a zero duration, the row simply stands in its final place.
    if (animate && options_.onSearch && d.count() > 0) {
        auto* fx = new QGraphicsOpacityEffect(row_);
        // Starts transparent so the new row can't flash at full strength before the first tick.
        fx->setOpacity(0);
        row_->setGraphicsEffect(fx);
        // A switch still under way is stopped first, so the new row gets the whole run from the
        // start.
        switch_->stop();
        switch_->setDuration(int(d.count()));
        switch_->start();
    }
}

void CompactAppBar::openSearch() {
    if (searchOpen_ || !options_.onSearch) return;
    searchOpen_ = true;
    showRow(true);
}

// Clears the text, reports an empty query so the caller can drop its filter, then swaps the rows.
// The flag is still set during the callback, so isSearchOpen() returns true there.
void CompactAppBar::closeSearch() {
    controller_->clear();
    if (options_.onSearch) options_.onSearch(QString());
    searchOpen_ = false;
    showRow(true);
}

void CompactAppBar::place() {
    if (options_.background) options_.background->setGeometry(rect());
    // During a switch the ticks place the row; setting it here as well would make it jump to its
    // final position for a moment.
    if (row_ && !isSwitching()) row_->setGeometry(rowRect());
}

void CompactAppBar::resizeEvent(QResizeEvent*) { place(); }

void CompactAppBar::paintEvent(QPaintEvent*) {
    // Rendering the parent paints this bar too. The flag makes that nested call return at once,
    // which prevents endless recursion and keeps the bar out of its own picture.
    if (grabbing_ || options_.background || !options_.blurBackground) return;
    QWidget* behind = parentWidget();
    if (!behind) return;
    // A grab of what lies behind the bar (the bar paints nothing while it is taken), blurred
    // and tinted with the surface colour.
    grabbing_ = true;
    QImage shot(size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    // The region is in the parent's coordinates, and its top left corner lands at the image's
    // origin, so the shot lines up with the bar.
    behind->render(&shot, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    grabbing_ = false;
    QPainter p(this);
    p.drawImage(0, 0, blurred(shot, 18));
    p.fillRect(rect(), withAlpha(ctx::colorScheme(this).surface, 0.55));
}
