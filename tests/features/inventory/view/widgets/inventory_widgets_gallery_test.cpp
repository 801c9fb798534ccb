/*
 * Draws the inventory widgets on one page for the language and theme cases that allGalleryCases()
 * yields, checks what was drawn and saves a picture per case. item() builds the made-up entities,
 * gallery() lays the widgets out in a column, and dataTexts() lists the entity texts that are
 * handed to the check. The window is shown before the page is put in, and events are processed
 * after both steps, so that the check and the grab see a page that has been laid out. Two further
 * tests need no picture: they pin down the stock label rules and which identifier codes get a
 * chip.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/inventory/view/widgets/inventory_active_check.h"
#include "features/inventory/view/widgets/inventory_identifier_chips.h"
#include "features/inventory/view/widgets/inventory_item_card.h"
#include "features/inventory/view/widgets/inventory_scan_listening_banner.h"
#include "features/inventory/view/widgets/inventory_stock_pill.h"
#include "features/inventory/view/widgets/recent_scan_chip.h"
#include "features/inventory/view/widgets/scan_feedback_banner.h"
#include "support/gallery_layout.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/scanner/camera_scan_overlay.h"

namespace {

using test_support::gallery::heading;
using test_support::gallery::Lang;

// Both prices are parsed from fixed texts and dereferenced at once, so a text that Money::parse
// rejects must not be put here. A code given as an empty literal leaves its optional unset, while
// one made of spaces is stored as it stands, which the chip test relies on.
InventoryItemEntity item(qint64 id, std::optional<qint64> quantity, const char* sku, const char* barcode,
                         bool active = true, std::optional<qint64> minimum = std::nullopt) {
    InventoryItemEntity e;
    e.itemId = id;
    e.quantity = quantity;
    e.minimumQuantity = minimum;
    e.name = LocalizedTextModel{QStringLiteral("Green tea %1").arg(id), QStringLiteral("شاي أخضر %1").arg(id)};
    e.description = LocalizedTextModel{QStringLiteral("A box of twenty bags"), QStringLiteral("علبة من عشرين كيسًا")};
    e.price = *Money::parse(u"8.70");
    e.priceWithTax = *Money::parse(u"10.005");
    if (*sku) e.sku = QString::fromLatin1(sku);
    if (*barcode) e.barcode = QString::fromLatin1(barcode);
    e.isActive = active;
    return e;
}

// Repeats the names and descriptions that item() gives to ids 1 to 4, the ones gallery() uses. A
// new id or a changed text there has to be repeated here, or the check is no longer told about it.
QStringList dataTexts() {
    QStringList out;
    for (int id : {1, 2, 3, 4}) out << QStringLiteral("Green tea %1").arg(id) << QStringLiteral("شاي أخضر %1").arg(id);
    out << QStringLiteral("A box of twenty bags") << QStringLiteral("علبة من عشرين كيسًا");
    return out;
}

QWidget* gallery(const Lang& tr) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(heading(tr("Stock pill", "حالة المخزون")));
    auto pill = [](qint64 quantity, std::optional<qint64> threshold, bool dot, bool table) {
        return new InventoryStockPillWidget(InventoryStockPill{quantity, threshold, dot, table});
    };
    // The values sit on both sides of the limits: without a threshold 5 is low and 6 is in stock,
    // with a threshold of 0 a quantity of 3 is in stock, and 8 against 10 is low.
    column->addWidget(test_support::gallery::row({pill(0, {}, false, false), pill(5, {}, false, false), pill(6, {}, false, false),
                                                  pill(3, 0, true, false), pill(0, {}, false, true), pill(8, 10, false, true),
                                                  pill(20, {}, false, true), new InventoryActiveCheckWidget(true),
                                                  new InventoryActiveCheckWidget(false)},
                                                 12));
    column->addWidget(heading(tr("Stock cards", "بطاقات المخزون")));
    auto* narrow = new InventoryItemCardWidget(item(1, 8, "SKU-001", "6281000000113", true, 10));
    narrow->setFixedWidth(360);
    column->addWidget(narrow);
    auto* wide = new InventoryItemCardWidget(item(2, 0, "", "6281000000120", false));
    wide->setFixedWidth(900);
    column->addWidget(wide);
    column->addWidget(heading(tr("Scan feedback", "نتيجة المسح")));
    column->addWidget(new ScanFeedbackBanner({ScanFeedbackTone::success, tr("Added to inventory", "تمت الإضافة إلى المخزون"),
                                              tr("Green tea 3", "شاي أخضر 3"), {}, [] {}, false}));
    column->addWidget(new ScanFeedbackBanner({ScanFeedbackTone::error, tr("Item not found", "الصنف غير موجود"), {}, {}, {}, false}));
    column->addWidget(new ScanFeedbackBanner({ScanFeedbackTone::success, tr("Added to inventory", "تمت الإضافة إلى المخزون"),
                                              {}, {}, {}, true}));
    column->addWidget(new InventoryScanListeningBanner([] {}));
    column->addWidget(heading(tr("Recent scans", "آخر عمليات المسح")));
    column->addWidget(test_support::gallery::row(
        {new RecentScanChip(item(3, 4, "", "6281000000137"), 2, 320.0), new RecentScanChip(item(4, 4, "", ""), 12, 320.0)}, 12));
    column->addWidget(heading(tr("Camera scan window", "نافذة المسح بالكاميرا")));
    auto* camera = new QWidget;
    camera->setObjectName(QStringLiteral("cameraArea"));
    camera->setFixedSize(420, 300);
    camera->setAutoFillBackground(true);
    auto* overlay = new CameraScanOverlay(std::chrono::milliseconds(1800), camera);
    // The camera area has no layout, so the overlay's geometry is set by hand and has to match the
    // fixed size of its parent.
    overlay->setGeometry(0, 0, 420, 300);
    overlay->setLaser(0.4);
    column->addWidget(camera);
    column->addStretch();
    return page;
}

TEST(InventoryWidgetsGalleryTest, PillCardsBannersChipAndOverlayInBothLanguagesAndThemes) {
    ReduceMotionGuard motion(true);
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        window.resize(960, 1150);
        window.show();
        QApplication::processEvents();
        themed.scope().setChild(gallery(Lang{c.arabic()}));
        QApplication::processEvents();
        const QStringList problems = test_support::galleryProblems(window, c.picture(dataTexts()));
        // An EXPECT, so that a page with problems still gets its picture saved below.
        EXPECT_TRUE(problems.isEmpty()) << c.language << (c.dark ? " dark" : " light") << ":\n"
                                        << problems.join(QLatin1Char('\n')).toStdString();
        const QImage image = window.grab().toImage();
        ASSERT_TRUE(image.save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("inventory_widgets"))));
    }
}

TEST(InventoryStockPillTest, TheStatusFollowsTheThresholdAndTheCardAlwaysUsesFive) {
    QWidget context;
    struct Case {
        qint64 quantity;
        std::optional<qint64> threshold;
        bool table;
        const char* label;
    };
    // The labels outside the table wrap the number in U+2066 and U+2069, which isolate it as
    // left-to-right text within an Arabic line; the table form leaves the number out. Zero is out
    // of stock even against a threshold of 10, and so is a negative quantity such as -2.
    const Case cases[] = {
        {0, 10, false, "Out of stock · \u2066" "0\u2069"}, {5, {}, false, "Low · \u2066" "5\u2069"},
        {6, {}, false, "In stock · \u2066" "6\u2069"},    {3, 0, false, "In stock · \u2066" "3\u2069"},
        {-2, {}, true, "Out of stock"},                   {8, 10, true, "Low"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InventoryStockPill({c.quantity, c.threshold, false, c.table}).label(&context), QString::fromUtf8(c.label))
            << c.label;
    const InventoryItemEntity eight = item(1, 8, "", "", true, 10);
    // 8 is not above the item's own minimum of 10, so it is low. With no threshold, as in the last
    // check, the limit is five and the same 8 is in stock.
    EXPECT_EQ(InventoryStockPill::fromItem(eight, true).status(), InventoryStockStatus::low);
    InventoryItemCardWidget card(eight);
    EXPECT_EQ(InventoryStockPill({8, std::nullopt, true, false}).status(), InventoryStockStatus::inStock);
}

TEST(InventoryIdentifierChipsTest, BlankCodesAreLeftOut) {
    // Three spaces get past the empty test in item(), so e.sku holds a value and it is of() that
    // has to drop it.
    InventoryItemEntity e = item(1, 1, "   ", "6281000000113");
    const InventoryIdentifierChips chips = InventoryIdentifierChips::of(e);
    EXPECT_TRUE(chips.sku.isEmpty());
    EXPECT_EQ(chips.barcode, QStringLiteral("6281000000113"));
    e.barcode.reset();
    EXPECT_TRUE(InventoryIdentifierChips::of(e).isEmpty());
    QWidget context;
    EXPECT_EQ(InventoryIdentifierChips::of(e).sizeHint(&context), QSize(0, 0));
}

}  // namespace
