/*
 * Mounts the split, driver and code overlays in a themed window, checks what they paint and saves
 * a picture of each stage. The parameterized test passes a factory, a size and optional steps to
 * shoot(), which builds the content under a fresh page, shows it, runs the steps, checks, saves
 * and takes the page down again. One window serves all shots of a case, so a page has to be
 * detached before the next one is mounted. A separate test reads the painted driver cards
 * themselves to see on which side a cut name ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"
#include "features/orders_management/view/widgets/overlays/otp_completion_modal.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"

using namespace orders_view_fixtures;

namespace {

// Sets the list alone and leaves the section's other fields at their defaults, so the list decides
// the stage the drawer shows.
DriversSection driversOf(DriverList list) {
    DriversSection section;
    section.list = std::move(list);
    return section;
}

// Seven drivers with ids 1 to 7 and second ids 101 to 107. The third has nullopt where the others
// have a number such as 05500001, so the grid is also painted with that value absent.
QList<DriverEntity> someDrivers() {
    QList<DriverEntity> drivers;
    for (int i = 1; i <= 7; ++i)
        drivers.append(DriverEntity{i, 100 + i, QStringLiteral("Driver %1").arg(i),
                                    i == 3 ? std::nullopt : std::optional<QString>(QStringLiteral("0550000%1").arg(i)), {}, {}, {}});
    return drivers;
}

class OrderOverlaysGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // The content is built under the page, as the launchers build it under their opener.
    void shoot(ThemedWindow& themed, const std::function<QWidget*(QWidget*)>& make, int width, int height, const GalleryCase& c,
               const QString& stem, const std::function<void()>& prepare = {}) {
        // The page starts without a parent and is deleted by this method at the end.
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(16, 16, 16, 16);
        // The page goes into the scope before make runs, so the content is constructed with the
        // themed scope already above it.
        themed.scope().setChild(page);
        layout->addWidget(make(page));
        QWidget& window = themed.window();
        window.resize(width, height);
        window.show();
        QApplication::processEvents();
        // The steps run on a window that is already shown and has handled its first events. The
        // two rounds that follow let the changes settle, including events posted while the first
        // round was being handled.
        if (prepare) prepare();
        QApplication::processEvents();
        QApplication::processEvents();
        // Texts that come from the orders, locations and failures of these tests, handed to the
        // check as data apart from the overlays' own wording.
        const QStringList data{QStringLiteral("Item 1"), QStringLiteral("Item 2"), QStringLiteral("Item 3"), QStringLiteral("Drinks"),
                               QStringLiteral("Dairy"), QStringLiteral("Bakery"), QStringLiteral("Riyadh Store"),
                               QStringLiteral("Olaya Pickup"), QStringLiteral("Closed store")};
        const QStringList problems = test_support::galleryProblems(window, c.picture(data));
        // EXPECT rather than ASSERT lets a shot with problems still save its picture and reach the
        // cleanup below.
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), stem);
        EXPECT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
        // Detaching comes before the delete, so the scope is not left holding a dead page when the
        // next shot calls setChild.
        themed.scope().setChild(nullptr);
        delete page;
    }
};

TEST_P(OrderOverlaysGalleryTest, CodeSplitAndDriverFlows) {
    const GalleryCase c = GetParam();
    // Both guards live until the test ends: no picture catches an animation midway, and the
    // platform's colour preference stays light, leaving dark or light to the case.
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    // The overlays receive this clock's address, so it must outlive them; it does, because shoot
    // deletes each page before it returns.
    ManualClock clock;

    shoot(themed, [&](QWidget* page) { return new OtpCompletionModal(nullptr, mainOrder(42, QStringLiteral("ready for pickup")), &clock, page); },
          800, 520, c, QStringLiteral("order_otp_modal"));

    // The width also picks the drawer's form further down: 1400 gives false for width < 1000 and
    // 800 gives true.
    for (const int width : {1400, 800}) {
        const QString suffix = QString::number(width);
        // Each stage gets a new order and a new modal, so no selection or draft carries over from
        // the stage before.
        const auto split = [&](const QString& stage, const std::function<void(CreateSubOrdersModal&)>& steps) {
            auto order = mainOrder(50, QStringLiteral("placed"));
            mainOf(order).shippingMethod = QStringLiteral("On Site Delivery");
            // Pickup 7 and responsible 5 are different locations; the steps below choose 5 as the
            // responsible one.
            mainOf(order).pickupLocation.id = 7;
            mainOf(order).responsibleLocation.id = 5;
            for (OrderItemEntity& line : order->items) line.rowTotalInclTax = QStringLiteral("57.50");
            OrderActionDeps deps;
            deps.clock = &clock;
            // Still null when the steps' closure is made, since the factory fills it inside shoot.
            // That closure therefore captures it by reference; a copy would stay null.
            CreateSubOrdersModal* modal = nullptr;
            shoot(themed, [&](QWidget* page) { return modal = new CreateSubOrdersModal(order, deps, page); }, width, 1100, c,
                  QStringLiteral("order_split_%1_%2").arg(stage, suffix), [&modal, steps] {
                      // Some steps change the state through flow(), past the modal's own methods,
                      // so refresh() follows to bring the widgets in line with it.
                      steps(*modal);
                      modal->refresh();
                  });
        };
        split(QStringLiteral("empty"), [](CreateSubOrdersModal&) {});
        split(QStringLiteral("drafts"), [](CreateSubOrdersModal& m) {
            m.toggleItem(0);
            m.chooseResponsible(QJsonValue(5));
            m.createDraft();
            m.toggleItem(1);
        });
        // A send needs all lines placed and a driver chosen, hence toggleAll, one draft and driver
        // 9 before sendAll. The failure then puts its text on a modal whose draft is still there.
        split(QStringLiteral("error"), [](CreateSubOrdersModal& m) {
            m.toggleAll();
            m.chooseResponsible(QJsonValue(5));
            m.createDraft();
            m.flow().setDriver(9);
            m.flow().sendAll(50);
            m.flow().sendFailed(QStringLiteral("Closed store"));
        });
        // The same path as the error stage up to sendAll; the last call alone makes it end in
        // success.
        split(QStringLiteral("sent"), [](CreateSubOrdersModal& m) {
            m.toggleAll();
            m.chooseResponsible(QJsonValue(5));
            m.createDraft();
            m.flow().setDriver(9);
            m.flow().sendAll(50);
            m.flow().sendSucceeded();
        });

        // The section is set before a row is selected, because the rows come from it. Only the
        // grid stage selects one, its second driver; the other three stages have no driver to
        // select.
        const auto drawer = [&](const QString& stage, const DriversSection& section) {
            shoot(themed, [&](QWidget* page) {
                auto* d = new AssignDriverDrawer({}, width < 1000, &clock, page);
                d->setSection(section);
                if (stage == u"grid") d->selectRow(1);
                return d;
            }, width, 700, c, QStringLiteral("order_driver_drawer_%1_%2").arg(stage, suffix));
        };
        drawer(QStringLiteral("loading"), driversOf(DriverList::loading()));
        drawer(QStringLiteral("grid"), driversOf(DriverList::loaded(someDrivers(), PageMeta{})));
        drawer(QStringLiteral("empty"), driversOf(DriverList::loaded({}, PageMeta{})));
        drawer(QStringLiteral("error"), driversOf(DriverList::error(Failure::of(QStringLiteral("Could not load the drivers"),
                                                                                QStringLiteral("تعذر تحميل السائقين")))));
    }
}

// A driver's name cut to its card ends in its ellipsis at its own end in either language: a
// Latin one on its right, an Arabic one on its left.
TEST(AssignDriverDrawerTest, ACutDriversNameEndsInItsEllipsisAtItsOwnEnd) {
    // Both names are long enough to be cut in a card, which the ellipsis check below depends on.
    const QString latin = QStringLiteral("Abdulrahman Mohammed Abdullah Al-Qahtani of the Olaya branch fleet");
    const QString arabic = QStringLiteral("عبدالرحمن محمد عبدالله القحطاني من أسطول فرع العليا في مدينة الرياض");
    QList<DriverEntity> drivers{DriverEntity{1, 101, latin, QStringLiteral("0550000001"), {}, {}, {}},
                                DriverEntity{2, 102, arabic, QStringLiteral("0550000002"), {}, {}, {}}};
    // Both names are painted under both languages, giving four combinations. The expected side
    // follows the row and not the language.
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ThemedWindow themed{GalleryCase{false, language}};
        ASSERT_TRUE(themed.ready());
        ManualClock clock;
        auto* drawer = new AssignDriverDrawer({}, false, &clock);
        themed.scope().setChild(drawer);
        themed.window().resize(900, 700);
        themed.window().show();
        drawer->setSection(driversOf(DriverList::loaded(drivers, PageMeta{})));
        // The stage is asserted first, since the rest reads cards out of the grid.
        ASSERT_EQ(drawer->stage(), AssignDriverDrawer::Stage::grid);
        QListView* grid = drawer->grid();
        ASSERT_EQ(grid->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const std::vector<test_support::PaintedRun> runs = test_support::paintedItem(grid, grid->model()->index(row, 0));
            // The line is found by the name's first word, such as "Abdulrahman", because the end
            // of a cut name is not painted and the full text could not match.
            const std::vector<test_support::PaintedRun> name = test_support::lineOf(runs, drivers.at(row).name.section(u' ', 0, 0));
            ASSERT_FALSE(name.empty()) << row;
            // Row 0 is Latin and must end on the right, row 1 is Arabic and must end on the left.
            EXPECT_EQ(test_support::ellipsisSide(name), row == 0 ? Qt::AlignRight : Qt::AlignLeft) << row;
        }
        themed.scope().setChild(nullptr);
        delete drawer;
    }
}

// Builds names such as dark_ar or light_en; GoogleTest needs them unique and without spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(AllCases, OrderOverlaysGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
