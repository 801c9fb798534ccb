/*
 * Checks that drawing order cards through a paint cache puts the same pixels on screen as drawing
 * them afresh with QPainter. The first tests use the cache, its pictures and its frames directly
 * on small images, painting one image the plain way and one the kept way and comparing them whole.
 * The later tests put a list view on a stage, fed by a world that holds its orders and clock, and
 * follow the view's own cache through painting, scrolling, row changes, a language switch, a font
 * change and deletion. In those, a list has to be loaded, rendered and repainted before the
 * cache's counts mean anything.
 */
#include <gtest/gtest.h>

#include <QListView>
#include <QScrollBar>
#include <QPainter>
#include <QPainterPath>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"
#include "features/orders_delivery/view/widgets/list/order_card_painter.h"
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"
#include "core/helpers/work_pool.h"
#include "support/painted_texts.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/painters/card_paint_cache.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// A new QImage holds uninitialised memory, so the fill is what makes two canvases equal before
// anything is drawn on them. The colour is opaque, so text edges blend with a known background.
QImage canvas() {
    QImage image(240, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 248, 240));
    return image;
}

// A kept text, drawn twice (shaped, then from what was kept), paints what QPainter::drawText paints.
TEST(CardPaintCacheTest, AKeptTextPaintsWhatDrawTextPaints) {
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    struct Case {
        const char* name;
        QString text;
        QRect box;
        bool rtl;
        bool right;
    };
    const QString arabic = QStringLiteral("الرياض — العليا");
    const Case cases[] = {
        {"one line at the start", QStringLiteral("Noura Al-Harbi"), QRect(10, 10, 200, 20), false, false},
        {"right-aligned Arabic", arabic, QRect(10, 10, 200, 20), true, true},
        {"a reference run in Arabic", bidi::ltr(QStringLiteral("#ORD-57")) + QStringLiteral(" · ") + arabic, QRect(7, 13, 190, 19), true, true},
        {"two lines", QStringLiteral("Store 4, Riyadh\nMalqa district"), QRect(10, 5, 200, 40), false, false},
        {"two Arabic lines", arabic + u'\n' + arabic, QRect(10, 5, 200, 40), true, true},
        {"wider than its box (clipped)", QStringLiteral("A name far too long for the box it stands in"), QRect(10, 10, 120, 20), false, false},
        {"taller than its box (clipped)", QStringLiteral("Clipped"), QRect(10, 10, 100, 9), true, true},
        {"a trailing space", QStringLiteral("Total "), QRect(10, 10, 100, 20), true, true},
        {"a tab and a return", QStringLiteral("a\tb\rc"), QRect(10, 10, 100, 20), false, false},
    };
    card_paint::CardPaintCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AlignAbsolute stops Qt from swapping left and right under a right-to-left layout, so a
        // case's right names the physical side whatever its rtl says.
        const int flags = Qt::AlignAbsolute | (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        QImage direct = canvas(), kept = canvas();
        {
            QPainter q(&direct);
            q.setLayoutDirection(c.rtl ? Qt::RightToLeft : Qt::LeftToRight);
            q.setFont(font);
            q.setPen(QColor(30, 30, 60));
            q.drawText(c.box, flags, c.text);
        }
        for (int pass = 0; pass < 2; ++pass) {
            // The canvas is made anew for the second pass. Antialiased edges drawn twice over each
            // other would come out darker than the single direct drawing, and the images would
            // differ.
            kept = canvas();
            QPainter q(&kept);
            q.setLayoutDirection(c.rtl ? Qt::RightToLeft : Qt::LeftToRight);
            q.setPen(QColor(30, 30, 60));
            // The font goes to the cache as an argument and is not set on this painter beforehand,
            // unlike the direct drawing above, so a match also shows that the cache applies it.
            cache.drawText(q, c.box, flags, c.text, font);
            q.end();
            EXPECT_EQ(kept, direct) << "pass " << pass;
        }
    }
}

