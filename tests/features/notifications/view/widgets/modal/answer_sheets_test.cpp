/*
 * Opens the selection sheet and the upload page over a loopback server and works them as a user
 * would. A test builds an entity from json, passes it to a modal's show call, waits until a widget
 * with a known object name exists, and settles before it measures or clicks. What was sent is then
 * read from the server's recorded requests. Further tests check geometry and colours in both
 * languages, and the gallery saves pictures for each theme and language. Sheets are closed at the
 * end of a test or pass, so that a lookup by name does not find a widget of an earlier sheet.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "core/state/scope.h"
#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/data/services/picked_file_reader.h"
#include "features/notifications/data/services/preview_downloader.h"
#include "features/notifications/notification_screens.h"
#include "features/notifications/notifications_world.h"
#include "features/notifications/view/state/notification_operations_bloc.h"
#include "features/notifications/view/state/upload_notification_handler_bloc.h"
#include "features/notifications/view/widgets/modal/file_list_tile.h"
#include "features/notifications/view/widgets/modal/s3_file_review_widget.h"
#include "features/notifications/view/widgets/modal/selection_notification_modal.h"
#include "features/notifications/view/widgets/modal/selection_table.h"
#include "features/notifications/view/widgets/modal/upload_file_notification_modal.h"
#include "support/animations.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/picture_ink.h"
#include "support/posted_events.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/modal_host.h"

using namespace notifications_test;

namespace {

// Gives null when the json maps to another kind of entity than the one asked for.
template <class E>
std::shared_ptr<E> entityOf(const QJsonObject& json) {
    return std::dynamic_pointer_cast<E>(BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(json)));
}

class SheetWorld {
public:
    SheetWorld() {
        w.start();
        deps.stream = w.stream;
        deps.operations = w.operations;
        deps.upload = std::make_shared<UploadNotificationHandlerBloc>();
        deps.clock = &w.clock;
        // Files are really read from disk here; only the result is repacked into the type the deps
        // expect. The paths are moved into the reader, which is awaited before its two lists are
        // taken over.
        deps.readPicks = [](QStringList paths) -> QCoro::Task<NotificationScreenDeps::Picks> {
            PickedFileReader::Picks picks = co_await PickedFileReader::read(std::move(paths));
            co_return NotificationScreenDeps::Picks{picks.files, picks.unreadable};
        };
        // No dialog opens: the answer is whatever the chosen list holds at the moment of the call.
        deps.chooseFiles = [this](QWidget*, QStringList, bool) -> QCoro::Task<QStringList> { co_return chosen; };
        deps.downloadPreview = [this](QUrl url) { return previews.preview(std::move(url)); };
        // Addresses are only noted down, so a test can count them without starting another
        // program.
        deps.openExternal = [this](const QUrl& url) { opened.append(url); };
        // Comes after the fields above are filled, because it takes the deps as they are at this
        // point.
        deps = notification_screens::withSheets(deps);
    }
    NotificationsWorld w;
    NotificationScreenDeps deps;
    PreviewDownloader previews{w.clock};
    QStringList chosen;
    QList<QUrl> opened;
};

// Null means either that no descendant has this name or that the one found first is of another
// class. Callers use that both to wait for a sheet to appear and to see that it has gone.
template <class T>
T* find(QWidget& root, const QString& name) {
    return dynamic_cast<T*>(root.findChild<QWidget*>(name));
}

// Until the sheets' transitions have ended and what they asked for has been answered.
void settle(SheetWorld& sw, QWidget& window) {
    test_support::finishAnimations(window);
    sw.w.settle();
}

// Takes the picture only after transitions and posted events are done, so it does not show a
// half-open sheet. The layout problems are a soft check and the picture is still saved, which
// helps to see what was wrong. A failed ASSERT leaves this helper only; the calling test goes on.
void shoot(QWidget& window, const GalleryCase& c, const QString& stem) {
    test_support::finishAnimations(window);
    ASSERT_TRUE(test_support::drainPostedEvents());
    const QStringList problems = test_support::galleryProblems(window, c.picture({"Milk", "Eggs", "one.pdf", "big.pdf"}));
    EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
    const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/notifications"), stem);
    ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
}

// Pops one modal after another until the host has none left, ending each closing transition before
// the next pop. Without a host in the scope there is nothing to close.
void closeModals(ThemedWindow& themed) {
    if (ModalHost* host = ModalHost::maybeOf(&themed.scope()))
        while (host->pop()) test_support::finishAnimations(themed.window());
    EXPECT_TRUE(test_support::drainPostedEvents());
}

// The sheet of a selection with two rows, open on a window `width` wide; its table, or none.
SelectionTable* openSelectionSheet(SheetWorld& sw, ThemedWindow& themed, int width) {
    QWidget& window = themed.window();
    window.resize(width, 900);
    window.show();
    QApplication::processEvents();
    SelectionNotificationModal::show(&themed.scope(), entityOf<DynamicSelectionNotificationEntity>(selection("3")), sw.deps);
    // On a timeout the caller gets null and reports it with its own case, since an ASSERT cannot
    // be used in a function that returns a value.
    if (!test_support::waitUntil([&] { return find<SelectionTable>(window, "selectionTable") != nullptr; })) return nullptr;
    settle(sw, window);
    // Looked up again after settling rather than kept from the wait.
    return find<SelectionTable>(window, "selectionTable");
}

// An English window at 1400 x 900 over the loopback server.
class AnswerSheetsTest : public ::testing::Test {
protected:
    // If the window is not ready, the fatal failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(themed.ready());
        themed.window().resize(1400, 900);
        themed.window().show();
    }
    // Declared before the window on purpose: members are destroyed in reverse order, so the window
    // and its sheets go first, while the blocs, clock and callbacks they use still exist.
    SheetWorld sw;
    ThemedWindow themed{GalleryCase{false, "en"}};
};

}  // namespace

TEST_F(AnswerSheetsTest, TheSelectionTableSendsTheChosenQuantitiesOnce) {
    auto n = entityOf<DynamicSelectionNotificationEntity>(selection("3"));
    SelectionNotificationModal::show(&themed.scope(), n, sw.deps);
    QWidget& window = themed.window();
    ASSERT_TRUE(test_support::waitUntil([&] { return find<SelectionTable>(window, "selectionTable") != nullptr; }));
    settle(sw, window);
    auto* table = find<SelectionTable>(window, "selectionTable");
    ASSERT_NE(table, nullptr);
    // Name at 42 %, the quantity at 16.2 % of the width after the tick column, or its box's
    // 100 and margins when that is less.
    const int free = table->viewport()->width() - 44;
    // The 44 taken off above is the tick column; the shares apply to what remains. One pixel of
    // tolerance covers rounding.
    EXPECT_NEAR(table->columnWidth(1), free * 0.42, 1);
    // The box's 100 and 8 of margins give 108, which wins once the free width is below about 667:
    // at 600 the share would be only 97.2.
    EXPECT_NEAR(table->columnWidth(2), std::max(free * 0.162, 108.0), 1);
    auto* first = find<QComboBox>(window, "quantity-0-qty");
    auto* second = find<QComboBox>(window, "quantity-1-qty");
    ASSERT_TRUE(first && second);
    // Each box starts on its last entry: three entries with 3 chosen, five entries with 5 chosen.
    EXPECT_EQ(first->count(), 3);
    EXPECT_EQ(second->count(), 5);
    EXPECT_EQ(first->currentData().toInt(), 3);
    EXPECT_EQ(second->currentData().toInt(), 5);
    // Index 1 is the quantity 2. Setting the index from code does not emit activated, which Qt
    // sends only for a user's choice, so the signal is emitted by hand.
    first->setCurrentIndex(1);
    Q_EMIT first->activated(1);
    // Unticks the second row. Its box still stood at 5, but the row is sent with the quantity 0.
    table->tableModel()->setData(table->tableModel()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);

    // Holds the server's answer back until release, so that the sending state lasts long enough to
    // be examined.
    auto saving = std::make_shared<test_support::AnswerHold>();
    auto response = answer(200, json(QJsonObject{{"message", texts("Quantities saved", "تم الحفظ")}}));
    response.hold = saving;
    sw.w.world.server.on("POST", "/api/answers/selection", response);
    sw.w.world.server.on("POST", "/api/notifications", answer(200, page({}, 0)));
    auto* confirm = find<QPushButton>(window, "confirmSelection");
    ASSERT_NE(confirm, nullptr);
    auto* sending = find<QWidget>(window, "confirmSending");
    ASSERT_NE(sending, nullptr);
    EXPECT_FALSE(sending->isVisibleTo(confirm));
    // The second click follows before the event loop runs again, so the sheet must refuse it at
    // once and not only after the spinner has appeared.
    confirm->click();
    confirm->click();
    // While it is sent: the spinner in its 150 x 30 box, no text.
    ASSERT_TRUE(test_support::waitUntil([&] { return sending->isVisibleTo(confirm); }));
    EXPECT_EQ(confirm->text(), QString());
    EXPECT_EQ(sending->size(), QSize(150, 30));
    ASSERT_NE(sending->findChild<AppSpinner*>(), nullptr);
    EXPECT_EQ(sending->findChild<AppSpinner*>()->color(), ctx::colorScheme(confirm).onPrimary);
    // The request has reached the server by now, so the next click falls while the answer is still
    // outstanding.
    ASSERT_TRUE(test_support::waitUntil([&] { return saving->holding() == 1; }));
    confirm->click();  // on the spinner
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_TRUE(sending->isVisibleTo(confirm));
    EXPECT_NE(find<QWidget>(window, "notificationDetailsPage"), nullptr);  // kept until the answer comes
    saving->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>(window, "notificationDetailsPage") == nullptr; }));
    const auto sent = sw.w.requestsTo("/api/answers/selection");
    // Three clicks in all, one request.
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = parse(sent[0].body);
    EXPECT_EQ(body.value("order_id"), 7);
    // The rows are sent in table order, and the unticked one keeps its place with 0 instead of
    // being left out, so the server can match them by position.
    EXPECT_EQ(body.value("response"), (QJsonArray{QJsonObject{{"qty", 2}}, QJsonObject{{"qty", 0}}}));
    // The sheet was given this very object, so the read mark can be seen through the test's own
    // pointer.
    EXPECT_TRUE(n->isRead());
    closeModals(themed);
}

TEST_F(AnswerSheetsTest, UploadsSendTheCheckedFilesAndRefuseChangedOnes) {
    QTemporaryDir dir;
    const QString one = writeFile(dir, "one.pdf", "%PDF-one");
    // Same bytes as one.pdf under another name, so both have the same digest and only the first
    // becomes a row.
    const QString copy = writeFile(dir, "copy.pdf", "%PDF-one");
    // One byte over the limit of 1024 KiB; the next file is exactly on it.
    const QString big = writeFile(dir, "big.pdf", QByteArray(1048577, 'x'));
    const QString exactly = writeFile(dir, "exact.pdf", QByteArray(1048576, 'y'));
    const QString typed = writeFile(dir, "notes.exe", "MZ");
    auto n = entityOf<DynamicUploadFilesNotificationEntity>(upload("4"));
    UploadFileNotificationModal::show(&themed.scope(), n, sw.deps);
    QWidget& window = themed.window();
    ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>(window, "uploadFileContent") != nullptr; }));
    settle(sw, window);
    auto* content = find<UploadFileNotificationPageContent>(window, "uploadFileContent");
    ASSERT_NE(content, nullptr);
    ASSERT_FALSE(content->reviewMode());

    // Nothing valid yet: Send sends nothing.
    content->sendButton()->click();
    // Six paths give three rows: the copy is a duplicate, notes.exe is not taken, and gone.pdf
    // does not exist. big.pdf does get a row, marked as too large.
    test_support::await(content->uploadWidget()->addPicked({one, copy, big, exactly, typed, dir.filePath("gone.pdf")}));
    ASSERT_TRUE(test_support::waitUntil([&] { return sw.deps.upload->files().size() == 3; }));
    settle(sw, window);  // the tiles show the files' states a step after the list holds them
    QStringList names;
    // An exclamation mark after the name stands for an invalid row, so order and validity are
    // compared in one list.
    for (const FileValueRef& f : sw.deps.upload->files()) names.append(f->name + (f->isValid ? "" : "!"));
    EXPECT_EQ(names, (QStringList{"one.pdf", "big.pdf!", "exact.pdf"}));
    EXPECT_NE(find<QWidget>(window, "fileTile-big.pdf"), nullptr);
    EXPECT_TRUE(find<QWidget>(window, "fileTile-big.pdf")->findChild<QWidget*>("fileTooLarge")->isVisibleTo(&window));
    EXPECT_FALSE(find<QWidget>(window, "fileTile-one.pdf")->findChild<QWidget*>("fileTooLarge")->isVisibleTo(&window));

    // A file grown after it was checked is refused by name; nothing is sent.
    writeFile(dir, "exact.pdf", QByteArray(1048577, 'y'));
    content->sendButton()->click();
    sw.w.settle();
    EXPECT_TRUE(sw.w.requestsTo("/api/answers/upload").empty());
    // Puts back the same bytes, so the file matches its row again and the next send can go out.
    writeFile(dir, "exact.pdf", QByteArray(1048576, 'y'));

    // A failed send keeps the page and its files; Send works again.
    sw.w.world.server.onNext("POST", "/api/answers/upload", answer(422, json(QJsonObject{{"message", texts("Closed")}})));
    content->sendButton()->click();
    ASSERT_TRUE(sw.w.waitOps([](const NotificationFeatureState& s) {
        return std::holds_alternative<NotificationOperationsError>(s.historyState);
    }));
    // The error state has been seen on the bloc; this lets the page react to it before its button
    // is looked at.
    QApplication::processEvents();
    EXPECT_TRUE(content->sendButton()->isEnabled());
    EXPECT_EQ(sw.deps.upload->files().size(), 3);
    // Removes the refused request from the record, so that the first entry read below belongs to
    // the send that succeeds.
    sw.w.world.server.clearRequests();
    sw.w.world.server.on("POST", "/api/answers/upload", answer(200, json(QJsonObject{{"message", texts("Received")}})));
    sw.w.world.server.on("POST", "/api/notifications", answer(200, page({}, 0)));
    content->sendButton()->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return !sw.w.requestsTo("/api/answers/upload").empty(); }));
    const auto form = sw.w.requestsTo("/api/answers/upload").at(0);
    QStringList sentFiles;
    for (const FormPart& p : formParts(form))
        if (p.name == "attachments[]") sentFiles.append(p.fileName + ":" + QString::number(p.content.size()));
    // The invalid big.pdf is left out and the others keep their order. The 8 is the length of
    // "%PDF-one".
    EXPECT_EQ(sentFiles, (QStringList{"one.pdf:8", "exact.pdf:1048576"}));
    ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>(window, "uploadFileContent") == nullptr; }));
    closeModals(themed);
}

TEST_F(AnswerSheetsTest, TheReviewListsUploadedFilesByPositionAndPreviewsThem) {
    const QString base = sw.w.world.server.baseUrl();
    // The lambda is called on the spot, so the server is given a finished response and not a
    // function.
    sw.w.world.server.on("GET", "/files/report.final.PDF", [] {
        LoopbackHttpServer::Response r;
        r.body = "not really a picture";
        r.contentType = "application/pdf";
        return r;
    }());
    sw.w.world.server.on("POST", "/api/notifications/uploaded-files",
                         answer(200, json(QJsonObject{{"user_files_response",
                                                       QJsonArray{QJsonObject{{"file_name", "report.final.PDF"}, {"url", base + "/files/report.final.PDF"}},
                                                                  QJsonObject{{"file_name", "scan"}, {"url", base + "/files/scan"}},
                                                                  QJsonObject{{"file_name", "c.pdf"}, {"url", base + "/files/c.pdf"}}}}})));
    // With the date as third argument the page opens as a review of files already sent; the
    // answering test above passes none.
    auto n = entityOf<DynamicUploadFilesNotificationEntity>(upload("4", 1024, "2026-05-01T11:00:00"));
    UploadFileNotificationModal::show(&themed.scope(), n, sw.deps);
    QWidget& window = themed.window();
    // A tile is named by its position and the part after the last dot, so report.final.PDF becomes
    // uploaded_file_1.PDF. The name "scan" has no dot and serves whole as the ending.
    ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>(window, "fileTile-uploaded_file_1.PDF") != nullptr; }));
    EXPECT_NE(find<QWidget>(window, "fileTile-uploaded_file_2.scan"), nullptr);
    // The exact extension "pdf" opens outside; "PDF" opens the preview.
    QTest::mouseClick(find<QWidget>(window, "fileTile-uploaded_file_3.pdf"), Qt::LeftButton);
    // The click on the third tile reached the outside opener, with no preview involved.
    EXPECT_EQ(sw.opened.size(), 1);
    QTest::mouseClick(find<QWidget>(window, "fileTile-uploaded_file_1.PDF"), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] {
        auto* review = find<S3FileReviewWidget>(window, "s3FileReview");
        return review && !review->isLoading();
    }));
    // The file loads without an error but its content cannot be shown, so the viewer says so
    // instead of staying on its loading state.
    EXPECT_EQ(find<S3FileReviewWidget>(window, "s3FileReview")->shownMessage(), "Preview not supported for this file type.");
    closeModals(themed);

    // Server names never become local paths; a preview over 64 MiB fails.
    EXPECT_EQ(PreviewDownloader::localNameOf(QUrl("http://h/a/..%2F..%2Fetc%2Fpasswd")), "passwd");
    EXPECT_EQ(PreviewDownloader::localNameOf(QUrl("http://h/dir/")), "");
    sw.w.world.server.on("GET", "/files/huge.txt", [] {
        LoopbackHttpServer::Response r;
        r.contentType = "text/plain";
        // Streams up to 70 blocks of 1 MiB, so the limit of 64 MiB is passed while data is still
        // coming. The loop ends early when a block can no longer be written.
        r.stream = [](const LoopbackHttpServer::Writer& write) {
            const QByteArray block(1 << 20, 'z');
            for (int i = 0; i < 70; ++i)
                if (!write(block)) return;
        };
        return r;
    }());
    const auto huge = test_support::await(sw.previews.download(QUrl(base + "/files/huge.txt")));
    ASSERT_FALSE(huge.has_value());
    EXPECT_TRUE(huge.error().contains("64 MiB"));
    // An address with another scheme than http ends in an error value as well.
    const auto ftp = test_support::await(sw.previews.download(QUrl("ftp://h/x.txt")));
    EXPECT_FALSE(ftp.has_value());
}

// A long message: collapsed it takes two lines; its button opens it whole and the page scrolls
// the card into view; a text of 100 characters has no button, one of 101 has.
TEST_F(AnswerSheetsTest, AReviewCardOpensWholeAndScrollsIntoView) {
    themed.window().resize(1400, 700);
    sw.w.world.server.on("POST", "/api/notifications/uploaded-files",
                         answer(200, json(QJsonObject{{"user_files_response", QJsonArray{}}})));
    QJsonObject json = upload("6", 1024, "2026-05-01T11:00:00");
    // Exactly 100 characters, the longest title that gets no button.
    json["title"] = texts(QString(100, QLatin1Char('t')));
    QString longMessage;
    // The 60 sentences come to 2330 characters, far more than two lines even on the wide window.
    for (int i = 0; i < 60; ++i) longMessage += QStringLiteral("Line %1 of the signed invoice request. ").arg(i);
    json["message"] = texts(longMessage);
    UploadFileNotificationModal::show(&themed.scope(), entityOf<DynamicUploadFilesNotificationEntity>(json), sw.deps);
    QWidget& window = themed.window();
    ASSERT_TRUE(test_support::waitUntil([&] { return find<UploadFileNotificationPageContent>(window, "uploadFileContent") != nullptr; }));
    settle(sw, window);
    auto* content = find<UploadFileNotificationPageContent>(window, "uploadFileContent");
    auto* message = find<KitText>(window, "reviewMessage");
    auto* expand = find<QToolButton>(window, "reviewMessageExpand");
    ASSERT_TRUE(content && message && expand && content->reviewScroll());
    EXPECT_FALSE(find<QToolButton>(window, "reviewTitleExpand")->isVisible());
    EXPECT_TRUE(expand->isVisible());
    // Measured before the click as the yardstick for the open and the closed-again height.
    const int collapsed = message->height();
    expand->click();
    settle(sw, window);
    // Two lines collapsed, so more than four times that means over eight lines are shown.
    EXPECT_GT(message->height(), 4 * collapsed);
    QScrollArea* scroll = content->reviewScroll();
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);  // the open message is taller than the page
    // Its card starts at the top of the view.
    QWidget* card = find<QWidget>(window, "reviewMessageCard");
    // Mapped into the viewport, so 0 means that the card's top edge lies on the upper edge of what
    // is visible, whatever the scroll position.
    EXPECT_EQ(card->mapTo(scroll->viewport(), QPoint(0, 0)).y(), 0);
    expand->click();
    settle(sw, window);
    EXPECT_EQ(message->height(), collapsed);
    // Closing shortens the page, so the scroll position has to follow: both the top and the bottom
    // edge of the card must lie inside the view.
    EXPECT_GE(card->mapTo(scroll->viewport(), QPoint(0, 0)).y(), 0);
    EXPECT_LE(card->mapTo(scroll->viewport(), QPoint(0, card->height())).y(), scroll->viewport()->height());
    closeModals(themed);
}

// Covers a wide and a phone-wide window in both reading directions. Each pass builds its own world
// and window, and the case is added to the messages because the loop would otherwise hide which
// one failed.
TEST(SelectionSheetTest, EachQuantityBoxShowsWholeInItsColumn) {
    struct Case {
        const char* language;
        int width;
    };
    for (const Case& c : {Case{"en", 1400}, Case{"ar", 1400}, Case{"en", 599}, Case{"ar", 599}}) {
        const std::string at = std::string(c.language) + " " + std::to_string(c.width);
        // Set before the window and its sheet are built, and in force for this pass only.
        ReduceMotionGuard still(true);
        SheetWorld sw;
        ThemedWindow themed(GalleryCase{false, c.language});
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        SelectionTable* table = openSelectionSheet(sw, themed, c.width);
        ASSERT_NE(table, nullptr) << at;
        for (int row = 0; row < 2; ++row) {
            auto* box = find<QComboBox>(window, QStringLiteral("quantity-%1-qty").arg(row));
            ASSERT_NE(box, nullptr) << at;
            EXPECT_EQ(box->size(), QSize(100, 30)) << at;
            // Box and cell are both expressed in viewport coordinates; comparing them in their own
            // parents' coordinates would say nothing.
            const QRect shown(box->mapTo(table->viewport(), QPoint(0, 0)), box->size());
            const QRect cell = table->visualRect(table->tableModel()->index(row, 2));
            EXPECT_TRUE(cell.contains(shown)) << at << " row " << row << ": box " << shown.x() << "+" << shown.width() << " in cell "
                                              << cell.x() << "+" << cell.width();
            // A check of its own, because a cell can reach past the edge of the viewport and its
            // box would then be cut off although it lies inside the cell.
            EXPECT_TRUE(table->viewport()->rect().contains(shown)) << at << " row " << row;
        }
        closeModals(themed);
    }
}

// The heading row has no band of its own: beside its texts, and past its last column, it shows
// the ground the rows stand on.
TEST(SelectionSheetTest, TheHeadingRowLiesOnTheTablesGround) {
    for (const GalleryCase& c : allGalleryCases()) {
        const std::string at = std::string(c.dark ? "dark " : "light ") + c.language;
        ReduceMotionGuard still(true);
        SheetWorld sw;
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        SelectionTable* table = openSelectionSheet(sw, themed, 1400);
        ASSERT_NE(table, nullptr) << at;
        const QImage picture = table->grab().toImage();
        const qreal dpr = picture.devicePixelRatio();
        // Takes a point in widget coordinates and scales it to the picture's pixels: at a ratio of
        // 2, (10, 20) is read at (20, 40).
        auto pixel = [&](QPoint p) { return picture.pixelColor((QPointF(p) * dpr).toPoint()); };
        const QHeaderView* header = table->horizontalHeader();
        const QRect heading = header->geometry();
        const QRect rows = table->viewport()->geometry();
        const int lastRow = table->tableModel()->rowCount() - 1;
        // Row positions count from the viewport, so its top is added to get table coordinates. The
        // 12 goes a little below the last row, onto bare ground.
        const int below = rows.top() + table->rowViewportPosition(lastRow) + table->rowHeight(lastRow) + 12;
        ASSERT_LT(below, rows.bottom()) << at << ": the rows leave ground below them";
        // The outer edges of all columns are gathered by minimum and maximum, because in a
        // right-to-left layout the first column is not the leftmost. The start values are swapped
        // so that the first column replaces both.
        int first = header->width(), last = 0;
        for (int i = 0; i < header->count(); ++i) {
            first = std::min(first, header->sectionViewportPosition(i));
            last = std::max(last, header->sectionViewportPosition(i) + header->sectionSize(i));
        }
        // The middle of the free strip, which lies left of the columns in Arabic and right of them
        // otherwise. With columns ending at 1000 in a heading 1200 wide, the point is 1100.
        const int past = c.arabic() ? first / 2 : (last + header->width()) / 2;
        // A strip of 40 pixels or less would put the sample too close to a column to prove
        // anything.
        ASSERT_GT(c.arabic() ? first : header->width() - last, 40) << at << ": the columns leave the heading's end free";
        // The first sample lies 6 pixels inside the name column's left edge, the second past the
        // columns.
        for (const int x : {header->sectionViewportPosition(1) + 6, past}) {
            const QPoint inHeading(heading.left() + x, heading.top() + heading.height() / 2), onGround(heading.left() + x, below);
            const QColor shown = pixel(inHeading), ground = pixel(onGround);
            // A distance of up to 2 is let through, so tiny rounding differences in the colours do
            // not fail the test.
            EXPECT_LE(test_support::colourDistance(shown, ground), 2)
                << at << " at x " << x << ": the heading shows " << shown.name().toStdString() << " over the ground "
                << ground.name().toStdString();
        }
        closeModals(themed);
    }
}

class AnswerSheetsGalleryTest : public ::testing::TestWithParam<GalleryCase> {};

// The sheets on a wide window and on a phone-wide one (the mobile class).
TEST_P(AnswerSheetsGalleryTest, TheSelectionSheetTheUploadPageAndAPreview) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    // Pins the platform's own preference to light, so that a dark picture can come only from the
    // case's setting.
    PrefersDarkGuard platformLight(false);
    SheetWorld sw;
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    QWidget& window = themed.window();
    const QString base = sw.w.world.server.baseUrl();
    sw.w.world.server.on("GET", "/files/notes.txt", [] {
        LoopbackHttpServer::Response r;
        r.body = "Invoice 1042 signed";
        r.contentType = "text/plain";
        return r;
    }());
    sw.w.world.server.on("POST", "/api/notifications/uploaded-files",
                         answer(200, json(QJsonObject{{"user_files_response",
                                                       QJsonArray{QJsonObject{{"file_name", "a.pdf"}, {"url", base + "/files/a.pdf"}},
                                                                  QJsonObject{{"file_name", "notes.txt"}, {"url", base + "/files/notes.txt"}}}}})));
    QTemporaryDir dir;
    const QString one = writeFile(dir, "one.pdf", "%PDF-one");
    const QString big = writeFile(dir, "big.pdf", QByteArray(1048577, 'x'));

    // Window, server and blocs are shared by both passes, so each screen is closed before the next
    // one opens. The width is part of every picture's name, which keeps the second pass from
    // overwriting the first.
    for (const int width : {1400, 599}) {
        const QString at = QString::number(width);
        window.resize(width, 900);
        window.show();
        QApplication::processEvents();

        SelectionNotificationModal::show(&themed.scope(), entityOf<DynamicSelectionNotificationEntity>(selection("3")), sw.deps);
        ASSERT_TRUE(test_support::waitUntil([&] { return find<SelectionTable>(window, "selectionTable") != nullptr; }));
        settle(sw, window);
        shoot(window, c, "selection_sheet_" + at);
        closeModals(themed);

        UploadFileNotificationModal::show(&themed.scope(), entityOf<DynamicUploadFilesNotificationEntity>(upload("4")), sw.deps);
        ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>(window, "uploadFileContent") != nullptr; }));
        settle(sw, window);
        auto* content = find<UploadFileNotificationPageContent>(window, "uploadFileContent");
        ASSERT_NE(content, nullptr);
        // Awaited, so the reading of both files is over before the page is settled and
        // photographed.
        test_support::await(content->uploadWidget()->addPicked({one, big}));
        settle(sw, window);
        shoot(window, c, "upload_page_answer_" + at);
        closeModals(themed);

        UploadFileNotificationModal::show(&themed.scope(),
                                          entityOf<DynamicUploadFilesNotificationEntity>(upload("5", 1024, "2026-05-01T11:00:00")), sw.deps);
        // The display name of an uploaded file follows the app's language, and the tile's object
        // name contains it, so the name to look for differs in Arabic.
        const QString second = c.arabic() ? QStringLiteral("fileTile-ملف_مرفق_2.txt") : QStringLiteral("fileTile-uploaded_file_2.txt");
        ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>(window, second) != nullptr; }));
        settle(sw, window);
        shoot(window, c, "upload_page_review_" + at);
        QTest::mouseClick(find<QWidget>(window, second), Qt::LeftButton);
        // The review widget exists before its content does; waiting for the end of loading keeps
        // the spinner out of the picture.
        ASSERT_TRUE(test_support::waitUntil([&] {
            auto* review = find<S3FileReviewWidget>(window, "s3FileReview");
            return review && !review->isLoading();
        }));
        settle(sw, window);
        shoot(window, c, "upload_preview_" + at);
        closeModals(themed);
    }
}

// Names each run after its theme and language, such as dark_en. GoogleTest needs these names to be
// unique and made of letters, digits and underscores, so a new case must differ in one of the two.
INSTANTIATE_TEST_SUITE_P(AllCases, AnswerSheetsGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });
