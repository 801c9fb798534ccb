/*
 * Compares cards pixel by pixel: each is painted once straight onto an image or widget and again
 * through the paint cache, and the two results must match. `Cards` builds the orders and groups
 * from the world's clock, and `shownCards` wraps them in callbacks with one shape, so the same
 * loops can drive both kinds. The tests share one cache per fixture and call `forget()` to empty
 * it, then take the fresh image first as the reference. Later tests hand pictures to the workers
 * ahead of painting, move the clock, or change a card, to check when a picture may be reused and
 * when it may not.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/list/order_card_painter.h"
#include "ui_kit/widgets/painters/card_paint_cache.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// The cards a list shows: orders in each pill state, selected, with sections; groups with and
// without a selected sub-card (the last one's tint reaches the card's bottom edge).
struct Cards {
    // The end times are judged against `clock`, so the notes beside the orders hold only while it
    // stands after 11:40 and before 12:10 UTC on that day: 12:10 is then under 30 minutes away,
    // 11:00 has passed and 14:00 is far off.
    explicit Cards(const Clock& clock) {
        const auto withEnd = [&](int id, const char* status, const char* end) {
            QJsonObject json = p::order(id, QString::fromLatin1(status), QStringLiteral("1,115.50"));
            // `toObject()` gives a copy, so the changed period has to be written back below, or
            // the order would keep the end it was created with.
            QJsonObject period = json["delivery_period"].toObject();
            period["end"] = QString::fromLatin1(end);
            json["delivery_period"] = period;
            return orderOf(json, clock);
        };
        orders = {withEnd(57, "on the way", "2026-01-06T14:00:00Z"),   // more than 30 minutes left
                  withEnd(58, "on the way", "2026-01-06T12:10:00Z"),   // less: a warning
                  withEnd(59, "on the way", "2026-01-06T11:00:00Z"),   // passed
                  withEnd(60, "complete", "2026-01-06T14:00:00Z"),     // finished: no pill
                  withEnd(61, "unknown state", "not a date")};         // no readable end
        // This order goes in last because `shownCards` finds it as `orders.back()` when it needs
        // the card that carries sections.
        QJsonObject onSite = p::order(62, QStringLiteral("processing"));
        onSite["shipping_method"] = QStringLiteral("On Site Delivery");
        orders << orderOf(onSite, clock);
        // Sections 2 and 5 are complete and the other three are in progress, so the tracker has
        // both states to draw. Their parent id 62 is that of the order above.
        for (int i = 1; i <= 5; ++i)
            sections << subOrderOf(p::subOrder(i, 62, i == 2 || i == 5 ? QStringLiteral("complete")
                                                                      : QStringLiteral("processing")),
                                   clock);
        // Sub-card 11 is the first and 13 the last; `shownCards` selects each of these in turn.
        group = SubGroup{QStringLiteral("ORD-500"),
                         {subOrderOf(p::subOrder(11, 500, QStringLiteral("ready for pickup")), clock),
                          subOrderOf(p::subOrder(12, 500, QStringLiteral("complete")), clock),
                          subOrderOf(p::subOrder(13, 500, QStringLiteral("processing")), clock)}};
    }
    // The callbacks from `shownCards` hold pointers into these members, so a `Cards` must stay
    // alive and unchanged for as long as they are in use.
    QList<Order> orders;
    QList<SubOrder> sections;
    SubGroup group;
};

// Order cards and group cards take different inputs and arguments. These callbacks hide that, so a
// test can measure, paint or prepare either kind without knowing which it has.
struct Shown {
    std::function<int(const CardLook&, int width)> height;
    std::function<void(QPainter&, const QRect&, const CardLook&, bool keep)> paint;
    // Lists the pictures a worker could paint for this card; nothing is painted until the list is
    // passed to `paintAhead`.
    std::function<QList<card_paint::AheadPicture>(const QRect&, const CardLook&, const card_paint::PictureTarget&)> ahead;
};

// The returned callbacks refer to `cards`, `clock` and `kept` without owning them, so all three
// must outlive the list.
QList<std::pair<QString, Shown>> shownCards(const Cards& cards, const Clock& clock, card_paint::CardPaintCache& kept) {
    QList<std::pair<QString, Shown>> out;
    const auto order = [&](QString name, const Order* o, const QList<SubOrder>* sections, bool selected) {
        // `input` is local to this lambda, so the callbacks below capture it by value. The copy
        // still points at the caller's order and sections.
        const OrderCardPainter::OrderInput input{o, sections, selected};
        out.append({std::move(name),
                    Shown{[input, &kept](const CardLook& look, int w) { return OrderCardPainter::height(kept, input, w, look); },
                          [input, &clock, &kept](QPainter& q, const QRect& r, const CardLook& look, bool keep) {
                              OrderCardPainter::paint(kept, q, r, input, look, clock, keep);
                          },
                          [input, &clock, &kept](const QRect& r, const CardLook& look, const card_paint::PictureTarget& target) {
                              return OrderCardPainter::picturesAhead(kept, r, input, OrderCardPainter::AheadContext::of(kept, look, target), clock);
                          }}});
    };
    // A null section list gives the plain card, without the tracker.
    for (const Order& o : cards.orders) order(QStringLiteral("order %1").arg(o.id), &o, nullptr, false);
    order(QStringLiteral("selected order"), &cards.orders[0], nullptr, true);
    order(QStringLiteral("order with sections"), &cards.orders.back(), &cards.sections, false);
    order(QStringLiteral("selected order with sections"), &cards.orders.back(), &cards.sections, true);
    // No selection, the first sub-card and the last one are covered. The empty choice appears in
    // traces as "group, selected 0", from `value_or(0)`.
    for (const std::optional<qint64> selected : {std::optional<qint64>(), std::optional<qint64>(11), std::optional<qint64>(13)}) {
        const OrderCardPainter::GroupInput input{&cards.group, selected, false};
        out.append({QStringLiteral("group, selected %1").arg(selected.value_or(0)),
                    Shown{[input, &kept](const CardLook& look, int w) { return OrderCardPainter::height(kept, input, w, look); },
                          [input, &kept](QPainter& q, const QRect& r, const CardLook& look, bool keep) {
                              OrderCardPainter::paint(kept, q, r, input, look, keep);
                          },
                          [input, &kept](const QRect& r, const CardLook& look, const card_paint::PictureTarget& target) {
                              return OrderCardPainter::picturesAhead(r, input, OrderCardPainter::AheadContext::of(kept, look, target));
                          }}});
    }
    return out;
}

// Pixels that differ, the first one named.
std::string differences(const QImage& a, const QImage& b) {
    // Checked first because the loops below read both images with the bounds of the first.
    if (a.size() != b.size()) return "sizes differ";
    // A widget grab and a painted image may store pixels differently; one common format makes the
    // comparison about colour alone.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    QString first;
    // `count++` runs only when the pixels differ, so it counts each difference while `first` is
    // set just once. Differences at 3,0 and 1,2 give "2 pixels from 3,0".
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row) && count++ == 0) first = QStringLiteral(" from %1,%2").arg(col).arg(row);
    // An empty string means equal. Tests compare with "" so that a failure prints the count and
    // the first position.
    return count ? (QString::number(count) + QStringLiteral(" pixels") + first).toStdString() : std::string();
}

// The members are public because `eachCardWidthAndRatio`, a free function, reads them. GoogleTest
// builds a new fixture for each test, so `kept` starts empty every time, but within a test it
// carries over from card to card until `forget()`.
class OrderCardPictureTest : public ::testing::Test {
public:
    // Runs `check` with a widget shown in each language and theme.
    template <class Check>
    void inEachLook(Check&& check) {
        for (const GalleryCase& c : {GalleryCase{false, "en"}, GalleryCase{true, "en"}, GalleryCase{false, "ar"},
                                     GalleryCase{true, "ar"}}) {
            // The stage lasts for one pass of the loop, so `check` must not hold on to the host
            // widget after it returns.
            Stage stage(c, {700, 900});
            auto* host = stage.put(new QWidget);
            check(c, stage, host, CardLook::of(host));
        }
    }
    // Declared before `cards`, whose initializer reads the clock of this world.
    DeliveryWorld world;
    const Cards cards{world.clock};
    card_paint::CardPaintCache kept;
};

// Runs `check` for every card in each look, at two widths and pixel ratios, with `paint`, which
// paints the card (at `card`) on an image over the list's background.
template <class Check>
void eachCardWidthAndRatio(OrderCardPictureTest& test, Check&& check) {
    test.inEachLook([&](const GalleryCase& c, Stage& stage, QWidget*, const CardLook& look) {
        // The window colour stands in for the list behind the card, so any pixel the card leaves
        // uncovered or blends is compared over a realistic background.
        const QColor behind = stage.window().palette().window().color();
        for (const auto& [name, shown] : shownCards(test.cards, test.world.clock, test.kept)) {
            for (const int width : {360, 520}) {
                for (const qreal dpr : {1.0, 2.0}) {
                    // The trace lasts for one iteration, so a failure names the language, theme,
                    // card, width and ratio it came from.
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3, %4 wide at pixel ratio %5").arg(c.language, c.dark ? "dark" : "light", name).arg(width).arg(dpr).toStdString());
                    // The image is 12 wider and 8 higher than the card, which leaves a margin of 6
                    // at the sides and 4 above and below. Anything painted outside the card's
                    // rectangle therefore shows up as a difference too.
                    const QRect card(6, 4, width, shown.height(look, width));
                    const auto paint = [&](bool keep) {
                        // The size is in device pixels while the painter works in logical ones. A
                        // card 360 wide at ratio 2 gets an image (360 + 12) * 2 = 744 pixels wide,
                        // and its left edge at 6 falls on pixel 12.
                        QImage image(QSize(width + 12, card.height() + 8) * dpr, QImage::Format_ARGB32_Premultiplied);
                        // Must be set before the painter is opened, as the painter takes its scale
                        // from the image at that point.
                        image.setDevicePixelRatio(dpr);
                        image.fill(behind);
                        QPainter q(&image);
                        shown.paint(q, card, look, keep);
                        return image;
                    };
                    check(shown, look, card, dpr, paint);
                }
            }
        }
    });
}

// A card painted from its kept picture, and the first paint that keeps it, show what the card
// painted afresh shows, on an image of each pixel ratio over the list's background.
TEST_F(OrderCardPictureTest, AKeptPictureShowsWhatPaintingAfreshShows) {
    eachCardWidthAndRatio(*this, [&](const Shown&, const CardLook&, const QRect&, qreal, const auto& paint) {
        // Widths, ratios and looks share one cache, so pictures from the previous pass would spoil
        // the byte counts below.
        kept.forget();
        const QImage afresh = paint(false);
        // Shows that painting with `keep` off stores nothing, so the next paint really is a first
        // one and the reference did not come from the cache.
        EXPECT_EQ(kept.kept().pictureBytes, 0);
        EXPECT_EQ(differences(paint(true), afresh), "") << "first paint";
        EXPECT_GT(kept.kept().pictureBytes, 0);  // the picture was kept
        EXPECT_EQ(differences(paint(true), afresh), "") << "from the kept picture";
    });
}

// The pictures painted ahead on the work pool (with their own caches and fonts) are the pictures
// the UI thread paints: the first paint only copies them.
TEST_F(OrderCardPictureTest, APicturePaintedAheadOnAWorkerShowsWhatPaintingAfreshShows) {
    eachCardWidthAndRatio(*this, [&](const Shown& shown, const CardLook& look, const QRect& card, qreal dpr, const auto& paint) {
        kept.forget();
        const QImage afresh = paint(false);
        // The pictures are asked for at the origin, yet `paint` draws the card at 6,4. Taking them
        // there requires that a match does not depend on the card's position.
        const QList<card_paint::AheadPicture> ahead = shown.ahead(QRect(QPoint(0, 0), card.size()), look, {dpr, 96, 96, false});
        // With an empty list the later comparisons would pass by ordinary painting and prove
        // nothing. The assert leaves only this lambda, so the loops go on to the next card.
        ASSERT_FALSE(ahead.isEmpty());
        kept.paintAhead(ahead);
        // Waits for the workers, so the paint below finds finished pictures and the counts do not
        // depend on timing.
        kept.finishAhead();
        EXPECT_EQ(kept.kept().pictureBytes, 0) << "painted by the workers, not kept yet";
        EXPECT_EQ(differences(paint(true), afresh), "") << "first paint";
        // Equal pixels alone would not show that the workers' pictures were used, because a paint
        // that found no match could draw the card itself. A count of zero shows they were taken.
        EXPECT_EQ(kept.picturesAhead(), 0) << "every picture ahead taken";
        EXPECT_EQ(differences(paint(true), afresh), "") << "from the kept picture";
    });
}

// Cards painted while the workers are still painting them (each taken as it is painted, waited
// for or painted here) show what painting afresh shows, round after round of new pictures ahead.
TEST_F(OrderCardPictureTest, CardsPaintedWhileWorkersPaintThemShowWhatPaintingAfreshShows) {
    Stage stage(GalleryCase{true, "ar"}, {700, 900});
    const CardLook look = CardLook::of(stage.put(new QWidget));
    // Only the target is used from this context; each card's `ahead` builds its own context from
    // it. Its ratio of 1 matches the images below, which keep the default ratio.
    const auto context = OrderCardPainter::AheadContext::of(kept, look, {1, 96, 96, false});
    const QList<std::pair<QString, Shown>> shown = shownCards(cards, world.clock, kept);
    const auto paint = [&](const Shown& card, bool keep) {
        // The image is 20 larger than the card each way, so painting beyond the right or bottom
        // edge would show against the black.
        QImage image(QSize(440, card.height(look, 420) + 20), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter q(&image);
        card.paint(q, QRect(0, 0, 420, card.height(look, 420)), look, keep);
        return image;
    };
    // The references are painted before any worker is started and serve all twelve rounds.
    QList<QImage> afresh;
    for (const auto& [name, card] : shown) afresh << paint(card, false);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Without this, pictures kept in the first round would serve the later ones and the
        // workers would have nothing to do.
        kept.forget();
        QList<card_paint::AheadPicture> ahead;
        for (const auto& [name, card] : shown) ahead << card.ahead(QRect(0, 0, 420, card.height(look, 420)), look, context->target);
        kept.paintAhead(ahead);
        // There is no `finishAhead()` before this loop on purpose: the first cards are likely to
        // meet pictures still being painted, the later ones pictures already done.
        for (qsizetype i = 0; i < shown.size(); ++i) EXPECT_EQ(differences(paint(shown[i].second, true), afresh[i]), "") << shown[i].first.toStdString();
        EXPECT_EQ(kept.picturesAhead(), 0);
        // True in rounds 2, 5, 8 and 11. The `forget()` that follows, at the start of the next
        // round or after the loop, then has to cope with a request made when all its pictures were
        // already kept.
        if (round % 3 == 2) kept.paintAhead(ahead);  // replaced while nothing is left to paint
    }
    kept.forget();
}

// New pictures ahead replace those not begun; those finished are kept, and a theme or language
// change drops them all.
TEST_F(OrderCardPictureTest, PicturesAheadAreReplacedOrDropped) {
    Stage stage(GalleryCase{false, "en"}, {700, 900});
    const CardLook look = CardLook::of(stage.put(new QWidget));
    const OrderCardPainter::OrderInput first{&cards.orders[0], nullptr, false}, second{&cards.orders[1], nullptr, false};
    // Measured for the first order and used for both, so the two requests differ in the order
    // alone.
    const QRect card(0, 0, 420, OrderCardPainter::height(kept, first, 420, look));
    const auto context = OrderCardPainter::AheadContext::of(kept, look, {1, 96, 96, false});
    kept.forget();
    kept.paintAhead(OrderCardPainter::picturesAhead(kept, card, first, context, world.clock));
    kept.finishAhead();
    EXPECT_EQ(kept.picturesAhead(), 2) << "the inside and the pill";
    // The first card's pictures are finished but have not been painted from. A new request must
    // move them into the cache rather than throw them away, which the byte count shows.
    kept.paintAhead(OrderCardPainter::picturesAhead(kept, card, second, context, world.clock));
    EXPECT_GT(kept.kept().pictureBytes, 0) << "the first card's, finished, are kept";
    // Zero needs two things at once: the first card's pictures are recognised as kept, and nothing
    // of the second card's request is still counted, however far the workers had got with it.
    kept.paintAhead(OrderCardPainter::picturesAhead(kept, card, first, context, world.clock));
    EXPECT_EQ(kept.picturesAhead(), 0) << "kept pictures are not painted again";
    // No wait follows, so `forget()` may find these pictures waiting, in progress or done; both
    // counts must be zero in each case.
    kept.paintAhead(OrderCardPainter::picturesAhead(kept, card, second, context, world.clock));
    kept.forget();
    EXPECT_EQ(kept.picturesAhead(), 0);
    EXPECT_EQ(kept.kept().pictureBytes, 0);
}

// A pill reads the time left at each paint: the next second reads one second less, and a card
// whose window ends a second later then reads what the first read before.
TEST_F(OrderCardPictureTest, ThePillReadsTheTimeLeftAtEachPaint) {
    Stage stage(GalleryCase{false, "en"}, {700, 900});
    const CardLook look = CardLook::of(stage.put(new QWidget));
    const auto endingAt = [&](const char* end) {
        QJsonObject json = p::order(58, QStringLiteral("on the way"));
        QJsonObject period = json["delivery_period"].toObject();
        period["end"] = QString::fromLatin1(end);
        json["delivery_period"] = period;
        return orderOf(json, world.clock);
    };
    // If `first` has T left now, `later` has T plus one second. After the clock moves on by one
    // second they have T minus one second and T, so the later pill must match the image taken
    // before.
    const Order first = endingAt("2026-01-06T12:10:00Z"), later = endingAt("2026-01-06T12:10:01Z");
    // Paints only the pill and cuts it out by its own rectangle, so neither the rest of the card
    // nor the pill's place in it affects the comparison.
    const auto pill = [&](const Order& order) {
        const OrderCardPainter::OrderInput input{&order, nullptr, false};
        const QRect card(0, 0, 420, OrderCardPainter::height(kept, input, 420, look));
        QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter q(&image);
        OrderCardPainter::paintPill(kept, q, card, input, look, world.clock);
        // Painting has to be finished before the image is read for the copy.
        q.end();
        return image.copy(OrderCardPainter::pillRect(kept, card, input, look, world.clock));
    };
    const QImage before = pill(first);
    world.clock.advance(std::chrono::seconds(1));
    EXPECT_NE(pill(first), before) << "a second later";
    EXPECT_EQ(differences(pill(later), before), "") << "the same time left";
}

// What a list's viewport shows: a widget's painter, which gives sub-pixel text where the desktop
// asks for it (the run with VANTO_SUBPIXEL_TEXT set has a font configuration that does).
class CardSurface : public QWidget {
public:
    // The callbacks in `shown` refer to the test's cards and cache, so a surface must not outlive
    // them.
    CardSurface(Shown shown, bool keep) : shown_(std::move(shown)), keep_(keep) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter q(this);
        q.fillRect(rect(), palette().window());
        // The look is read from this widget at paint time, so the surface has to be under its host
        // by then to take on the host's language and theme.
        const CardLook look = CardLook::of(this);
        shown_.paint(q, rect().adjusted(6, 4, -6, -4), look, keep_);
    }

private:
    Shown shown_;
    bool keep_;
};

TEST_F(OrderCardPictureTest, OnAWidgetAKeptPictureShowsWhatPaintingAfreshShows) {
    inEachLook([&](const GalleryCase& c, Stage&, QWidget* host, const CardLook& look) {
        // Whether widget text and image text match depends on the desktop's font settings, so the
        // mismatch is expected only in the run that sets them up.
        if (qEnvironmentVariableIsSet("VANTO_SUBPIXEL_TEXT")) {
            QFont bold = look.body;
            bold.setWeight(QFont::DemiBold);
            EXPECT_FALSE(kept.imageTextMatchesWidgetText({look.title, look.body, bold, look.small, look.label}));
            // A worker paints through an image's painter only: nothing is painted ahead for a widget.
            EXPECT_EQ(OrderCardPainter::AheadContext::of(kept, look, card_paint::PictureTarget::of(*host)), nullptr);
        }
        for (const auto& [name, shown] : shownCards(cards, world.clock, kept)) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.language, c.dark ? "dark" : "light", name).toStdString());
            // `CardSurface` takes 6 off each side and 4 off top and bottom, so a surface 480 wide
            // paints a card 468 wide; the height is asked for at that width.
            const QSize size(480, shown.height(look, 468) + 8);
            // A new surface is built for each grab, so the cache is the only thing that carries
            // over from one to the next. It is destroyed before its host and so removes itself
            // from it.
            const auto grab = [&](bool keep) {
                CardSurface surface(shown, keep);
                surface.setParent(host);
                surface.resize(size);
                return surface.grab().toImage();
            };
            kept.forget();
            const QImage afresh = grab(false);
            EXPECT_EQ(differences(grab(true), afresh), "") << "first paint";
            EXPECT_EQ(differences(grab(true), afresh), "") << "from the kept picture";
        }
    });
}

// A change of what a card shows, its state or its size paints a new picture.
TEST_F(OrderCardPictureTest, AChangedCardIsPaintedAfresh) {
    Stage stage(GalleryCase{false, "en"}, {700, 900});
    auto* host = stage.put(new QWidget);
    const CardLook look = CardLook::of(host);
    const Order base = orderOf(p::order(57), world.clock);
    // Copying an order shares its customer, so a new `Customer` is made; renaming the shared one
    // would change `base` as well and leave nothing to tell apart.
    const auto renamed = [&] {
        Order o = base;
        auto customer = std::make_shared<Customer>(*o.customer);
        customer->name = QStringLiteral("Someone Else");
        o.customer = customer;
        return o;
    }();
    const auto restated = orderOf(p::order(57, QStringLiteral("complete")), world.clock);
    const auto repriced = orderOf(p::order(57, QStringLiteral("on the way"), QStringLiteral("99.00")), world.clock);
    struct Case {
        const char* name;
        const Order* order;
        bool selected;
        int width;
    };
    const Case cases[] = {
        {"another customer", &renamed, false, 420}, {"another status", &restated, false, 420},
        {"another total", &repriced, false, 420},   {"selected", &base, true, 420},
        {"wider", &base, false, 440},
    };
    const auto paint = [&](const Order& o, bool selected, int width, bool keep) {
        const OrderCardPainter::OrderInput input{&o, nullptr, selected};
        // The fixed height keeps both images the same size, so `differences` compares pixels and
        // not the card's height.
        QImage image(width, 260, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter q(&image);
        OrderCardPainter::paint(kept, q, QRect(0, 0, width, OrderCardPainter::height(kept, input, width, look)), input, look,
                                world.clock, keep);
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kept.forget();
        paint(base, false, 420, true);  // keeps the first card's picture
        // The base card's picture is in the cache at this point. If the cache mistook the changed
        // card for it, the kept paint would show the old content and differ from the fresh one.
        // The two arguments may be painted in either order, since only one of them keeps its
        // picture.
        EXPECT_EQ(differences(paint(*c.order, c.selected, c.width, true), paint(*c.order, c.selected, c.width, false)),
                  "");
    }
}

}  // namespace