// A cut text ends in its ellipsis at its own end on a line of either direction, cut to one line
// (made, then kept) or on the last of its lines: a Latin name on its right, an Arabic one on its left.
TEST(CardPaintCacheTest, ACutTextEndsInItsEllipsisAtItsOwnEnd) {
    QFont font;
    font.setPixelSize(14);
    const QString latin = QStringLiteral("Noura Abdullah Al-Harbi, Building 12, King Fahd Road, Olaya District, Riyadh");
    const QString arabic = QStringLiteral("نورة عبدالله الحربي، مبنى اثنا عشر، طريق الملك فهد، حي العليا، الرياض");
    card_paint::CardPaintCache cache;
    for (const QString& text : {latin, arabic}) {
        SCOPED_TRACE(text == latin ? "Latin" : "Arabic");
        // The same text, font and width are asked for twice, so the second answer can come from
        // what the first call kept. Both must pass the checks below.
        const QString made = cache.elided(text, font, 150);
        const QString kept = cache.elided(text, font, 150);
        // Cut to two lines, the text carries a line break. Section -1 is what follows the last
        // break, which is the line that holds the ellipsis.
        const QString lastLine = cache.fitted(text, font, 150, 2).section(u'\n', -1);
        EXPECT_EQ(cache.elided(QStringLiteral("Noura"), font, 150), QStringLiteral("Noura"));  // a text that fits stays as it is
        for (const QString& cut : {made, kept, lastLine}) {
            // Asserted rather than expected, because without an ellipsis (U+2026) there is no side
            // to measure in the loop that follows.
            ASSERT_TRUE(cut.contains(QChar(0x2026))) << cut.toStdString();
            // Both layout directions must give the same side: the ellipsis follows the direction
            // of the text, not that of the line it is placed on.
            for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
                EXPECT_EQ(test_support::ellipsisSideOn(cut, direction), text == latin ? Qt::AlignRight : Qt::AlignLeft)
                    << cut.toStdString() << (direction == Qt::RightToLeft ? " right to left" : " left to right");
        }
    }
}

// Texts drawn through the cache between the caller's own font changes, a save and restore and a
// second painter paint in the font each is given, as QPainter::drawText does.
TEST(CardPaintCacheTest, AKeptTextFollowsFontChangesMadeAroundIt) {
    QFont body, title, other;
    body.setPixelSize(13);
    title.setPixelSize(16);
    title.setWeight(QFont::Bold);
    other.setPixelSize(20);
    other.setItalic(true);
    const int flags = Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter;
    const QColor ink(30, 30, 60), red(200, 30, 30);
    // One text of a run. With throughCache false it stands for the caller's own drawing between
    // cached texts, done with plain QPainter calls.
    struct Step {
        QString text;
        const QFont* font;
        QColor color;
        bool throughCache;
    };
    // The first run puts the caller's own font between two cached texts of one font. The second
    // alternates two cached fonts and repeats the same words in another colour, so a kept text
    // must not bring its earlier colour along.
    const QList<QList<Step>> runs = {
        {{QStringLiteral("Body"), &body, ink, true}, {QStringLiteral("Mine"), &other, red, false},
         {QStringLiteral("Body again"), &body, ink, true}},
        {{QStringLiteral("Title"), &title, red, true}, {QStringLiteral("Body"), &body, ink, true},
         {QStringLiteral("Title"), &title, ink, true}, {QStringLiteral("Body"), &body, red, true}},
    };
    card_paint::CardPaintCache cache;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(r);
        QImage direct = canvas(), kept = canvas(), second = canvas(), secondDirect = canvas();
        {
            QPainter q(&direct), s(&secondDirect);
            for (qsizetype i = 0; i < runs[r].size(); ++i) {
                const Step& step = runs[r][i];
                q.setFont(*step.font);
                q.setPen(step.color);
                // Steps start 55 apart in boxes 60 wide: four steps begin at 4, 59, 114 and 169,
                // and the last ends at 229, inside the canvas width of 240.
                q.drawText(QRect(4 + int(i) * 55, 10, 60, 30), flags, step.text);
                // The second painter takes the cached steps alone, so its reference image leaves
                // out the caller's own text too.
                if (!step.throughCache) continue;
                s.setFont(*step.font);
                s.setPen(step.color);
                s.drawText(QRect(4, 10, 200, 30), flags, step.text);
            }
        }
        {
            // Both painters stay open together and share one cache, so the cache meets them in
            // turn within a step.
            QPainter q(&kept), s(&second);
            for (qsizetype i = 0; i < runs[r].size(); ++i) {
                const Step& step = runs[r][i];
                const QRect box(4 + int(i) * 55, 10, 60, 30);
                if (!step.throughCache) {
                    q.save();
                    q.setFont(*step.font);
                    q.setPen(step.color);
                    q.drawText(box, flags, step.text);
                    q.restore();
                    // The restore brings back the font from before the save, then this sets the
                    // caller's font outside it. The painter therefore reaches the next cached text
                    // with a font the cache did not set, and a cache that trusted its own last
                    // font would draw "Body again" in the wrong one.
                    q.setFont(*step.font);
                    continue;
                }
                q.setPen(cache.pen(step.color));
                cache.drawText(q, box, flags, step.text, *step.font);
                s.setPen(cache.pen(step.color));
                // These texts share one box and lie on top of each other, as in the reference. A
                // font carried over from the first painter would show here.
                cache.drawText(s, QRect(4, 10, 200, 30), flags, step.text, *step.font);
            }
        }
        EXPECT_EQ(kept, direct);
        EXPECT_EQ(second, secondDirect) << "a second painter, its texts in turn with the first's";
    }
}

