/*
 * Drives a select widget whose options arrive in pages from a fake remote source, and checks what
 * it lists, requests and reports. A test builds a field description, mounts the widget in a themed
 * window and then steps it by hand: opening or typing leads to a request, advancing the manual
 * clock lets typed text through, and answering a recorded call by its index delivers a page or a
 * failure. A call can be answered only once the widget has made it, and the indexes run on through
 * the whole test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/dynamic_form/widgets/paginated_select_field.h"
#include "core/helpers/clock.h"
#include "remote_options_fake.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"

namespace {

// The seeds become the field's own options, which the widget can list before a page arrives. They
// are separate from the remote part, so a test can reset that part and keep the seeds.
DynamicFilterField remoteField(bool multiple, QList<DynamicFilterOption> seeds, bool search = true, bool hasMore = true) {
    DynamicFilterField field;
    field.key = QStringLiteral("driver");
    field.labels = {{QStringLiteral("en"), QStringLiteral("Driver")}, {QStringLiteral("ar"), QStringLiteral("السائق")}};
    field.multiple = multiple;
    field.datatype = QStringLiteral("string");
    field.options = std::move(seeds);
    DynamicFilterRemote remote;
    remote.fullUrl = QStringLiteral("https://tenant.example/api/drivers");
    remote.allowSearch = search;
    remote.hasMoreOptions = hasMore;
    field.remote = remote;
    return field;
}

class PaginatedSelectFieldTest : public ::testing::Test {
protected:
    PaginatedSelectFieldTest() : themed(GalleryCase{false, "en"}) {
        themed.window().resize(700, 900);
        themed.window().show();
    }
    PaginatedSelectField* make(DynamicFilterField field, QJsonValue value = {}) {
        auto* select = new PaginatedSelectField(std::move(field), std::move(value),
                                                [this](const QJsonValue& v) { reported.push_back(v); }, source.fetcher(), clock);
        themed.scope().setChild(select);
        QApplication::processEvents();
        return select;
    }
    // Selecting all first makes the keys replace the earlier text instead of adding to it: after
    // "ab", typing " abc " leaves " abc " in the box.
    void type(PaginatedSelectField* select, const QString& text) {
        BareLineEdit* field = select->panel()->searchBar()->field();
        field->selectAll();
        QTest::keyClicks(field, text);
        QApplication::processEvents();
    }
    // Meant for options with whole-number values, since toInt turns a JSON value of another kind
    // into 0.
    static QList<int> values(const QList<DynamicFilterOption>& options) {
        QList<int> out;
        for (const DynamicFilterOption& o : options) out.append(o.value.toInt());
        return out;
    }

    ThemedWindow themed;
    ManualClock clock;
    FakeOptionsSource source;
    std::vector<QJsonValue> reported;
};

TEST_F(PaginatedSelectFieldTest, TheFirstOpeningShowsTheSeedsThenTheFirstPageDeduplicated) {
    auto* select = make(remoteField(false, namedOptions(1, 3)));
    select->toggleOpen();
    // An ASSERT rather than an EXPECT, because the next line indexes the call and must not run on
    // an empty queue.
    ASSERT_EQ(source.calls.size(), 1u);
    EXPECT_EQ(source.calls[0]->page, 1);
    EXPECT_EQ(values(select->listedOptions()), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(select->panel()->thinProgressShown());
    // Values 1 to 15 and a second 2 make 16 options, and 1 to 3 also repeat the seeds. Each value
    // may be listed once, so 15 rows remain.
    QList<DynamicFilterOption> page = namedOptions(1, 15);
    page.append(namedOptions(2, 1));
    source.answer(0, RemoteOptionsPage{page, true});
    EXPECT_EQ(select->listedOptions().size(), 15);
    EXPECT_EQ(select->panel()->footer(), FilterOptionsPanel::Footer::loadMore);
    EXPECT_EQ(select->panel()->model()->rows().first().subtitle, u"050000001");
    // A later opening loads nothing.
    select->close();
    select->toggleOpen();
    EXPECT_EQ(source.calls.size(), 1u);
}

TEST_F(PaginatedSelectFieldTest, ANewerSearchTypedDuringALoadReloadsAndOnlyItsAnswerShows) {
    auto* select = make(remoteField(false, {}));
    select->toggleOpen();
    source.answer(0, RemoteOptionsPage{namedOptions(1, 5), true});
    type(select, QStringLiteral("ab"));
    // Typing alone sends nothing; the request leaves when the manual clock has moved far enough,
    // and 350 ms is enough.
    clock.advance(std::chrono::milliseconds(350));
    ASSERT_EQ(source.calls.size(), 2u);
    EXPECT_EQ(source.calls[1]->search, u"ab");
    type(select, QStringLiteral(" abc "));
    clock.advance(std::chrono::milliseconds(200));
    type(select, QStringLiteral(" abc "));
    clock.advance(std::chrono::milliseconds(350));
    EXPECT_EQ(source.calls.size(), 2u);  // one first page at a time
    source.answer(1, RemoteOptionsPage{namedOptions(100, 2, QStringLiteral("ab")), false});
    // The "ab" answer is dropped and "abc" is asked for at once.
    ASSERT_EQ(source.calls.size(), 3u);
    // The spaces typed around the text are trimmed before it is sent.
    EXPECT_EQ(source.calls[2]->search, u"abc");
    // Options 100 and 101 from the dropped answer never entered the list. The first page stays
    // visible until the "abc" answer replaces it.
    EXPECT_EQ(values(select->listedOptions()), (QList<int>{1, 2, 3, 4, 5}));
    source.answer(2, RemoteOptionsPage{namedOptions(200, 1, QStringLiteral("abc")), false});
    EXPECT_EQ(values(select->listedOptions()), QList<int>{200});
}

TEST_F(PaginatedSelectFieldTest, AnOlderNextPageNeverJoinsANewerList) {
    auto* select = make(remoteField(true, {}));
    select->toggleOpen();
    source.answer(0, RemoteOptionsPage{namedOptions(1, 15), true});
    select->loadNextPage();
    ASSERT_EQ(source.calls.size(), 2u);
    EXPECT_EQ(source.calls[1]->page, 2);
    type(select, QStringLiteral("x"));
    clock.advance(std::chrono::milliseconds(350));
    // A pending next page does not hold a search back, unlike a pending first page: call 2 starts
    // while call 1 is still unanswered.
    ASSERT_EQ(source.calls.size(), 3u);
    // The answers come in reverse order. Call 2 sets the list to 500 and 501, then the late page
    // with 16 to 30 has to be discarded, and it must not leave the loading state on either.
    source.answer(2, RemoteOptionsPage{namedOptions(500, 2), true});
    source.answer(1, RemoteOptionsPage{namedOptions(16, 15), true});
    EXPECT_EQ(values(select->listedOptions()), (QList<int>{500, 501}));
    EXPECT_FALSE(select->loadingMore());
}

TEST_F(PaginatedSelectFieldTest, LoadMoreAfterAClosedSearchContinuesTheSearchedList) {
    auto* select = make(remoteField(true, {}));
    select->toggleOpen();
    source.answer(0, RemoteOptionsPage{namedOptions(1, 15), true});
    type(select, QStringLiteral("ah"));
    clock.advance(std::chrono::milliseconds(350));
    source.answer(1, RemoteOptionsPage{namedOptions(40, 15), true});
    select->close();
    EXPECT_TRUE(select->searchText().isEmpty());
    EXPECT_EQ(select->listedOptions().first().value.toInt(), 40);  // the searched options stay listed
    select->toggleOpen();
    // The box is empty now, but the list still belongs to "ah". The next page has to carry that
    // text, or unsearched options would be joined to a searched list.
    select->loadNextPage();
    ASSERT_EQ(source.calls.size(), 3u);
    EXPECT_EQ(source.calls[2]->search, u"ah");
    EXPECT_EQ(source.calls[2]->page, 2);
}

TEST_F(PaginatedSelectFieldTest, PagesThatAddNothingEndTheListAndFailuresShowTheirRetry) {
    auto* select = make(remoteField(false, namedOptions(1, 2)));
    select->toggleOpen();
    source.answer(0, RemoteOptionsPage{{}, true});  // an empty first page keeps the seeds
    EXPECT_EQ(values(select->listedOptions()), (QList<int>{1, 2}));
    // An empty first page leaves the page number at 1 and takes the answer's word that more
    // follows, so page loading can go on from the seeds.
    EXPECT_EQ(select->page(), 1);
    EXPECT_TRUE(select->hasMore());
    select->loadNextPage();
    source.answer(1, std::unexpected(Failure::of(QStringLiteral("down"), QStringLiteral("down"))));
    EXPECT_TRUE(select->nextPageError());
    EXPECT_EQ(select->panel()->footer(), FilterOptionsPanel::Footer::retry);
    select->loadNextPage();  // scrolling starts none while the error stands
    EXPECT_EQ(source.calls.size(), 2u);
    // Retrying is the way past the error: it asks again at once, where loadNextPage above left the
    // count at 2.
    select->retryNextPage();
    ASSERT_EQ(source.calls.size(), 3u);
    // Options 1 and 2 are already listed, so this page adds nothing. That ends the list although
    // the answer says more follows; otherwise loading could go on without ever showing a new row.
    source.answer(2, RemoteOptionsPage{namedOptions(1, 2), true});
    EXPECT_FALSE(select->hasMore());
    EXPECT_EQ(select->panel()->footer(), FilterOptionsPanel::Footer::none);

    auto* failing = make(remoteField(false, {}));
    failing->toggleOpen();
    // Both selects share the fixture's source. The first one used indexes 0 to 2, so this one's
    // first request is index 3.
    source.answer(3, std::unexpected(Failure::of(QStringLiteral("down"), QStringLiteral("down"))));
    EXPECT_EQ(failing->panel()->body(), FilterOptionsPanel::Body::error);
}

TEST_F(PaginatedSelectFieldTest, ASingleChoiceClosesAfterTheFrameAndCaptionsComeFromTheCache) {
    // The field starts with value 7 and no options, so the line can show only the raw "7" until a
    // page brings the option that names it.
    auto* select = make(remoteField(false, {}), 7);
    EXPECT_EQ(select->lineText(), u"7");
    select->toggleOpen();
    source.answer(0, RemoteOptionsPage{namedOptions(7, 2), false});
    EXPECT_EQ(select->lineText(), u"Driver 7");
    // The page holds 7 and 8, so row 1 is the option with value 8.
    select->tapRow(1);
    EXPECT_EQ(reported.back(), QJsonValue(8));
    // The choice is reported at once, but closing waits for the event loop, so the popup is still
    // open until the events are processed.
    EXPECT_TRUE(select->isOpen());
    QApplication::processEvents();
    EXPECT_FALSE(select->isOpen());
}

TEST_F(PaginatedSelectFieldTest, AFieldWithoutARemoteSourceNeverFetches) {
    DynamicFilterField field = remoteField(false, namedOptions(1, 3));
    field.remote.reset();
    auto* select = make(field);
    select->toggleOpen();
    EXPECT_TRUE(source.calls.empty());
    EXPECT_EQ(select->listedOptions().size(), 3);
    EXPECT_EQ(select->panel()->footer(), FilterOptionsPanel::Footer::none);
}

}  // namespace
