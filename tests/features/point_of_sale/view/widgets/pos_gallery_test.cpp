/*
 * Renders the order and catalog panes, a product note page and the note modal for each theme and
 * language case, saves pictures and lets the gallery checker look for problems. Order events first
 * fill two separate order blocs, and the catalog is loaded until its categories and items are in.
 * One page then lays the panes out side by side over these blocs, so a single picture covers
 * several states. The events, the clock and the event loop must settle before a grab, otherwise
 * the picture would show an unfinished state.
 */
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "features/point_of_sale/view/order_pane.h"
#include "features/point_of_sale/view/widgets/product_note_modal.h"
#include "features/point_of_sale/view/widgets/pos_widgets_fixture.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "support/children_of_type.h"
#include "support/gallery_check.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/text_controller.h"

using test_support::waitUntil;

namespace {

// Dereferences the parse result without a check, so the text must be a valid amount.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The fixed size keeps the grid from stretching or shrinking a pane, so each is drawn at a known
// size in every case.
QWidget* framed(QWidget* child, QSize size) {
    child->setFixedSize(size);
    return child;
}

class PosGalleryTest : public ::testing::TestWithParam<GalleryCase>, protected PosWidgetsFixture {};

TEST_P(PosGalleryTest, OrderAndCatalogPanes) {
    const GalleryCase c = GetParam();
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    storeSamples();

    // A tab with a discount, a note and an approved card payment.
    auto send = [this](PosOrdersBloc& bloc, std::initializer_list<PosOrdersEvent> events) {
        // Queues all events in order and settles once at the end, so the state is ready to read
        // when the call returns.
        for (const auto& e : events) bloc.add(e);
        settle();
    };
    const auto items = sampleItems();
    // The order matters: the tender is added under the id "card" before the status update names
    // that id, and the collection is paused before the last item is added to the order.
    send(orders, {PosOrdersCreateNewOrder{}, PosOrdersAddItem{items[0], 2}, PosOrdersAddItem{items[1], 1},
                  PosOrdersApplyLineDiscount{2, m("10")}, PosOrdersUpdateQuantity{1, 2, QStringLiteral("Less sugar")},
                  PosOrdersAddTender{QStringLiteral("Card"), m("40"), QStringLiteral("card")}, PosOrdersBeginCollection{},
                  PosOrdersUpdateTenderStatus{QStringLiteral("card"), TenderStatus::approved, {}, {}, {}, {}},
                  PosOrdersPauseCollection{}, PosOrdersAddItem{items[2], 1}});
    // A bloc of its own lets a third order pane show another order and view at the same time as
    // the two panes that share the first bloc.
    PosOrdersBloc scanning;
    send(scanning, {PosOrdersCreateNewOrder{}, PosOrdersAddItem{items[3], 1}, PosOrdersAddItem{items[4], 3},
                    PosOrdersChangeView{}});

    catalog.add(PosCatalogStarted{});
    catalog.add(PosCatalogCategorySelected{1});
    // Waits for both parts of the load: the four items of the chosen category and a category that
    // has its two subcategories.
    ASSERT_TRUE(waitUntil([&] {
        const auto& s = catalog.state();
        return s.itemCount() == 4 && std::ranges::any_of(s.categories, [](const auto& k) { return k.subcategories.size() == 2; });
    })) << catalog.state().describe().toStdString();
    PosCatalogBloc emptyCatalog(useCase);
    // Two panes share the same empty catalog and differ only in their clock. Only the settled
    // clock is moved on, so one pane keeps its loading placeholders while the other goes on to the
    // empty view.
    ManualClock loadingClock, settledClock;
    TextController searchA, searchB, searchC, searchD;

    QWidget& window = themed.window();
    window.resize(2140, 1260);
    window.show();
    settle();
    auto* page = new QWidget(&themed.scope());
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);

    auto* wide = new CatalogPane(catalog, orders, &searchA, {false, {}, {}, &settledClock}, page);
    grid->addWidget(framed(wide, {990, 560}), 0, 0, 1, 2);
    grid->addWidget(framed(new OrderPane(orders, false, page), {380, 860}), 0, 2, 2, 1);
    grid->addWidget(framed(new OrderPane(orders, true, page), {380, 860}), 0, 3, 2, 1);
    grid->addWidget(framed(new OrderPane(scanning, false, page), {380, 560}), 0, 4);
    auto* narrow = new CatalogPane(catalog, orders, &searchB, {true, [] {}, {}, &settledClock}, page);
    grid->addWidget(framed(narrow, {380, 620}), 1, 0);
    auto* placeholders = new CatalogPane(emptyCatalog, orders, &searchC, {false, {}, {}, &loadingClock}, page);
    auto* empty = new CatalogPane(emptyCatalog, orders, &searchD, {false, {}, {}, &settledClock}, page);
    auto* column = new QVBoxLayout;
    column->addWidget(framed(placeholders, {590, 260}));
    column->addWidget(framed(empty, {590, 340}));
    grid->addLayout(column, 1, 1);
    auto* notes = new QVBoxLayout;
    notes->addWidget(framed(new PosProductNotePage(2, items[0], QStringLiteral("Less sugar"),
                                                   [](int, QString) -> QCoro::Task<> { co_return; }, false, page),
                            {380, 520}));
    grid->addLayout(notes, 1, 4);
    themed.scope().setChild(page);
    // Advanced after the panes are built, so that the three seconds pass for panes that already
    // exist. The loading clock stays where it is.
    settledClock.advance(std::chrono::seconds(3));
    settle();
    ASSERT_TRUE(placeholders->loadingShown());
    ASSERT_TRUE(empty->emptyViewShown());

    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("pos_panes"))));
    const QStringList problems = test_support::galleryProblems(window, c.picture(kServerTexts, kTenderNames));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    // The note modal opens over the window in the screen's language.
    PosProductNoteModal::show(wide, 1, items[0], QString(), [](int, QString) -> QCoro::Task<> { co_return; });
    settle();
    PosProductNotePage* opened = nullptr;
    // The page in the grid also lies under this window, but it was built with quantity 2, so
    // quantity 1 singles out the one the modal opened.
    for (auto* candidate : test_support::childrenOf<PosProductNotePage>(&window)) {
        if (candidate->quantity() == 1) opened = candidate;
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->locale().language(), wide->locale().language());
    ctx::safePop(opened);
    settle();

    // The note modal's small layout, in a narrow window of its own.
    QWidget small(&themed.scope());
    // The window flag makes it a top-level window in spite of its parent. As a later local than
    // the themed window it is destroyed first and leaves its parent's child list, so it is not
    // deleted twice.
    small.setWindowFlag(Qt::Window);
    small.setLocale(wide->locale());  // as the modal sheet does
    small.resize(420, 760);
    auto* smallLayout = new QVBoxLayout(&small);
    auto* compact = new PosProductNotePage(0, items[2], QString(), [](int, QString) -> QCoro::Task<> { co_return; }, true, &small);
    smallLayout->addWidget(compact);
    small.show();
    settle();
    ASSERT_TRUE(small.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("pos_note_small"))));
    const QStringList smallProblems = test_support::galleryProblems(small, c.picture(kServerTexts, kTenderNames));
    EXPECT_TRUE(smallProblems.isEmpty()) << smallProblems.join(QLatin1Char('\n')).toStdString();
}

// The suffix joins theme and language, such as "dark_" followed by the language. The names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, PosGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