// A picture keeps every pixel that differs from its plain colour, wherever it lies in a row: at
// each place of a row of each width, one pixel off the plain colour is painted back.
TEST(CardPaintCacheTest, APictureKeepsAPixelThatDiffersAnywhereInARow) {
    const QColor plain(252, 250, 246);
    // The widths lie on and to either side of 8 and 32, with one short and one long row besides,
    // so a comparison that goes through a row in blocks is tried at its block ends and in its
    // remainder. Together they make 554 images.
    for (const int width : {7, 8, 9, 31, 32, 33, 40, 394}) {
        for (int x = 0; x < width; ++x) {
            SCOPED_TRACE(QStringLiteral("%1 wide, the pixel at %2").arg(width).arg(x).toStdString());
            QImage image(width, 5, QImage::Format_RGB32);
            image.fill(plain);
            // One step in the blue channel, 246 to 247, is the smallest difference an 8-bit colour
            // can have. It sits in the middle one of the five rows.
            image.setPixelColor(x, 2, QColor(252, 250, 247));
            const card_paint::Picture picture(image, plain);
            QImage painted(width, 5, QImage::Format_RGB32);
            // Black differs from both colours of the image, so a plain pixel that the picture
            // leaves unpainted fails the comparison as well.
            painted.fill(Qt::black);
            QPainter q(&painted);
            picture.draw(q, QPoint(0, 0));
            q.end();
            ASSERT_EQ(painted, image);
            // A single differing pixel must lead to a single part, wherever in the row it lies.
            EXPECT_EQ(picture.parts(), 1);
        }
    }
}

