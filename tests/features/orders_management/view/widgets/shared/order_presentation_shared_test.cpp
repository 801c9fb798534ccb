/*
 * Checks what a user sees or downloads for an order: document titles and links, QR codes, receipt
 * rows, feedback after an operation, and fetched file bytes. The plain tests build fixture orders,
 * change a few fields and compare the result. The feedback tests need a page inside a themed
 * window, because the window's width helps decide between a flash and a sheet; the page leaves the
 * scope before it is deleted. The fetcher tests route an example host to a loopback server, so the
 * requests themselves can be inspected.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "core/helpers/clock.h"
#include "features/orders_management/data/services/order_document_fetcher.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/utils/order_thermal_receipt.h"
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"
#include "features/orders_management/view/widgets/shared/document_viewer.h"
#include "features/orders_management/view/widgets/shared/order_detail_actions.h"
#include "support/await.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/loopback_http_server.h"
#include "support/qr_reader.h"
#include "support/test_transport.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/qr_code_view.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using namespace orders_view_fixtures;

namespace {

// Paints the code's matrix and scans the picture, so a test proves what a reader would get rather
// than which string was passed in. The 240 pixel square starts at 30, which leaves 30 white pixels
// on each side of the 300 pixel canvas as the quiet zone a QR reader needs.
QString decodeQr(const QrCodeView& view) {
    QImage canvas(300, 300, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the image is handed to the scanner.
        QPainter p(&canvas);
        QrCodeView::paint(p, QRectF(30, 30, 240, 240), view.matrix());
    }
    return scannedQr(canvas);
}

Failure englishOnly() { return Failure::of(QStringLiteral("Out of stock"), QString()); }

TEST(OrderDocumentTest, TitlesLinksAndPictureEndings) {
    // The first argument picks Arabic when true, and the order's kind picks the document: a main
    // order names an invoice, a sub-order a waybill.
    EXPECT_EQ(orderDocumentTitle(false, *mainOrder(1042, QStringLiteral("processing"))), QStringLiteral("Order-1042-Invoice"));
    EXPECT_EQ(orderDocumentTitle(true, *subOrder(77, QStringLiteral("pending"))), QStringLiteral("طلب فرعي-77-بوليصة الشحن"));
    // The ending is matched without regard to case and on the path alone: .PNG counts despite
    // ?x=1, and b.pdf inside a query does not turn w.jpeg into a PDF.
    EXPECT_TRUE(isImageUrl(QStringLiteral("https://cdn.example.com/a/INVOICE.PNG?x=1")));
    EXPECT_TRUE(isImageUrl(QStringLiteral("https://cdn.example.com/a/w.jpeg?name=b.pdf")));
    EXPECT_FALSE(isImageUrl(QStringLiteral("https://cdn.example.com/a/w.svg")));
    EXPECT_FALSE(isImageUrl(QStringLiteral("https://cdn.example.com/a/w.pdf")));
    auto order = mainOrder(1, QStringLiteral("processing"));
    EXPECT_EQ(orderDocumentLink(*order), std::nullopt);
    mainOf(order).invoiceFileLink = QStringLiteral("");
    EXPECT_EQ(orderDocumentLink(*order), std::nullopt);
    mainOf(order).invoiceFileLink = QStringLiteral("https://cdn.example.com/i.pdf");
    EXPECT_EQ(orderDocumentLink(*order), QStringLiteral("https://cdn.example.com/i.pdf"));
}

TEST(OrderQrTest, AWaybillWithoutPayloadEncodesItsLinkAndTooLongLeavesAnEmptyFrame) {
    QWidget window;
    auto sub = subOrder(77, QStringLiteral("pending"));
    subOf(sub).waybillFileLink = QStringLiteral("https://cdn.example.com/waybills/77.pdf?sig=abc");
    auto* waybill = new SubOrderWaybillSection(sub, {}, &window);
    ASSERT_NE(waybill->code(), nullptr);
    EXPECT_EQ(decodeQr(*waybill->code()), QStringLiteral("https://cdn.example.com/waybills/77.pdf?sig=abc"));

    auto main = mainOrder(1042, QStringLiteral("processing"));
    auto* pickup = new OrderPickupQrSection(main, {}, &window);
    EXPECT_TRUE(pickup->isHidden());  // no payload, nothing at all
    // The order is changed in place and the same pointer is handed over again, so setOrder must
    // reread the fields instead of skipping an unchanged pointer. The Arabic word also proves that
    // text outside ASCII survives encoding and scanning.
    main->qrData = QStringLiteral("pickup:1042:ذهب");
    pickup->setOrder(main);
    EXPECT_FALSE(pickup->isHidden());
    EXPECT_EQ(decodeQr(*pickup->code()), QStringLiteral("pickup:1042:ذهب"));
    EXPECT_EQ(pickup->content()->findChild<QWidget*>(QStringLiteral("documentLink")), nullptr);  // no invoice link

    // A QR code holds at most 2953 bytes, and lower-case letters need byte mode, so 3000 of them
    // cannot fit. The view answers with an empty matrix.
    QrCodeView tooLong(QString(3000, QLatin1Char('x')));
    EXPECT_TRUE(tooLong.matrix().isEmpty());
}

TEST(OrderReceiptTest, TicketRowsFollowTheOrderKind) {
    // The time is passed in, so the relative date line is stable: with now at 16:00 on the 5th, an
    // order from 14:05 that day reads Today 2:05 PM.
    const QDateTime now = local(5, 16, 0);
    TenantEntity tenant;
    tenant.companyNameEn = QStringLiteral("Vanto Foods");
    tenant.companyNameAr = QStringLiteral("فانتو للأغذية");

    auto main = mainOrder(1042, QStringLiteral("processing"));
    // With the pickup name emptied, the expected rows hold just customer and destination; a
    // missing value must not print a blank row.
    mainOf(main).pickupLocation.name = BilingualMessage{};
    main->qrData = QStringLiteral("pickup:1042");
    ThermalReceiptData ticket = orderReceiptData(false, *main, tenant, now);
    EXPECT_EQ(ticket.title, QStringLiteral("Vanto Foods"));
    EXPECT_EQ(ticket.reference, QStringLiteral("#ORD-1042"));
    EXPECT_EQ(ticket.dateLine, QStringLiteral("Today 2:05 PM"));
    EXPECT_EQ(ticket.infoRows, (std::vector<ThermalReceiptInfoRow>{{"Customer", "Sara Ali"}, {"Destination", "Riyadh Store"}}));
    EXPECT_EQ(ticket.items.front(), (ThermalReceiptItem{3, QStringLiteral("Item 1")}));
    EXPECT_EQ(ticket.qrCaption, QStringLiteral("Scan to pickup order"));
    EXPECT_FALSE(ticket.isRtl);

    // The 9 is the main order's number. A sub-order's ticket shows it in the first row, where a
    // main order has the customer.
    auto sub = subOrder(77, QStringLiteral("pending"), 9);
    // Milk has no Arabic name, so the Arabic ticket must fall back to the English one.
    sub->items.front().name = BilingualMessage{QStringLiteral("Milk"), QString()};
    ticket = orderReceiptData(true, *sub, tenant, now);
    EXPECT_EQ(ticket.title, QStringLiteral("فانتو للأغذية"));
    EXPECT_TRUE(ticket.isRtl);
    EXPECT_EQ(ticket.infoRows, (std::vector<ThermalReceiptInfoRow>{{"الطلب الرئيسي", "#طلب-9"}, {"الوجهة", "مركز جدة"}}));
    EXPECT_EQ(ticket.items.front().name, QStringLiteral("Milk"));
    EXPECT_FALSE(ticket.qrData);
    EXPECT_FALSE(ticket.qrCaption);

    // Neither a main order number nor a tenant is given. The title stays unset and the main order
    // row is left out, so destination is the one row left.
    ticket = orderReceiptData(false, *subOrder(78, QStringLiteral("pending"), std::nullopt), std::nullopt, now);
    EXPECT_FALSE(ticket.title);
    EXPECT_EQ(ticket.infoRows.size(), 1u);
    EXPECT_EQ(ticket.infoRows.front().label, QStringLiteral("Destination"));
}

class FeedbackTest : public ::testing::Test {
protected:
    ReduceMotionGuard still{true};
};

TEST_F(FeedbackTest, SuccessesFlashWideAndSheetNarrowExceptCompletion) {
    ThemedWindow themed(GalleryCase{false, "en"});
    ASSERT_TRUE(themed.ready());
    auto* page = new QWidget;
    themed.scope().setChild(page);
    QWidget& window = themed.window();
    const ApiResponse message{{}, QJsonObject{{QStringLiteral("en"), QStringLiteral("Ready for the courier")}, {QStringLiteral("ar"), QString()}}};

    window.resize(1400, 800);
    window.show();
    showOrderOperationFeedback(page, OperationFlow::loaded(message, nullptr, QStringLiteral("ready_for_pickup")));
    ASSERT_EQ(AppFlash::items(page).size(), 1u);
    EXPECT_EQ(AppFlash::items(page).front().title, QStringLiteral("Done"));
    EXPECT_EQ(AppFlash::items(page).front().message, QStringLiteral("Ready for the courier"));
    // Cleared so that the empty check below proves the narrow case added no flash, rather than
    // finding this one.
    AppFlash::clear(page);

    window.resize(800, 800);
    // The pending resize is delivered first, because the next call chooses its form by the width.
    QApplication::processEvents();
    int detailClosed = 0;
    showOrderOperationFeedback(page, OperationFlow::loaded(message, nullptr, QStringLiteral("ready_for_pickup")),
                               [&] { ++detailClosed; });
    EXPECT_TRUE(AppFlash::items(page).empty());
    ModalHost& host = ModalHost::of(page);
    ASSERT_EQ(host.routes().size(), 1u);
    QWidget* content = host.top()->content();
    // findChild looks at descendants and not at the object itself, so the content is tested by
    // name before its children are searched.
    auto* sheet = dynamic_cast<AppSuccessSheet*>(content->objectName() == u"orderSuccessSheet"
                                                     ? content
                                                     : content->findChild<QWidget*>(QStringLiteral("orderSuccessSheet")));
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(host.top()->dismiss());  // neither a tap outside nor a drag closes it
    QTest::mouseClick(sheet->button(), Qt::LeftButton);
    EXPECT_EQ(detailClosed, 1);
    EXPECT_TRUE(host.top() == nullptr || host.top()->isClosing());

    // The window is still 800 wide, yet this operation flashes: completion ignores the width rule
    // and has a title of its own.
    showOrderOperationFeedback(page, OperationFlow::loaded(message, nullptr, QStringLiteral("complete")));
    ASSERT_EQ(AppFlash::items(page).size(), 1u);
    EXPECT_EQ(AppFlash::items(page).front().title, QStringLiteral("Order Successfully Completed"));

    showOrderOperationFeedback(page, OperationFlow::loading(QStringLiteral("complete")));
    showOrderOperationFeedback(page, OperationFlow::idle());
    EXPECT_EQ(AppFlash::items(page).size(), 1u);
    themed.scope().setChild(nullptr);
    delete page;
}

TEST_F(FeedbackTest, TheSuccessSheetsOnlyButtonIsAPrimaryOneInEveryLook) {
    const ApiResponse message{{}, QJsonObject{{QStringLiteral("en"), QStringLiteral("Ready for the courier")},
                                              {QStringLiteral("ar"), QStringLiteral("جاهز للمندوب")}}};
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        auto* page = new QWidget;
        themed.scope().setChild(page);
        QWidget& window = themed.window();
        window.resize(800, 800);
        window.show();
        showOrderOperationFeedback(page, OperationFlow::loaded(message, nullptr, QStringLiteral("ready_for_pickup")), [] {});
        ModalHost& host = ModalHost::of(page);
        ASSERT_TRUE(test_support::waitUntil([&] { return host.top() && host.top()->content()->isVisible(); }));
        auto* sheet = host.top()->content()->objectName() == u"orderSuccessSheet"
                          ? qobject_cast<QWidget*>(host.top()->content())
                          : host.top()->content()->findChild<QWidget*>(QStringLiteral("orderSuccessSheet"));
        ASSERT_NE(sheet, nullptr);
        AppActionButton* button = static_cast<AppSuccessSheet*>(sheet)->button();
        // mapTo and the pixel sample below need real geometry, so the button must be laid out
        // before the grab.
        ASSERT_TRUE(test_support::waitUntil([&] { return button->isVisible() && button->width() > 0; }));
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        shot.save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders"), QStringLiteral("order_success_sheet_800")));
        EXPECT_TRUE(button->isEnabled()) << c.language << (c.dark ? " dark" : " light");
        // The fill beside the label is the scheme's primary colour, not a disabled grey.
        const QPoint inside = button->mapTo(&window, QPoint(8, button->height() / 2)) * shot.devicePixelRatio();
        // The point was scaled by the device pixel ratio because the image is in device pixels: at
        // a ratio of 2, logical (8, 20) is pixel (16, 40).
        const QColor fill = shot.pixelColor(inside);
        const QColor primary = ctx::colorScheme(button).primary;
        // The three channel differences are added and may reach 24, for example 8 per channel,
        // which leaves room for small rendering differences.
        EXPECT_LE(std::abs(fill.red() - primary.red()) + std::abs(fill.green() - primary.green()) +
                      std::abs(fill.blue() - primary.blue()),
                  24)
            << fill.name().toStdString() << " vs " << primary.name().toStdString() << " " << c.language << (c.dark ? " dark" : " light");
        const QStringList problems = test_support::galleryProblems(window, c.picture({QStringLiteral("Ready for the courier")}));
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        themed.scope().setChild(nullptr);
        delete page;
    }
}

TEST_F(FeedbackTest, AFailureWithoutItsArabicTextShowsTheEnglishOne) {
    // An empty Arabic entry gives the reason, not the fixed text.
    EXPECT_EQ(failureText(true, englishOnly()), QStringLiteral("Out of stock"));
    // With both languages empty there is no reason to show, so the fixed text appears. The
    // fallback also works the other way: an English caller gets the Arabic reason when that is all
    // there is.
    EXPECT_EQ(failureText(true, Failure::of(QString(), QString())), QStringLiteral("حدث خطأ ما !"));
    EXPECT_EQ(failureText(false, Failure::of(QString(), QStringLiteral("نفد"))), QStringLiteral("نفد"));
    EXPECT_EQ(successCopy(false, QStringLiteral("check_availability"), QStringLiteral("x")).title,
              QStringLiteral("Order Confirmed Successfully"));
    EXPECT_EQ(successCopy(true, QStringLiteral("return_order"), QString()), (SuccessCopy{QStringLiteral("تم"), QString()}));

    ThemedWindow themed(GalleryCase{false, "ar"});
    ASSERT_TRUE(themed.ready());
    auto* page = new QWidget;
    themed.scope().setChild(page);
    showOrderOperationFeedback(page, OperationFlow::failure(englishOnly(), QStringLiteral("check_availability")));
    ASSERT_EQ(AppFlash::items(page).size(), 1u);
    EXPECT_EQ(AppFlash::items(page).front().status, AppFlashStatus::error);
    EXPECT_EQ(AppFlash::items(page).front().title, QStringLiteral("Out of stock"));
    themed.scope().setChild(nullptr);
    delete page;
}

class DocumentFetcherTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    std::shared_ptr<TestTransport> transport = std::make_shared<TestTransport>();
    // Requests for docs.example.com reach the loopback server, so the fetcher can be given full
    // https addresses without leaving the machine.
    void SetUp() override { transport->mapHost(QStringLiteral("docs.example.com"), server); }
};

TEST_F(DocumentFetcherTest, FetchesHttpsOnlyWithoutTokensAndOnlyA200) {
    LoopbackHttpServer::Response pdf;
    pdf.body = "%PDF-1.4 body";
    pdf.contentType = "application/pdf";
    server.on(QStringLiteral("GET"), QStringLiteral("/i.pdf"), pdf);
    LoopbackHttpServer::Response gone;
    gone.status = 404;
    server.on(QStringLiteral("GET"), QStringLiteral("/gone.pdf"), gone);
    OrderDocumentFetcher fetcher(transport);
    const Result<OrderDocumentBytes> ok = test_support::await(fetcher.fetch(QStringLiteral("https://docs.example.com/i.pdf?sig=secret")));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->bytes, QByteArray("%PDF-1.4 body"));
    ASSERT_FALSE(server.requests().empty());
    // Neither header may go out with a document link: the host behind it need not be the app's
    // own, and a token would be handed to it.
    EXPECT_TRUE(server.lastRequest().header(QStringLiteral("Authorization")).isEmpty());
    EXPECT_TRUE(server.lastRequest().header(QStringLiteral("X-Requested-With")).isEmpty());

    EXPECT_FALSE(test_support::await(fetcher.fetch(QStringLiteral("https://docs.example.com/gone.pdf"))).has_value());
    // The count is taken after the 404 case, so an equal count below shows that the http and file
    // addresses did not reach the server.
    const std::size_t before = server.requests().size();
    EXPECT_FALSE(test_support::await(fetcher.fetch(QStringLiteral("http://docs.example.com/i.pdf"))).has_value());
    EXPECT_FALSE(test_support::await(fetcher.fetch(QStringLiteral("file:///etc/passwd"))).has_value());
    EXPECT_EQ(server.requests().size(), before);  // refused before any request
    // The loggable form drops user info, query and fragment, which are the parts that can carry
    // credentials, and keeps scheme, host and path.
    EXPECT_EQ(OrderDocumentFetcher::loggable(QUrl(QStringLiteral("https://u:p@docs.example.com/i.pdf?sig=secret#x"))),
              QStringLiteral("https://docs.example.com/i.pdf"));
}

}  // namespace
