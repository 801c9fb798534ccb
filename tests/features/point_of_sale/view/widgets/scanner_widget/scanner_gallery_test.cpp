/*
 * Renders the camera pane and the scanner pane in each gallery case, saves a picture and checks
 * the window for display problems. Both panes draw on the same orders bloc, filled once at the
 * start, so the strip, the sheet and the grid show the same lines. The camera page is shot first
 * and then removed, and the scanner panes take its place in the same window.
 */
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>

#include "features/point_of_sale/view/widgets/scanner_widget/camera_scanner_pane.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_fixture.h"
#include "features/point_of_sale/view/widgets/quick_actions_bar.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_pane.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"

using namespace scanner_test;

namespace {
// The cart strip's quantity badges: "x" and the count, alike in both languages.
const QStringList kQuantityMarks{QStringLiteral("x1"), QStringLiteral("x2")};

// A fixed size keeps the layout from stretching a pane, so each is pictured at its intended width.
QWidget* framed(QWidget* child, QSize size) {
    child->setFixedSize(size);
    return child;
}

class ScannerGalleryTest : public ::testing::TestWithParam<GalleryCase>, protected ScannerWorld {
protected:
    // Saves the picture before looking for problems, so a failing case still leaves an image to
    // look at. A failed save ends only this helper, not the calling test.
    void shoot(QWidget& window, const GalleryCase& c, const char* stem) {
        settle();
        const QString dir = QStringLiteral(VANTO_TEST_ARTIFACTS "/scanner");
        ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(dir, QString::fromLatin1(stem))));
        // The lists name texts the pictures contain by design: server data, quantity badges and
        // stored payment methods.
        const QStringList problems = test_support::galleryProblems(window, c.picture(kServerTexts + kQuantityMarks + kStoredMethods));
        EXPECT_TRUE(problems.isEmpty()) << stem << "\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
    // The parent owns the pane, and the pane owns its controller; the vector only remembers the
    // controllers in the order they were made.
    CameraScannerPane* cameraPane(bool available, QWidget* parent) {
        CameraScannerPaneDeps deps;
        deps.orders = &orders;
        deps.scanner = &scanner;
        deps.catalog = useCase;
        deps.clock = &clock;
        deps.makeController = [this, available](Clock&) {
            auto fake = std::make_unique<FakeCameraController>(available, true);
            cameras.push_back(fake.get());
            return fake;
        };
        return new CameraScannerPane(std::move(deps), [] {}, parent);
    }
    std::vector<FakeCameraController*> cameras;
};

TEST_P(ScannerGalleryTest, CameraPaneAndScannerPane) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    openTab();
    orders.add(PosOrdersAddItem{catalog->items.at(QStringLiteral("1234")), 2});
    orders.add(PosOrdersAddItem{catalog->items.at(QStringLiteral("5678")), 1});
    // Discounts the second line, so the pictures include a reduced line next to a plain one.
    orders.add(PosOrdersApplyLineDiscount{2, amount("10")});
    settle();

    // The camera page without a camera (the strip of the tab's lines), and with the sheet open.
    QWidget& window = themed.window();
    window.resize(1860, 860);
    window.show();
    auto* page = new QWidget(&themed.scope());
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(framed(cameraPane(false, page), {900, 820}));
    // Built after the pane without a camera, so cameras.back() below is this pane's controller.
    CameraScannerPane* sheet = cameraPane(true, page);
    row->addWidget(framed(sheet, {900, 820}));
    themed.scope().setChild(page);
    settle();
    // A detection is the way the sheet opens here, so the picture shows the state a real scan
    // would leave.
    cameras.back()->detect({QStringLiteral("1234")});
    settle();
    ASSERT_TRUE(sheet->isSheetOpen());
    sheet->onKeyTap(KeypadKey::scannerKeypad()[0][1]);  // quantity 2
    shoot(window, c, "scanner_camera");

    // The scanner pane: an empty tab, the grid with its totals, and the narrow cards.
    themed.scope().setChild(nullptr);
    // The scope lets go of the page first, so it is not left holding a deleted widget.
    delete page;
    // A second orders bloc with an open but empty tab, so the empty view can stand beside the
    // filled ones in one picture.
    PosOrdersBloc empty;
    empty.add(PosOrdersCreateNewOrder{});
    settle();
    auto* panes = new QWidget(&themed.scope());
    auto* grid = new QHBoxLayout(panes);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);
    grid->addWidget(framed(new ScannerPane(empty, false, {}, panes), {420, 760}));
    // The pane calls this with the parent for the bar, so the bar belongs to the widget tree. The
    // other two panes get no factory.
    auto actions = [](QWidget* parent) -> QWidget* { return new QuickActionsBar([](AppRoute) {}, parent); };
    grid->addWidget(framed(new ScannerPane(orders, false, actions, panes), {980, 760}));
    grid->addWidget(framed(new ScannerPane(orders, true, {}, panes), {380, 760}));
    themed.scope().setChild(panes);
    window.resize(1860, 800);
    shoot(window, c, "scanner_pane");
}

// Names each case by theme and language, as in "dark_en", because a test name may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, ScannerGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