// A kept frame paints what drawing its whole image paints, over a background that is not plain,
// at each pixel ratio; a frame whose inside is not plain is drawn whole.
TEST(CardPaintCacheTest, AKeptFramePaintsWhatItsImagePaints) {
    const QColor surface(252, 250, 246), stripe(30, 140, 90), outline(120, 110, 100);
    struct Case {
        const char* name;
        bool stripeAtEnd;
        qreal pen;
        bool markInside;
    };
    const Case cases[] = {{"stripe at the start", false, 1, false},
                          {"stripe at the end, a thick outline", true, 1.6, false},
                          {"a mark inside", false, 1, true}};
    for (const Case& c : cases) {
        for (const qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + (dpr > 1 ? " at pixel ratio 2" : ""));
            const QSize size(182, 96);
            QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
            // The image has 364 by 192 real pixels at ratio 2. Setting the ratio before the
            // painter opens lets the drawing below keep to the logical size of 182 by 96.
            image.setDevicePixelRatio(dpr);
            // The corners outside the rounded outline have to stay transparent, so that the
            // background shows through them when the frame is drawn.
            image.fill(Qt::transparent);
            {
                QPainter q(&image);
                q.setRenderHint(QPainter::Antialiasing);
                QPainterPath path;
                path.addRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 12, 12);
                q.setPen(Qt::NoPen);
                q.setBrush(surface);
                q.drawPath(path);
                // At the end the stripe covers x 177 to 180, at the start 1 to 4. Both run along
                // the outline's edge, and the outline is drawn over them afterwards.
                q.fillRect(QRect(c.stripeAtEnd ? size.width() - 5 : 1, 11, 4, size.height() - 22), stripe);
                q.setBrush(Qt::NoBrush);
                // The outline is translucent (alpha 90), so its pixels mix with whatever lies
                // below. A frame that blended an edge pixel twice, or left one out, would differ
                // from the whole image.
                q.setPen(QPen(QColor(outline.red(), outline.green(), outline.blue(), 90), c.pen));
                q.drawPath(path);
                // The mark lies well inside the card, away from the stripe and the outline, so the
                // inside is no longer one colour and a frame that filled it with the surface
                // colour would lose the mark.
                if (c.markInside) q.fillRect(QRect(60, 40, 6, 6), stripe);
            }
            // The corner curves end 13.5 from the image's edge (1.5 of margin and a radius of 12),
            // just within the 14 given here.
            const card_paint::Frame frame(image, surface, 14);
            // Runs a drawing over a fresh background and returns the result, so both sides of the
            // comparison start from the same pixels and painter settings. The two background
            // colours meet at x 100 and y 55, and the card drawn at (7, 5) lies across both of
            // these edges.
            const auto over = [&](const auto& draw) {
                QImage target(QSize(200, 110) * dpr, QImage::Format_ARGB32_Premultiplied);
                target.setDevicePixelRatio(dpr);
                QPainter q(&target);
                q.fillRect(QRect(0, 0, 200, 110), QColor(40, 60, 200));
                q.fillRect(QRect(0, 0, 100, 55), QColor(240, 220, 10));
                q.setRenderHint(QPainter::Antialiasing);
                draw(q);
                // The painter is ended before the image it paints on is returned, since a paint
                // device must not go away under an active painter.
                q.end();
                return target;
            };
            EXPECT_EQ(over([&](QPainter& q) { frame.draw(q, QPoint(7, 5)); }),
                      over([&](QPainter& q) { q.drawImage(QPoint(7, 5), image); }));
        }
    }
}

