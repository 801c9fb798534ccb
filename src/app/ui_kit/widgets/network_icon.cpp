/*
 * Shows a picture fetched from a web address, with a shimmer before it and a glyph when it fails.
 * The first showEvent looks up a cache and starts NetworkIconLoad::run, which waits for the file
 * and hands its bytes to loaded(). That call moves status_ from loading to shown or failed, and
 * paintEvent draws by status_. The shimmer timer only asks for repaints; the position of the sweep
 * comes from phase_.
 */
#include "ui_kit/widgets/network_icon.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <chrono>

#include "core/cache/image_cache/image_file_cache.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/helpers/detached.h"
#include "core/state/scope.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
const QColor kGrey500(0x9E, 0x9E, 0x9E);
const QColor kGrey100(0xF5, 0xF5, 0xF5);
constexpr int kShimmerPeriodMs = 1400;
constexpr qint64 kMaxPictureBytes = 10 * 1024 * 1024;

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    // The size is checked before reading, so a file above 10 MiB never enters memory and counts as
    // a failed picture.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureBytes) return std::nullopt;
    return file.readAll();
}
}  // namespace

struct NetworkIconLoad {
    // The url is taken by value because the coroutine can outlast the call that started it.
    static QCoro::Task<> run(QPointer<NetworkIcon> icon, ImageFileCache* cache, QString url) {
        const std::optional<QString> file = co_await cache->getFile(url);
        // The icon may have been destroyed during the wait; the QPointer is then null and must not
        // be followed.
        if (!icon) co_return;
        icon->loaded(file ? readFile(*file) : std::nullopt);
    }
};

NetworkIcon::NetworkIcon(const QString& url, Kind kind, int size, std::optional<QColor> color,
                         std::optional<ColorLottieDelegates> delegates, QWidget* parent)
    : QWidget(parent), url_(url.trimmed()), kind_(kind), size_(size), color_(std::move(color)),
      delegates_(std::move(delegates)) {
    setObjectName(QStringLiteral("iconNetwork"));
    setFixedSize(size, size);
    shimmer_.setInterval(50);
    connect(&shimmer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    phase_.restart(this);
}

void NetworkIcon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The 1 ms is only a probe: if AppMotion turns it into zero, the timer stays off and
    // paintShimmer draws a still sweep.
    if (status_ == Status::loading && AppMotion::fromContext(this, std::chrono::milliseconds(1)).count() > 0) {
        phase_.restart(this);
        shimmer_.start();
    }
    // A later show can restart the shimmer above but never fetches again, not even after a
    // failure.
    if (started_) return;
    // Fetched once placed, so the cache the window provides is found.
    started_ = true;
    ImageFileCache* cache = Scope::maybeOf<ImageFileCache>(this);
    if (!cache) {
        auto* manager = Scope::maybeOf<ItemImageCacheManager>(this);
        if (manager) cache = &manager->cache();
    }
    if (!cache) {
        loaded(std::nullopt);  // no cache provided above: nothing is fetched
        return;
    }
    detached(NetworkIconLoad::run(QPointer<NetworkIcon>(this), cache, url_));
}

void NetworkIcon::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only the repaints stop here; a running fetch goes on and may call loaded() while the icon is
    // hidden.
    shimmer_.stop();
}

void NetworkIcon::loaded(const std::optional<QByteArray>& bytes) {
    shimmer_.stop();
    // Failure is assumed first, so missing bytes, an empty rendering and refused animation data
    // all end in the glyph without a branch of their own.
    status_ = Status::failed;
    if (bytes && kind_ == Kind::svg) {
        picture_ = KitIcons::renderSvg(*bytes, QSize(size_, size_), color_.value_or(QColor()));
        if (!picture_.isNull()) status_ = Status::shown;
    } else if (bytes) {
        // The view is a child made after its parent was shown, so it needs an explicit show().
        // Refused data deletes it at once, and animation_ stays null.
        auto* view = new LottieView(QString(), QSize(size_, size_), delegates_, this);
        if (view->setData(*bytes, url_)) {
            view->setObjectName(QStringLiteral("iconLottie"));
            animation_ = view;
            status_ = Status::shown;
            view->show();
        } else {
            delete view;
        }
    }
    update();
}

void NetworkIcon::paintShimmer(QPainter& painter) {
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 15, 15);
    painter.fillPath(box, color_.value_or(kGrey500));
    const double t = shimmer_.isActive() ? phase_.at(this, std::chrono::milliseconds(kShimmerPeriodMs)) : 0.5;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The centre runs from -0.5 to 1.5 widths, so at either end the light band lies outside the
    // box and the restart doesn't jump. For a width of 40 that is -20 to 60, mirrored in
    // right-to-left.
    const double centre = (rtl ? 1.5 - 2 * t : 2 * t - 0.5) * width();
    QLinearGradient sweep(QPointF(centre - width() / 2.0, 0), QPointF(centre + width() / 2.0, 0));
    sweep.setColorAt(0, kGrey500);
    sweep.setColorAt(0.5, kGrey100);
    sweep.setColorAt(1, kGrey500);
    painter.setOpacity(0.6);
    painter.fillPath(box, sweep);
    painter.setOpacity(1);
}

void NetworkIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    switch (status_) {
    case Status::loading: paintShimmer(p); return;
    case Status::shown:
        // A Lottie icon leaves picture_ null, as its child view paints itself.
        if (!picture_.isNull()) p.drawImage(rect(), picture_);
        return;
    case Status::failed:
        p.drawPixmap(rect(), KitCaches::glyphOf(this, IconGlyph::missingImageName()).render(size_, color_.value_or(QColor(Qt::black))));
        return;
    }
}
