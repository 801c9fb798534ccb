/*
 * Tests the document viewer, its print toolbar and the success sheet against a fetcher that
 * answers from memory. The ending of a link selects the answer, and the view has to leave its
 * loading stage for picture, PDF or failure according to what arrives. The print test follows two
 * ways of failing, bytes that are no PDF and a fetch that fails, to the same message. The gallery
 * test then paints the three outcomes and the sheet, checks them and saves pictures. Loading is
 * asynchronous, so a view is waited for before its stage is judged or its picture taken.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/data/services/order_document_fetcher.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/widgets/shared/document_viewer.h"
#include "support/await.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"

using namespace orders_view_fixtures;

namespace {

// Draws a real PDF in memory with "INVOICE 1", "INVOICE 2" and so on, one title and one frame to a
// page.
QByteArray pdfOf(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer already starts on a first page, so a new one is begun only from the second
        // round; otherwise the document would open with a blank page.
        if (i > 0) writer.newPage();
        p.setFont(QFont(QStringLiteral("Poppins"), 28));
        p.drawText(QRect(0, 0, writer.width(), writer.height() / 3), Qt::AlignCenter, QStringLiteral("INVOICE %1").arg(i + 1));
        p.drawRect(QRect(200, writer.height() / 3, writer.width() - 400, writer.height() / 2));
    }
    // Ending the painter completes the PDF. It has to happen before the return, or the bytes could
    // be handed out unfinished.
    p.end();
    return bytes;
}

QByteArray pngOf() {
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xEE, 0xF6));
    QPainter p(&image);
    p.fillRect(QRect(60, 60, 480, 280), QColor(0x2F, 0x6B, 0xFF));
    // The painter must be done with the image before the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers links by their ending: ".png" a picture, ".pdf" a two-page PDF, "text.pdf" a page that
// is no PDF, anything else a failure.
class ScriptedFetcher final : public OrderDocumentFetcher {
public:
    // The base gets a null pointer because the override below answers by itself.
    ScriptedFetcher() : OrderDocumentFetcher(nullptr) {}
    int calls = 0;
    // The link is taken by value, so the coroutine owns its copy however long the caller's string
    // lives.
    QCoro::Task<Result<OrderDocumentBytes>> fetch(QString link) override {
        ++calls;
        if (link.endsWith(QLatin1String(".png"))) co_return OrderDocumentBytes{pngOf()};
        // Tested before the plain ".pdf" ending, which would also match "text.pdf" and return a
        // valid document. The fetch itself succeeds here, so it is left to the code that reads the
        // bytes to notice they are no PDF.
        if (link.endsWith(QLatin1String("text.pdf"))) co_return OrderDocumentBytes{QByteArray("<html>not a pdf</html>")};
        if (link.endsWith(QLatin1String(".pdf"))) co_return OrderDocumentBytes{pdfOf(2)};
        co_return std::unexpected(Failure::of(QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !")));
    }
};

TEST(DocumentViewTest, PicturesPdfsAndFailures) {
    // Declared before the window, so the fetcher is still there when the window destroys the views
    // it owns.
    DocumentViewerDeps deps{std::make_shared<ScriptedFetcher>()};
    const auto order = mainOrder(1042, QStringLiteral("processing"));
    QWidget window;
    auto* image = new DocumentView(QStringLiteral("https://docs.example.com/i/1042.png"), order, false, deps, &window);
    // Waits for any stage other than loading and only then compares, so a wrong outcome shows up
    // as the stage reached and not as a timeout.
    ASSERT_TRUE(test_support::waitUntil([&] { return image->stage() != DocumentView::Stage::loading; }));
    EXPECT_EQ(image->stage(), DocumentView::Stage::image);
    EXPECT_FALSE(image->toolbar()->canPrintPdf());  // a picture offers no invoice print

    auto* pdf = new DocumentView(QStringLiteral("https://docs.example.com/i/1042.pdf"), order, false, deps, &window);
    ASSERT_TRUE(test_support::waitUntil([&] { return pdf->stage() != DocumentView::Stage::loading; }));
    EXPECT_EQ(pdf->stage(), DocumentView::Stage::pdf);
    // Two pages, as the fetcher builds for a ".pdf" link, which shows that the document was really
    // parsed.
    EXPECT_EQ(pdf->pdfDocument()->pageCount(), 2);

    // This link has none of the known endings, so the fetcher answers with a failure.
    auto* broken = new DocumentView(QStringLiteral("http://docs.example.com/i/1042"), order, false, deps, &window);
    ASSERT_TRUE(test_support::waitUntil([&] { return broken->stage() != DocumentView::Stage::loading; }));
    EXPECT_EQ(broken->stage(), DocumentView::Stage::failed);
}

TEST(DocumentViewTest, APrintOfAnAnswerThatIsNoPdfSaysPrintFailed) {
    ReduceMotionGuard still(true);
    DocumentViewerDeps deps{std::make_shared<ScriptedFetcher>()};
    QWidget window;
    DocumentPrintToolbar toolbar(QStringLiteral("https://docs.example.com/text.pdf"), false, mainOrder(1, QStringLiteral("processing")),
                                 deps, &window);
    // Runs the print task to its end, so the checks below see the final state.
    test_support::await(toolbar.printPdf());
    // Asserted because front() needs an item; exactly one also rules out a failure reported twice.
    ASSERT_EQ(AppFlash::items(&window).size(), 1u);
    EXPECT_EQ(AppFlash::items(&window).front().title, QStringLiteral("Print failed"));
    // A failed print must drop its running flag and the button's spinner, or the button would stay
    // busy.
    EXPECT_FALSE(toolbar.isPrintingPdf());
    EXPECT_FALSE(toolbar.invoiceButton()->isLoading());
    // Both toolbars report on the same window. Without clearing, the second count would be 2.
    AppFlash::clear(&window);

    // Here the fetch itself fails, while above it delivered unusable bytes; the user sees the same
    // title.
    DocumentPrintToolbar missing(QStringLiteral("https://docs.example.com/gone"), false, mainOrder(1, QStringLiteral("processing")), deps,
                                 &window);
    test_support::await(missing.printPdf());
    ASSERT_EQ(AppFlash::items(&window).size(), 1u);
    EXPECT_EQ(AppFlash::items(&window).front().title, QStringLiteral("Print failed"));
    AppFlash::clear(&window);
}

// Needs no members; it only carries the gallery case as the test's parameter.
class DocumentViewerGalleryTest : public ::testing::TestWithParam<GalleryCase> {};

TEST_P(DocumentViewerGalleryTest, PictureAndPdfAndFailureAndTheSuccessSheet) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    DocumentViewerDeps deps{std::make_shared<ScriptedFetcher>()};
    const auto order = mainOrder(1042, QStringLiteral("processing"));
    struct Shot {
        const char* stem;
        QString link;
    };
    // Two widths and three links make six pictures for each case, before the sheet.
    for (const int width : {1400, 800}) {
        for (const Shot& shot : {Shot{"document_viewer_image", QStringLiteral("https://docs.example.com/i/1042.png")},
                                 Shot{"document_viewer_pdf", QStringLiteral("https://docs.example.com/i/1042.pdf")},
                                 Shot{"document_viewer_failure", QStringLiteral("https://docs.example.com/i/1042")}}) {
            // The viewer as its side sheet (a phone sheet's width when compact) over a desktop window.
            auto* page = new QWidget;
            auto* layout = new QHBoxLayout(page);
            layout->setContentsMargins(16, 16, 16, 16);
            // The width does not size the window, which stays 1400 by 1000. It selects the view's
            // form: 1400 gives the normal view at 560, and 800 gives the compact one at 420.
            auto* view = new DocumentView(shot.link, order, width < 920, deps);
            view->setFixedWidth(width < 920 ? 420 : 560);
            layout->addWidget(view);
            // The stretch takes the rest of the row, so the view stays at the leading edge like a
            // side sheet.
            layout->addStretch(1);
            themed.scope().setChild(page);
            QWidget& window = themed.window();
            window.resize(1400, 1000);
            window.show();
            // A picture taken earlier would show the loading stage under a stem that promises a
            // result.
            ASSERT_TRUE(test_support::waitUntil([&] { return view->stage() != DocumentView::Stage::loading; }));
            QApplication::processEvents();
            QApplication::processEvents();  // the buttons measured in the language's face
            // "INVOICE 1" belongs to the document and is passed as data. The toolbar is checked
            // once more by itself, with no data texts to excuse its labels.
            QStringList problems = test_support::galleryProblems(window, c.picture({QStringLiteral("INVOICE 1")}));
            problems += test_support::galleryProblems(*view->toolbar(), c.picture());
            EXPECT_TRUE(problems.isEmpty()) << shot.stem << "\n" << problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(window.grab().toImage().save(
                c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), QStringLiteral("%1_%2").arg(QString::fromLatin1(shot.stem)).arg(width))));
            // Detached first and then deleted, so the scope is free for the next shot's page.
            themed.scope().setChild(nullptr);
            delete page;
        }
    }
    // The sheet paints the strings it is given, so the test picks them in the case's language.
    auto* sheet = new AppSuccessSheet(c.arabic() ? QStringLiteral("تم") : QStringLiteral("Done"),
                                      c.arabic() ? QStringLiteral("الطلب جاهز للاستلام") : QStringLiteral("The order is ready for pickup."),
                                      c.arabic() ? QStringLiteral("العودة لصفحة الطلبات") : QStringLiteral("Back to Orders"), {},
                                      QStringLiteral(":/widgets/animations/doodle_success.json"));
    themed.scope().setChild(sheet);
    themed.window().resize(420, 520);
    themed.window().show();
    QApplication::processEvents();
    const QStringList problems = test_support::galleryProblems(themed.window(), c.picture());
    EXPECT_TRUE(problems.isEmpty()) << "success sheet\n" << problems.join(QLatin1Char('\n')).toStdString();
    // The stem carries no width, since the sheet is painted at the single size of 420 by 520.
    EXPECT_TRUE(themed.window().grab().toImage().save(
        c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), QStringLiteral("order_success_sheet"))));
    themed.scope().setChild(nullptr);
    delete sheet;
}

INSTANTIATE_TEST_SUITE_P(AllCases, DocumentViewerGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