// Paints one card after another straight into an image with the view's own cache, until more
// distinct texts have passed through than it may keep. It then checks that a language switch and a
// font change each leave all four stores empty.
TEST(CardPaintCacheTest, TheStoresStayBoundedAndALanguageOrFontChangeEmptiesThem) {
    DeliveryWorld world;
    Stage stage(GalleryCase{false, "en"}, {700, 900});
    OrdersListView::Options options;
    options.clock = &world.clock;
    auto* view = stage.put(new OrdersListView(*world.bloc, options));
    const CardLook look = CardLook::of(view);
    card_paint::CardPaintCache& cache = view->paintCache();
    QImage image(420, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // More distinct names and sizes than any store keeps.
    Order order = orderOf(p::order(1), world.clock);
    for (int i = 0; i < card_paint::kMaxShapedTexts + 500; ++i) {
        // The customer is held by shared pointer, so each round makes a new one instead of editing
        // the one already painted.
        auto customer = std::make_shared<Customer>(*order.customer);
        customer->name = QStringLiteral("Customer %1").arg(i);
        order.customer = customer;
        order.referenceNumber = QStringLiteral("ORD-%1").arg(i);
        const OrderCardPainter::OrderInput input{&order, nullptr, false};
        // Widths go from 300 to 419 and start over, which stays inside the image width of 420
        // while varying the sizes that are measured and painted.
        const int width = 300 + i % 120;
        OrderCardPainter::paint(cache, painter, QRect(0, 0, width, OrderCardPainter::height(cache, input, width, look)), input, look,
                                world.clock);
        // The limits are checked after every card, not just at the end, so a store that overshoots
        // and is trimmed later fails too.
        const card_paint::Kept kept = cache.kept();
        ASSERT_LE(kept.shapedTexts, card_paint::kMaxShapedTexts);
        ASSERT_LE(kept.measures, card_paint::kMaxMeasures);
        ASSERT_LE(kept.imageBytes, card_paint::kMaxImageBytes);
        ASSERT_LE(kept.pictureBytes, card_paint::kMaxPictureBytes);
    }
    painter.end();
    const auto emptied = [&cache] {
        const card_paint::Kept kept = cache.kept();
        return kept.shapedTexts == 0 && kept.measures == 0 && kept.imageBytes == 0 && kept.pictureBytes == 0;
    };
    // These two guard the checks that follow: stores that were empty all along would pass as
    // emptied.
    EXPECT_GT(cache.kept().shapedTexts, 0);
    EXPECT_GT(cache.kept().pictureBytes, 0);
    ASSERT_TRUE(stage.themed.switchLanguage("ar"));
    // Lets events posted by the switch reach the view before the cache is looked at.
    QApplication::processEvents();
    EXPECT_TRUE(emptied()) << "a language switch";

    // The switch has emptied the stores, so a card is painted again to give the font change
    // something to drop.
    QPainter again(&image);
    OrderCardPainter::OrderInput input{&order, nullptr, false};
    OrderCardPainter::paint(cache, again, QRect(0, 0, 420, OrderCardPainter::height(cache, input, 420, look)), input, look, world.clock);
    again.end();
    ASSERT_FALSE(emptied());
    QFont font = view->list()->font();
    // pixelSize() is -1 for a font set in points, and adding to that would give a useless size, so
    // such a font gets 19. A font of 13 pixels becomes 16. Either way the font really changes.
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 3 : 19);
    view->list()->setFont(font);
    QApplication::processEvents();
    EXPECT_TRUE(emptied()) << "a font change";
}

}  // namespace

namespace {

// A list view shown in the language with 30 orders loaded, nothing kept.
struct LoadedList {
    explicit LoadedList(const char* language) : stage(GalleryCase{false, language}, {700, 900}) {
        QJsonArray orders;
        for (int i = 1; i <= 30; ++i) orders.append(p::order(i));
        world.tenant.setActiveOrders(p::activeOrders(orders));
        OrdersListView::Options options;
        options.clock = &world.clock;
        view = stage.put(new OrdersListView(*world.bloc, options));
        // Forgetting comes before the orders are loaded and rendered, so what the tests count
        // later stems from the cards of this list.
        view->paintCache().forget();
        world.load();
        view->render(world.state());
    }
    // The view works with the world's bloc and clock. Members are destroyed in reverse order, so
    // the world has to stand before the stage to outlive it.
    DeliveryWorld world;
    Stage stage;
    OrdersListView* view = nullptr;
};

// The list's first paint hands the pictures of its cards to workers; the cards painted then, and
// those scrolled to, take them (their keys are the keys their paints ask for), in English and
// Arabic.
TEST(CardPaintCacheTest, TheListsCardsTakeThePicturesPaintedAheadForThem) {
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        LoadedList loaded(language);
        ASSERT_EQ(loaded.view->shown(), OrdersListView::Shown::list);
        QListView* list = loaded.view->list();
        // repaint() paints at once, where update() would wait for the event loop, so the counts
        // can be read on the next lines.
        list->viewport()->repaint();
        EXPECT_GT(loaded.view->paintCache().picturesAhead(), 0) << "the cards below the first screen, painted ahead";
        EXPECT_GT(loaded.view->paintCache().kept().pictureBytes, 0) << "the cards shown took theirs";
        loaded.view->paintCache().finishAhead();
        // Steps of half a viewport let no card slip by unpainted. The bound lies a viewport past
        // the maximum because a step may miss it: with a height of 800 and a maximum of 2100, y
        // reaches 2000 and then 2400, which the scroll bar clamps to 2100.
        for (int y = 0; y <= list->verticalScrollBar()->maximum() + list->viewport()->height(); y += list->viewport()->height() / 2) {
            list->verticalScrollBar()->setValue(y);
            list->viewport()->repaint();
        }
        // A picture painted under a key that no card asks for would stay in this count.
        EXPECT_EQ(loaded.view->paintCache().picturesAhead(), 0) << "every card scrolled to took its picture";
    }
}

