/*
 * Checks how keystrokes sent to a window become barcodes: characters arriving in quick succession
 * and ended by Enter are handed to a listener as one code. The fixture sends synthetic key events
 * to the focused widget and moves a manual clock between them, so typing speed is simulated
 * without waiting. One scanner serves one listener at a time, and the Stop returned for a listener
 * ends that listener alone. The tests cover what counts as a code, how listening ends and what
 * happens to a code that comes while another is handled.
 */
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include "core/helpers/clock.h"
#include "support/await.h"
#include "support/log_capture.h"

namespace {

// The code is taken by value because a coroutine keeps its parameters in its own frame, where a
// reference could outlive its source. The list is a plain pointer and must outlive the handling.
QCoro::Task<> record(QStringList* codes, QString code) {
    codes->append(code);
    co_return;
}

class DesktopBarcodeScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        page = new QWidget(&window);
        field = new QLineEdit(&window);
        layout->addWidget(page);
        layout->addWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        // Takes the focus away from the line edit. With the focus there, the typing would belong
        // to the field and no code would be gathered.
        window.setFocus();
        QCoreApplication::processEvents();
    }
    DesktopBarcodeScanner::Stop listen(QStringList* codes, std::function<void()> onEscape = {}) {
        return scanner.listenSilently(page, [codes](QString code) { return record(codes, std::move(code)); },
                                      std::move(onEscape));
    }
    // Types the text with `gap` between keys, then Enter.
    void type(const QString& text, std::chrono::milliseconds gap, bool enter = true) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        for (const QChar c : text) {
            // The key is unknown and the character stands in the event's text, so a code has to be
            // read from the text, not from the key number.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            // The clock also moves after the last character, so Enter comes one gap later and is
            // judged by the same speed as the characters.
            clock.advance(gap);
        }
        if (!enter) return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &press);
        // Runs what the key events have queued, so callers can check the codes straight after
        // typing.
        QCoreApplication::processEvents();
    }
    void escape() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        QCoreApplication::processEvents();
    }

    // Declared before the scanner, which is constructed from it; members are built in this order
    // and destroyed in reverse.
    ManualClock clock;
    DesktopBarcodeScanner scanner{clock};
    QWidget window;
    QWidget* page = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(DesktopBarcodeScannerTest, AFastCodeEndedByEnterIsOneCodeAndSlowOrFieldTypingNone) {
    QStringList codes;
    LogCapture log;
    DesktopBarcodeScanner::Stop stop = listen(&codes);
    type(QStringLiteral("6281000000113"), std::chrono::milliseconds(10));
    EXPECT_EQ(codes, QStringList{"6281000000113"});
    type(QStringLiteral("١٢٣"), std::chrono::milliseconds(10));  // Arabic-Indic digits read as ASCII
    EXPECT_EQ(codes.back(), QStringLiteral("123"));
    type(QStringLiteral("7"), std::chrono::milliseconds(10));  // no minimum length
    EXPECT_EQ(codes.back(), QStringLiteral("7"));
    codes.clear();
    // At 150 ms even the last digit and its Enter are too far apart. Otherwise that digit would
    // come out as a code, since a single character is enough, as "7" showed.
    type(QStringLiteral("6281000000113"), std::chrono::milliseconds(150));  // typed by hand
    type(QString(), std::chrono::milliseconds(10));  // Enter alone
    type(QString(201, u'1'), std::chrono::milliseconds(1));  // over 128 characters
    field->setFocus();
    type(QStringLiteral("6281000000113"), std::chrono::milliseconds(10));  // a field takes its typing
    EXPECT_TRUE(codes.isEmpty());
    // Nothing gathered is logged.
    for (const QString& line : log.allMessages()) EXPECT_FALSE(line.contains("6281000000113")) << line.toStdString();
    stop();
}

TEST_F(DesktopBarcodeScannerTest, ASecondListenerStopsTheFirstAndStopActionsRunOnce) {
    QStringList first, second;
    DesktopBarcodeScanner::Stop stopFirst = listen(&first);
    DesktopBarcodeScanner::Stop stopSecond = listen(&second);
    type(QStringLiteral("111"), std::chrono::milliseconds(10));
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(second, QStringList{"111"});
    // A Stop belongs to its own listen call, so an outdated one must not end the listener that
    // replaced it.
    stopFirst();  // after another took over: no effect on it
    EXPECT_TRUE(scanner.isListening());
    type(QStringLiteral("222"), std::chrono::milliseconds(10));
    EXPECT_EQ(second.size(), 2);
    stopSecond();
    stopSecond();
    EXPECT_FALSE(scanner.isListening());
    type(QStringLiteral("333"), std::chrono::milliseconds(10));
    EXPECT_EQ(second.size(), 2);
}

TEST_F(DesktopBarcodeScannerTest, EscapeStopsListeningAsCancelDoes) {
    QStringList codes;
    int escapes = 0;
    // The returned Stop is dropped and listening still goes on until Escape, so its lifetime does
    // not end the listening; calling it does.
    listen(&codes, [&escapes] { ++escapes; });
    escape();
    EXPECT_EQ(escapes, 1);
    EXPECT_FALSE(scanner.isListening());
    type(QStringLiteral("111"), std::chrono::milliseconds(10));
    EXPECT_TRUE(codes.isEmpty());
}

TEST_F(DesktopBarcodeScannerTest, ACodeWhileOneIsHandledIsDropped) {
    QStringList codes;
    int started = 0;
    int ended = 0;
    QPromise<void> release;  // the handling runs until the test lets it end
    release.start();
    const QFuture<void> released = release.future();
    // The coroutine reaches its captures through the lambda object even after the wait, so that
    // object must stay alive until the handling has ended.
    scanner.listenSilently(page, [&started, &ended, released](QString) -> QCoro::Task<> {
        ++started;
        co_await released;
        ++ended;
    });
    type(QStringLiteral("111"), std::chrono::milliseconds(10));
    type(QStringLiteral("222"), std::chrono::milliseconds(10));
    EXPECT_EQ(started, 1);
    release.finish();
    ASSERT_TRUE(test_support::waitUntil([&] { return ended == 1; }));
    type(QStringLiteral("333"), std::chrono::milliseconds(10));
    // The count is 2 and not 3: "222" was dropped for good, not kept and handled once "111" was
    // done.
    EXPECT_EQ(started, 2);
}

}  // namespace
