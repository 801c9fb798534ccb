#include "features/chats/view/widgets/msg_bubble.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QPainter>
#include <QStyleOptionViewItem>

#include "features/chats/view/widgets/chat_messages_model.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/context_extension.h"

namespace {

MessageRow local(const QString& text, bool followsLocal) {
    MessageRow row;
    row.kind = MessageRow::Kind::local;
    row.key = QStringLiteral("l") + text;
    row.text = text;
    row.time = QStringLiteral("Jan 5, 10:30 AM");
    row.isMine = true;
    row.isSending = true;
    row.followsLocal = followsLocal;
    return row;
}

// The runs one row paints at a width, on a painter of the host's direction as a painter on the
// view takes it.
std::vector<test_support::PaintedRun> paintedRuns(const MessageRow& row, QWidget* host, int width) {
    ChatMessagesModel model;
    model.setRows({row});
    MsgBubble bubble{{}};
    QStyleOptionViewItem option;
    option.widget = host;
    option.rect = QRect(0, 0, width, bubble.layout(QRect(0, 0, width, 0), row, host).bubble.bottom() + 40);
    test_support::PaintedTexts device(option.rect.size());
    {
        QPainter painter(&device);
        painter.setLayoutDirection(host->layoutDirection());
        bubble.paint(&painter, option, model.index(0));
    }
    return device.runs();
}

// Rows as the model makes them, measured and laid out on a window 1400 x 900.
class MsgBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(themed.ready());
        themed.window().resize(1400, 900);
        host = new QWidget(&themed.scope());
        themed.window().show();
    }
    GalleryCase english{false, "en"};
    ThemedWindow themed{english};
    QWidget* host = nullptr;
    MsgBubble bubble{{}};
};

TEST_F(MsgBubbleTest, LocalMessagesStandApartByAScreenShareAndTextLinesAre17High) {
    chats::ChatList msgs;
    for (const char* id : {"a", "b"}) {
        chats::LocalMessage m;
        m.id = QString::fromLatin1(id);
        m.message = QStringLiteral("hello");
        m.status = chats::MessageStatus::sending;
        msgs.localeMsg.append(m);
    }
    const QList<MessageRow> rows = ChatMessagesModel::rowsOf(msgs, 1, false);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].followsLocal);
    EXPECT_TRUE(rows[1].followsLocal);

    const QRect rect(0, 0, 600, 0);
    const double screenHeight = ctx::deviceSizeHeight(host);
    const MsgBubble::Geometry first = bubble.layout(rect, rows[0], host);
    const MsgBubble::Geometry second = bubble.layout(rect, rows[1], host);
    // The first of the block sits on its top; the next one 1.5 % of the screen height lower.
    EXPECT_NEAR(second.time.top() - first.time.top(), 0.015 * screenHeight, 0.01);

    // One line is 1.7 times the text size; two lines twice that.
    const double step = std::ceil(ctx::textStyle(host, TextRole::bodyMedium).size * 1.7);
    EXPECT_NEAR(first.text.height(), step, 0.01);
    MessageRow longer = local(QString(QStringLiteral("word ")).repeated(40).trimmed(), false);
    const MsgBubble::Geometry wrapped = bubble.layout(rect, longer, host);
    EXPECT_GT(wrapped.text.height(), step);
    EXPECT_NEAR(std::fmod(wrapped.text.height(), step), 0.0, 0.01);
}

TEST_F(MsgBubbleTest, TheBubbleKeepsAGapOf55PerCentOfTheScreenWidthAtItsEnd) {
    // A narrow conversation: 70 % of its width would reach into the gap.
    const double screenWidth = ctx::deviceSizeWidth(host);
    const QRect rect(0, 0, 200, 0);
    MessageRow theirs = local(QString(QStringLiteral("word ")).repeated(40).trimmed(), false);
    theirs.kind = MessageRow::Kind::comment;
    theirs.isMine = false;
    theirs.isSending = false;
    const MsgBubble::Geometry g = bubble.layout(rect, theirs, host);
    EXPECT_LE(g.bubble.right(), rect.width() - 0.055 * screenWidth + 0.5);
    EXPECT_LE(g.bubble.width(), 0.7 * rect.width() + 0.01);
}

// An English message on an Arabic page keeps its full stop at its end: drawn as one run with its
// last word, as on an English page, and not split off to the left by the page's direction.
TEST(MsgBubbleDirectionTest, AMessageReadsInItsOwnDirectionOnEitherPage) {
    struct Case {
        const char* language;
        QString text;
    };
    const Case cases[] = {
        {"ar", QStringLiteral("counter 2 freezes.")},
        {"en", QStringLiteral("counter 2 freezes.")},
    };
    for (const Case& c : cases) {
        ThemedWindow themed{GalleryCase{false, c.language}};
        ASSERT_TRUE(themed.ready());
        themed.window().resize(1400, 900);
        auto* host = new QWidget(&themed.scope());
        themed.window().show();
        MessageRow row = local(c.text, false);
        row.isSending = false;
        QStringList texts;
        for (const test_support::PaintedRun& run : paintedRuns(row, host, 600)) texts << run.text;
        EXPECT_TRUE(texts.contains(c.text)) << c.language << " " << c.text.toStdString() << ": "
                                            << texts.join(QStringLiteral(" | ")).toStdString();
    }
}

// A cut sender's name ends in its ellipsis at its own end on a page of either language: a Latin
// name on its right, an Arabic one on its left.
TEST(MsgBubbleDirectionTest, ACutSendersNameEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Omar Abdullah Al-Qahtani of the Riyadh Olaya and Malqa branches support desk");
    const QString arabic = QStringLiteral("عمر عبدالله القحطاني من مكتب دعم فروع الرياض في العليا والملقا والنرجس");
    for (const char* language : {"en", "ar"})
        for (const QString& name : {latin, arabic}) {
            SCOPED_TRACE(std::string(language) + (name == latin ? " Latin name" : " Arabic name"));
            ThemedWindow themed{GalleryCase{false, language}};
            ASSERT_TRUE(themed.ready());
            themed.window().resize(1400, 900);
            auto* host = new QWidget(&themed.scope());
            themed.window().show();
            MessageRow row = local(QStringLiteral("hello"), false);
            row.kind = MessageRow::Kind::comment;
            row.isMine = false;
            row.isSending = false;
            row.senderName = name;
            EXPECT_EQ(test_support::ellipsisSide(test_support::lineOf(paintedRuns(row, host, 300), name.section(u' ', 0, 0))),
                      name == latin ? Qt::AlignRight : Qt::AlignLeft);
        }
}

}  // namespace