// A row changed in its place (another customer, another status) shows its change: what the
// delegate kept of the row's content goes with the row.
TEST(CardPaintCacheTest, ARowChangedInItsPlaceShowsItsChange) {
    LoadedList loaded("en");
    QListView* list = loaded.view->list();
    list->viewport()->repaint();
    const QImage before = list->viewport()->grab().toImage();
    QList<DeliveryListEntry> entries = loaded.view->model()->entries();
    Order& first = *entries[0].order;
    // Copies of an order share its customer, so the name is changed on a new customer. Editing the
    // old one would change the orders that still point to it.
    auto customer = std::make_shared<Customer>(*first.customer);
    customer->name = QStringLiteral("Someone Else");
    first.customer = customer;
    *entries[1].order = orderOf(p::order(entries[1].order->id, QStringLiteral("complete")), loaded.world.clock);
    // The rows keep their places and their number, so this exercises a change within rows rather
    // than a new list.
    loaded.view->model()->setEntries(entries);
    list->viewport()->repaint();
    const QImage changed = list->viewport()->grab().toImage();
    // With everything forgotten, the next paint builds the cards from the model alone and serves
    // as the reference for the image taken before.
    loaded.view->paintCache().forget();
    list->viewport()->repaint();
    // Needed beside the next check, which would also pass if neither paint showed the change.
    EXPECT_NE(changed, before);
    EXPECT_EQ(changed, list->viewport()->grab().toImage()) << "as painted afresh";
}

// A list opened again in its window renders its icons and probes its fonts with the window's kit
// caches: what the list before it made is there already, and its cards paint as before.
TEST(CardPaintCacheTest, AListOpenedAgainUsesTheIconsAndProbesItsWindowKeeps) {
    LoadedList loaded("en");
    QListView* list = loaded.view->list();
    list->viewport()->repaint();
    loaded.view->paintCache().finishAhead();
    const QImage first = list->viewport()->grab().toImage();
    KitCaches* kit = KitCaches::maybeOf(list);
    // The kit caches may be missing, and the lines below dereference the pointer, so the test
    // stops here if they are.
    ASSERT_NE(kit, nullptr);
    // The addresses are compared, not the contents: the list must use the window's own icon store
    // and not a copy of it.
    EXPECT_EQ(&loaded.view->paintCache().icons(), &kit->icons());
    const auto probed = kit->imageTextMatches()->size();
    EXPECT_GT(probed, 0) << "the first list's fonts, probed into the window's caches";

    OrdersListView::Options options;
    options.clock = &loaded.world.clock;
    // The second list goes onto the same stage and renders the state the world already holds, so
    // nothing is loaded again.
    OrdersListView* again = loaded.stage.put(new OrdersListView(*loaded.world.bloc, options));
    again->render(loaded.world.state());
    again->list()->viewport()->repaint();
    again->paintCache().finishAhead();
    EXPECT_EQ(&again->paintCache().icons(), &kit->icons());
    EXPECT_EQ(kit->imageTextMatches()->size(), probed) << "the same fonts are not probed again";
    EXPECT_EQ(again->list()->viewport()->grab().toImage(), first);
}

// No worker paints for a list that has gone: its workers end with it.
TEST(CardPaintCacheTest, AListThatGoesStopsThePicturesAheadForIt) {
    LoadedList loaded("en");
    loaded.view->list()->viewport()->repaint();
    // Without pictures still counted as ahead, deleting the view would prove nothing about its
    // workers.
    ASSERT_GT(loaded.view->paintCache().picturesAhead(), 0);
    delete loaded.view;
    // The wait gives up after 5000 milliseconds and returns false, so a worker that goes on
    // painting fails the test instead of hanging it.
    EXPECT_TRUE(work_pool::pool().waitForDone(5000));
}

}  // namespace
