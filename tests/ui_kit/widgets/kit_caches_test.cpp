/*
 * Checks that cached answers equal freshly made ones. A KitCaches provided on a host is found by
 * the widgets below it, while a widget elsewhere gets the same line boxes and icons without it.
 * KitIconStore is compared with its own static render, first from one thread and then from many
 * pool threads. The last test follows icon painting to the watcher set on the caches.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>
#include <vector>

#include "core/helpers/work_pool.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/kit_icon_store.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

struct IconCase {
    const char* resource;
    QSize pixels;
    QColor tint;
    double stroke;
};

// The first two rows differ only in size and the third changes tint and stroke, so a store that
// ignored the size would return the wrong picture. The last row names no existing icon and must
// still give an image of the asked size.
const IconCase kIconCases[] = {
    {":/icons/tabler/search.svg", {24, 24}, QColor(Qt::red), 1.5},
    {":/icons/tabler/search.svg", {48, 48}, QColor(Qt::red), 1.5},
    {":/icons/tabler/search.svg", {24, 24}, QColor(20, 40, 200, 128), 2.5},
    {":/icons/tabler/chevron-right.svg", {13, 13}, QColor(Qt::black), 1.5},
    {":/widgets/images/vanto_logo.svg", {64, 40}, QColor(), 0},
    {":/icons/tabler/no-such-icon.svg", {16, 16}, QColor(Qt::red), 1.5},
};

// Paints one icon in its paint event.
class IconWidget : public QWidget {
public:
    explicit IconWidget(QWidget* parent = nullptr) : QWidget(parent) { resize(32, 32); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        KitIcons::paint(p, QRectF(4, 4, 24, 24), QStringLiteral("arrow-right"), QColor(Qt::black));
    }
};

TEST(KitCaches, WidgetsBelowTheHostShareItsAnswers) {
    QWidget host;
    KitCaches caches;
    caches.provideOn(&host);
    // Two levels below the host, so the lookup has to climb past a widget that provides nothing.
    auto* child = new QWidget(new QWidget(&host));
    QWidget outside;
    EXPECT_EQ(KitCaches::maybeOf(child), &caches);
    EXPECT_EQ(KitCaches::maybeOf(&outside), nullptr);

    QFont font(QStringLiteral("Poppins"));
    font.setPixelSize(14);
    for (const QString& text : {QStringLiteral("Total"), QStringLiteral("المجموع إجمالي"), QString()}) {
        const FontLineBox measured = FontLineBox::of(font, text);
        for (const QWidget* where : {static_cast<const QWidget*>(child), static_cast<const QWidget*>(&outside)}) {
            // Called for both widgets: without a host the box is measured directly, and the result
            // must be the same.
            const FontLineBox box = KitCaches::lineBoxOf(where, font, text);
            EXPECT_EQ(box.ascent, measured.ascent) << text.toStdString();
            EXPECT_EQ(box.descent, measured.descent) << text.toStdString();
        }
    }
    EXPECT_EQ(KitCaches::glyphOf(child, QStringLiteral("search")), IconGlyph::tabler(QStringLiteral("search")));
    EXPECT_FALSE(KitCaches::glyphOf(child, QStringLiteral("search")).isEmpty());
    EXPECT_TRUE(KitCaches::glyphOf(&outside, QStringLiteral("no-such-icon")).isEmpty());
}

TEST(KitCaches, KeptIconsAreTheIconsMadeAfresh) {
    KitIconStore store;
    for (const IconCase& c : kIconCases) {
        const QImage fresh = KitIconStore::render(QString::fromLatin1(c.resource), c.pixels, c.tint, c.stroke);
        ASSERT_EQ(fresh.size(), c.pixels) << c.resource;
        // The first call makes the image and the second can return the kept one; both must match
        // the fresh render.
        EXPECT_EQ(store.image(QString::fromLatin1(c.resource), c.pixels, c.tint, c.stroke), fresh) << c.resource;
        EXPECT_EQ(store.image(QString::fromLatin1(c.resource), c.pixels, c.tint, c.stroke), fresh) << c.resource << " kept";
    }
    // QImage equality also compares the format, so the expected blank image has to be
    // premultiplied too.
    QImage missing(16, 16, QImage::Format_ARGB32_Premultiplied);
    missing.fill(Qt::transparent);
    EXPECT_EQ(store.image(QStringLiteral(":/icons/tabler/no-such-icon.svg"), {16, 16}, QColor(Qt::red), 1.5), missing);

    QWidget host;
    KitCaches caches;
    caches.provideOn(&host);
    QWidget outside;
    EXPECT_EQ(KitIcons::pixmap(&host, QStringLiteral("search"), 20, QColor(Qt::blue), 2).toImage(),
              KitIcons::pixmap(&outside, QStringLiteral("search"), 20, QColor(Qt::blue), 2).toImage());
}

// Cards painted ahead share their owner's store from several pool threads at once.
TEST(KitCaches, PoolThreadsShareOneStore) {
    KitIconStore store;
    // Rendered before the pool starts, so the jobs only read it.
    std::vector<QImage> fresh;
    for (const IconCase& c : kIconCases)
        fresh.push_back(KitIconStore::render(QString::fromLatin1(c.resource), c.pixels, c.tint, c.stroke));
    std::vector<int> jobs(240);
    // 240 jobs over six cases ask for each icon 40 times, which makes threads meet on the same
    // entry.
    for (size_t i = 0; i < jobs.size(); ++i) jobs[i] = int(i % std::size(kIconCases));
    // Holds char and not bool, because vector<bool> packs its values into shared bytes and
    // neighbouring writes from two threads would collide.
    std::vector<char> same(jobs.size(), 0);
    work_pool::forEach(jobs, [&](int& job) {
        const IconCase& c = kIconCases[job];
        // The job's index comes from its address, so forEach must pass the elements of the vector
        // itself and not copies.
        const size_t at = size_t(&job - jobs.data());
        same[at] = store.image(QString::fromLatin1(c.resource), c.pixels, c.tint, c.stroke) == fresh[size_t(job)];
    });
    // Relies on forEach returning only when all jobs are done.
    for (size_t i = 0; i < same.size(); ++i) EXPECT_TRUE(same[i]) << kIconCases[jobs[i]].resource;
}

TEST(KitCaches, TheWatcherIsToldOfIconsPaintedBelowItsHost) {
    QWidget host;
    host.resize(80, 40);
    KitCaches caches;
    caches.provideOn(&host);
    auto* below = new IconWidget(&host);
    IconWidget outside;
    std::vector<std::pair<const QWidget*, QString>> told;
    caches.setPaintWatcher([&](const QPainter& painter, const QRectF&, const QString& name) {
        // The cast gives null when the painter's device is not a widget; the test expects the
        // widget whose paint event ran.
        told.emplace_back(dynamic_cast<const QWidget*>(painter.device()), name);
    });
    host.grab();
    outside.grab();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().first, below);
    EXPECT_EQ(told.front().second, QStringLiteral("arrow-right"));
    // An empty function takes the watcher off, so painting again adds no entry.
    caches.setPaintWatcher({});
    host.grab();
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
