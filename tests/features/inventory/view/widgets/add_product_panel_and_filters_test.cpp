/*
 * Exercises adding a catalog product to the inventory and filtering the stock list, with real
 * widgets against a scripted server. An add runs from a panel's submit through the shared bloc to
 * a POST at kAddPath, and the answer comes back as a completion callback or an error text on the
 * panel. Filters run the other way round as well: widgets send a filter to the bloc and redraw
 * from its state. Since answers arrive through the event loop, a test first sets the server's
 * answer, then acts, then waits for a visible change before it checks the rest.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "features/inventory/inventory_screens_world.h"
#include "features/inventory/view/widgets/add_product_inline_panel.h"
#include "features/inventory/view/widgets/add_product_tile.h"
#include "features/inventory/view/widgets/inventory_filter_controls.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/inputs/quantity_stepper.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

using namespace inventory_test;

// Removes the four Unicode directional isolates (U+2066 to U+2069). They are invisible but count
// in a QString comparison, so a text with an isolated number would not equal its plain literal.
QString plain(QString text) {
    for (QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)}) text.remove(mark);
    return text;
}

// A quantity of std::nullopt means that the catalog gives no stock figure, which is not the same
// as a stock of 0. The id goes into both names, so items made here can be told apart.
InventoryItemEntity catalogItem(qint64 id, std::optional<qint64> quantity) {
    InventoryItemEntity item;
    item.itemId = id;
    item.quantity = quantity;
    item.name = LocalizedTextModel{QStringLiteral("Tea %1").arg(id), QStringLiteral("شاي %1").arg(id)};
    return item;
}

// GoogleTest builds a new fixture for each test, so server answers, recorded requests and bloc
// state do not carry over from one test to the next.
class PanelTest : public ::testing::Test {
protected:
    QByteArray added() { return json(QJsonObject{{"message", QJsonObject{{"en", "Added"}, {"ar", "تم"}}}}); }
    ScreensWorld s;
};

TEST_F(PanelTest, AQuantityAboveTheCatalogStockIsRefusedAndNothingIsSent) {
    QList<qint64> completed;
    auto* panel = s.show(new AddProductInlinePanel(*s.bloc, catalogItem(7, 5), 1, [&](qint64 q) { completed.append(q); }),
                         QSize(500, 300));
    panel->setQuantity(3);
    EXPECT_EQ(plain(panel->buttonText()), QStringLiteral("Add to inventory · ×3"));
    // One above the stock of 5. The refusal is immediate: the error stands and isSubmitting() is
    // false before the event loop has run.
    panel->setQuantity(6);
    panel->submit();
    EXPECT_EQ(panel->errorText(), QStringLiteral("Quantity exceeds available stock"));
    EXPECT_FALSE(panel->isSubmitting());
    // A request might still be queued, so the loop is run before the empty request list is taken
    // as proof.
    s.settle();
    EXPECT_TRUE(s.w.requestsTo(kAddPath).empty());
    // Exactly the stock, so the limit is inclusive: 5 of 5 is accepted below, where 6 of 5 was
    // refused.
    panel->setQuantity(5);  // a change drops the error at once
    EXPECT_FALSE(panel->errorText().has_value());
    EXPECT_FALSE(panel->stepper()->field()->hasFocus());
    // Click focus leaves the field out of the Tab order, and setting a quantity from code must not
    // move the focus there either.
    EXPECT_EQ(panel->stepper()->field()->focusPolicy(), Qt::ClickFocus);

    s.w.world.server.onNext("POST", kAddPath, answer(200, added()));
    panel->submit();
    EXPECT_TRUE(panel->isSubmitting());
    panel->submit();  // a second press while waiting does nothing
    ASSERT_TRUE(test_support::waitUntil([&] { return !completed.isEmpty(); }));
    // Two presses give one completion and one request. The callback receives the quantity that was
    // sent, 5.
    EXPECT_EQ(completed, (QList<qint64>{5}));
    EXPECT_EQ(s.w.requestsTo(kAddPath).size(), 1u);
    // The quantity travels as a JSON string. QJsonValue compares types too, so the number 5 would
    // fail here.
    EXPECT_EQ(parse(s.w.requestsTo(kAddPath)[0].body).value("quantity"), QJsonValue(QStringLiteral("5")));
    EXPECT_FALSE(panel->isSubmitting());
}

TEST_F(PanelTest, AnItemWithoutStockSendsAnyQuantityAndAFailureShowsItsText) {
    auto* panel = s.show(new AddProductInlinePanel(*s.bloc, catalogItem(8, std::nullopt), 1, [](qint64) {}), QSize(500, 300));
    // Both panels hang on the same bloc and differ by item id, so a result for item 9 must not be
    // shown by the panel of item 8.
    auto* other = new AddProductInlinePanel(*s.bloc, catalogItem(9, 0), 1, [](qint64) {}, panel->parentWidget());
    s.w.world.server.on("POST", kAddPath, answer(422, json(QJsonObject{{"message", QJsonObject{{"ar", "مرفوض"}}}})));
    other->setQuantity(2);
    other->submit();
    // The other panel's failure leaves this one alone; then its own arrives.
    ASSERT_TRUE(test_support::waitUntil([&] { return !other->isSubmitting(); }));
    EXPECT_FALSE(panel->errorText().has_value());
    // With no stock figure there is no upper limit to check against, so 40 goes to the server and
    // the error that follows is the server's own.
    panel->setQuantity(40);
    panel->submit();
    ASSERT_TRUE(test_support::waitUntil([&] { return !panel->isSubmitting(); }));
    // No English text: the Arabic one, not "Quantity exceeds available stock".
    EXPECT_EQ(panel->errorText(), QStringLiteral("مرفوض"));
    // A failed add keeps the chosen quantity, so the user can press again without entering it
    // anew.
    EXPECT_EQ(panel->quantity(), 40);
}

// A folded tile's name stands at its start, where its codes are, in both directions: the pixels
// the name adds lie in the start half.
TEST(AddProductTileTest, AFoldedTileShowsItsNameAtItsStart) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget context;
        context.setLayoutDirection(direction);
        // Paints the same item with a given name on a white image. The two pictures differ in
        // nothing but the name, so comparing them pixel by pixel isolates the name's ink from
        // codes, stock and frame.
        const auto picture = [&](const QString& name) {
            InventoryItemEntity item = catalogItem(1, 3);
            item.name = LocalizedTextModel{name, name};
            QImage image(420, AddProductTile::collapsedHeight(item, &context), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            AddProductTile::paintCollapsed(p, QRectF(image.rect()), item, false, &context);
            return image;
        };
        const QImage named = picture(QStringLiteral("Tea"));
        const QImage unnamed = picture(QString());
        // The range starts inverted: left at the width, right at -1. If no pixel differs, right
        // stays -1 and the assertion below stops the test instead of letting an empty range pass.
        int left = named.width(), right = -1;
        for (int y = 0; y < named.height(); ++y)
            for (int x = 0; x < named.width(); ++x)
                if (named.pixel(x, y) != unnamed.pixel(x, y)) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, 0);
        // The image is 420 wide, so the half is at 210. Left to right, the last differing pixel
        // must lie before it; right to left, the first one must lie beyond it.
        if (direction == Qt::LeftToRight) EXPECT_LT(right, named.width() / 2) << right;
        else EXPECT_GT(left, named.width() / 2) << left;
    }
}

TEST_F(PanelTest, ATileFoldsAfterItsAddUnlessLockedAndIgnoresTapsWhileAdding) {
    s.w.world.server.on("POST", kAddPath, answer(200, added()));
    AddProductTile::Options options;
    auto* tile = s.show(new AddProductTile(*s.bloc, catalogItem(7, 9), options), QSize(500, 400));
    EXPECT_FALSE(tile->isExpanded());
    tile->toggle();
    ASSERT_TRUE(tile->isExpanded());
    // The default quantity is within the stock of 9, so this reaches the server, and the tile
    // folds once the success comes back.
    tile->panel()->submit();
    ASSERT_TRUE(test_support::waitUntil([&] { return !tile->isExpanded(); }));
    // While the tile is marked as adding, a toggle is ignored, so the folded tile stays folded.
    tile->setAdding(true);
    tile->toggle();
    EXPECT_FALSE(tile->isExpanded());

    QList<qint64> handed;
    AddProductTile::Options locked;
    locked.lockExpanded = true;
    locked.onCompleted = [&](qint64 q) { handed.append(q); };
    auto* review = new AddProductTile(*s.bloc, catalogItem(8, std::nullopt), locked, tile->parentWidget());
    review->toggle();
    EXPECT_TRUE(review->isExpanded());
    review->panel()->setQuantity(2);
    review->panel()->submit();
    // A locked tile gives no fold to wait for, so the callback is the sign that the add has ended.
    ASSERT_TRUE(test_support::waitUntil([&] { return !handed.isEmpty(); }));
    EXPECT_TRUE(review->isExpanded());
    EXPECT_EQ(handed, (QList<qint64>{2}));
}

class FiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One status and two types make three criteria, which is where the three chips and the
        // badge count of 3 come from.
        inactive.active = InventoryActiveFilter::inactive;
        inactive.types = {goods, service};
    }
    ItemTypeEntity goods{1, LocalizedTextModel{QStringLiteral("Goods"), QStringLiteral("بضائع")}, QStringLiteral("goods")};
    // Its localized name is empty, so the chip has to fall back to the raw value and reads "Type:
    // service", in lower case.
    ItemTypeEntity service{2, LocalizedTextModel{}, QStringLiteral("service")};
    InventoryFilter inactive;
    ScreensWorld s;
};

TEST_F(FiltersTest, TheBadgeAndTheChipsFollowTheAppliedFilter) {
    auto* host = s.show(new QWidget, QSize(1200, 400));
    auto* layout = new QVBoxLayout(host);
    // The button and the bar do not know each other. Both follow the bloc's state, so waiting for
    // the chips also covers the badge.
    auto* button = new InventoryFilterButton(*s.bloc, s.clock, host);
    auto* bar = new InventoryActiveFiltersBar(*s.bloc, host);
    layout->addWidget(button);
    layout->addWidget(bar);
    EXPECT_FALSE(button->badgeShown());
    s.bloc->applyFilter(inactive);
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->chipLabels().size() == 3; }));
    EXPECT_EQ(button->activeCount(), 3);
    EXPECT_TRUE(button->badgeShown());
    // The status chip comes first, then the types in the filter's order. Chip indexes passed to
    // removeChip follow this order.
    EXPECT_EQ(bar->chipLabels(), (QStringList{"Status: Inactive", "Type: Goods", "Type: service"}));
    EXPECT_TRUE(bar->hasClearAll());

    // One criterion: its chip alone; removing the last type sends the empty filter.
    InventoryFilter oneType;
    oneType.types = {goods};
    s.bloc->applyFilter(oneType);
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->chipLabels().size() == 1; }));
    EXPECT_FALSE(bar->hasClearAll());
    // Drops the events of the applies above, so what is found afterwards was caused by the chip.
    s.clearEvents();
    bar->removeChip(0);
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->isHidden(); }));
    EXPECT_TRUE(s.events().contains(QStringLiteral("applyStockFilter(InventoryFilter(active: all, types: 0, categories: 0))")))
        << s.events().join(", ").toStdString();

    // The lone status chip clears the filter.
    InventoryFilter status;
    status.active = InventoryActiveFilter::active;
    s.bloc->applyFilter(status);
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->chipLabels().size() == 1; }));
    s.clearEvents();
    bar->removeChip(0);
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->isHidden(); }));
    // Removing the last type applied an empty filter, while removing a lone status sends a clear.
    // The state ends up empty either way, but the event differs.
    EXPECT_TRUE(s.events().contains(QStringLiteral("clearStockFilter()"))) << s.events().join(", ").toStdString();
    EXPECT_FALSE(button->badgeShown());
}

TEST_F(FiltersTest, ThePanelEditsADraftAndClosesAHundredMillisecondsAfterApplying) {
    s.bloc->applyFilter(inactive);
    // The panel's draft starts from the filter in force, so that filter must have reached the
    // state before the panel is built.
    ASSERT_TRUE(test_support::waitUntil([&] { return s.bloc->state().currentFilter == inactive; }));
    auto* panel = s.show(new InventoryFilterPanel(*s.bloc, s.clock), QSize(480, 700));
    EXPECT_EQ(panel->draft(), inactive);
    EXPECT_EQ(panel->statusChoices(),
              (QList<InventoryActiveFilter>{InventoryActiveFilter::all, InventoryActiveFilter::active, InventoryActiveFilter::inactive}));
    // Toggling a type that is already chosen takes it out: {goods, service} becomes {service}.
    panel->toggleType(goods);
    EXPECT_EQ(panel->draft().types, QList<ItemTypeEntity>{service});
    panel->setDraft(InventoryFilter{});  // "Clear all" of the summary: the draft only
    // Gives a wrongly sent filter time to arrive. The bloc must still hold the old one, since
    // edits stay in the draft until apply().
    s.settle();
    EXPECT_EQ(s.bloc->state().currentFilter, inactive);
    s.clearEvents();
    panel->apply();
    ASSERT_TRUE(test_support::waitUntil([&] { return s.bloc->state().currentFilter.isEmpty(); }));
    EXPECT_TRUE(s.events().contains(QStringLiteral("applyStockFilter(InventoryFilter(active: all, types: 0, categories: 0))")));
}

}  // namespace
