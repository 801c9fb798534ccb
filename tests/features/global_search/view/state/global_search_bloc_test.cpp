/*
 * Drives GlobalSearchBloc with events and a manual clock and checks the states it emits, from the
 * command list through the input step to the outcome of a submission. The fixture's send adds an
 * event and drains the posted events, while settle moves time forward so that sleeping checks and
 * the time limit can fire. ScriptedVerifier plays the check behind the "orders" command; the other
 * two commands have none. The state is read through list, input and submit, which look at the
 * bloc's current step.
 */
#include "features/global_search/view/state/global_search_bloc.h"

#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "support/await.h"
#include "support/posted_events.h"

using test_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// A verifier whose answers the test gives, one per call, after the delay on the manual clock.
struct ScriptedVerifier {
    explicit ScriptedVerifier(Clock& c) : clock(c) {}
    Clock& clock;
    std::chrono::milliseconds delay{100};
    SearchVerification answer = SearchVerificationFound{std::any(42)};
    bool throws = false;
    std::vector<QString> queries;

    // The coroutine reaches this through the lambda even after its sleep, so both the returned
    // function and the verifier must outlive a running check.
    SearchCommand::Verify verify() {
        return [this](QString q) -> QCoro::Task<SearchVerification> {
            // Recorded before the sleep, so the size of queries counts checks started, not checks
            // answered.
            queries.push_back(q);
            // The delay is read when the check starts. Changing it later affects the next check
            // and leaves a sleeping one alone.
            co_await clock.sleep(delay);
            // throws and answer are read after the sleep, so a check ends with the values in place
            // when its delay runs out, not those at its start.
            if (throws) throw std::runtime_error("boom");
            SearchVerification a = answer;
            co_return a;
        };
    }
};

// Leaving out verify gives a command whose submission succeeds without a check.
SearchCommand command(const char* id, const char* label, SearchCommand::Verify verify = {}) {
    SearchCommand c;
    c.id = QString::fromLatin1(id);
    c.section = c.id.toUpper();
    c.actionLabel = QString::fromLatin1(label);
    c.verify = std::move(verify);
    return c;
}

class GlobalSearchBlocTest : public ::testing::Test {
protected:
    // Closes the bloc while the verifier and the clock still exist; the verifier is destroyed
    // before the bloc because members go in reverse order of declaration.
    ~GlobalSearchBlocTest() override { bloc.close(); }
    // The holder moves only by posted events and the manual clock: once the posts are drained,
    // everything the event (or the time) set going has run.
    void send(GlobalSearchEvent e) {
        bloc.add(std::move(e));
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(test_support::drainPostedEvents());
    }
    void settle(std::chrono::milliseconds by) {
        // Time moves in steps of 50 ms with a drain after each, so work resumed by one step runs
        // before the next. A span that isn't a multiple of 50 is rounded up.
        for (auto t = 0ms; t < by; t += 50ms) {
            clock.advance(50ms);
            ASSERT_TRUE(test_support::drainPostedEvents());
        }
    }
    // Valid only in the list step, as input is only in the input step: both dereference without a
    // check, so assert the step first when it is in doubt.
    const CommandListStep& list() { return *bloc.state().list(); }
    const CommandInputStep& input() { return *bloc.state().input(); }
    // Gives null both outside the input step and when the submission is of another kind, so one
    // ASSERT_TRUE covers the two. The pointer belongs to the current state; fetch it again after
    // each send.
    template <class T>
    const T* submit() {
        return bloc.state().input() ? std::get_if<T>(bloc.state().input()->submit.get()) : nullptr;
    }

    // The order of these members matters: bloc and verifier are built on the clock, the connection
    // uses bloc, and three takes its check from verifier.
    ManualClock clock;
    GlobalSearchBloc bloc{clock};
    ScriptedVerifier verifier{clock};
    int emissions = 0;
    QMetaObject::Connection counting = QObject::connect(&bloc, &BlocBase::stateChanged, [this] { ++emissions; });
    std::vector<SearchCommand> three = {command("orders", "Go to order", verifier.verify()), command("tasks", "Go to task"),
                                        command("attendance", "Go to attendance")};
};

TEST_F(GlobalSearchBlocTest, ListStepFilteringAndFocus) {
    send(GlobalSearchReset{{}});
    ASSERT_TRUE(bloc.state().list());
    EXPECT_TRUE(list().commands.empty());
    int before = emissions;
    send(GlobalSearchFocusMoved{1});
    send(GlobalSearchSubmitted{});
    EXPECT_EQ(emissions, before);  // nothing fits an empty list

    send(GlobalSearchReset{three});
    // Focus stops at both ends and doesn't wrap: -1 from the first entry stays at 0, and three
    // steps down a list of three end at 2.
    send(GlobalSearchFocusMoved{-1});
    EXPECT_EQ(list().focusedIndex, 0);
    for (int i = 0; i < 3; ++i) send(GlobalSearchFocusMoved{1});
    EXPECT_EQ(list().focusedIndex, 2);

    const struct {
        const char* filter;
        int count;
        int focus;
    } filters[] = {
        {"  ORDER  ", 1, 0},  // matches "Go to order", kept as typed
        {"orders", 0, 0},     // the plural is in no label
        {"go to", 3, 0},
        {"", 3, 0},
        {"ORDERS", 0, 0},
    };
    // Matching trims the filter and ignores case, so "  ORDER  " finds "Go to order" while the
    // state keeps the spaces. Only the label counts: "orders" equals the command's id, and
    // "ORDERS" its section, yet neither matches.
    for (const auto& f : filters) {
        send(GlobalSearchFilterChanged{QString::fromLatin1(f.filter)});
        ASSERT_TRUE(bloc.state().list()) << f.filter;
        EXPECT_EQ(list().filter, QString::fromLatin1(f.filter));
        EXPECT_EQ(int(list().commands.size()), f.count) << f.filter;
        EXPECT_EQ(list().focusedIndex, f.focus) << f.filter;
    }
    send(GlobalSearchFocusMoved{2});
    send(GlobalSearchFilterChanged{QStringLiteral("task")});
    EXPECT_EQ(list().focusedIndex, 0);
    send(GlobalSearchCommandSelected{three[1]});
    // Going back from the input step clears the filter and brings back all three commands.
    send(GlobalSearchBack{});
    EXPECT_EQ(list().filter, QString());
    EXPECT_EQ(list().commands.size(), 3u);
    // The labels differ and the ids agree, so the label plays no part in equality.
    EXPECT_EQ(command("x", "a") == command("x", "b"), true);
    // Every emission is a new state, even one with the same values.
    before = emissions;
    send(GlobalSearchBack{});
    EXPECT_EQ(emissions, before + 1);
}

TEST_F(GlobalSearchBlocTest, SubmittingChecksTheTrimmedQueryOnce) {
    send(GlobalSearchReset{three});
    send(GlobalSearchCommandSelected{three[0]});
    send(GlobalSearchInputChanged{QStringLiteral("   ")});
    send(GlobalSearchSubmitted{});
    ASSERT_TRUE(submit<SubmitSuccess>());
    EXPECT_EQ(submit<SubmitSuccess>()->query, QString());
    EXPECT_TRUE(verifier.queries.empty());  // blanks skip the verifier

    send(GlobalSearchInputChanged{QStringLiteral("  12 ")});
    send(GlobalSearchSubmitted{});
    // The clock hasn't moved since the submission, so the check is still asleep.
    ASSERT_TRUE(submit<SubmitVerifying>());
    send(GlobalSearchSubmitted{});  // a second one while checking: one call
    // 150 ms is three steps, enough to pass the verifier's 100 ms delay.
    settle(150ms);
    ASSERT_EQ(verifier.queries.size(), 1u);
    EXPECT_EQ(verifier.queries[0], "12");
    ASSERT_TRUE(submit<SubmitSuccess>());
    EXPECT_EQ(submit<SubmitSuccess>()->query, "12");
    EXPECT_EQ(std::any_cast<int>(submit<SubmitSuccess>()->data), 42);

    // Not found, then typing keeps the failure, then a new check replaces it.
    verifier.answer = SearchVerificationNotFound{};
    // The input is still "  12 "; a finished submission doesn't block another check of the same
    // text.
    send(GlobalSearchSubmitted{});
    settle(150ms);
    ASSERT_TRUE(submit<SubmitFailure>());
    EXPECT_TRUE(submit<SubmitFailure>()->notFound);
    send(GlobalSearchInputChanged{QStringLiteral("13")});
    EXPECT_TRUE(submit<SubmitFailure>());
    send(GlobalSearchSubmitted{});
    EXPECT_TRUE(submit<SubmitVerifying>());
    settle(150ms);

    // A command without a verifier succeeds at once with the trimmed input.
    send(GlobalSearchCommandSelected{three[1]});
    send(GlobalSearchInputChanged{QStringLiteral(" fix sink ")});
    send(GlobalSearchSubmitted{});
    ASSERT_TRUE(submit<SubmitSuccess>());
    EXPECT_EQ(submit<SubmitSuccess>()->query, "fix sink");
}

TEST_F(GlobalSearchBlocTest, ThrowingSlowAndLateAnswers) {
    send(GlobalSearchReset{three});
    send(GlobalSearchCommandSelected{three[0]});
    send(GlobalSearchInputChanged{QStringLiteral("12")});

    verifier.throws = true;
    send(GlobalSearchSubmitted{});
    settle(150ms);
    ASSERT_TRUE(submit<SubmitFailure>());
    // An exception from the verifier ends as a failure that is neither "not found" nor carries
    // details, so the user isn't told that the order is missing.
    EXPECT_FALSE(submit<SubmitFailure>()->notFound);
    EXPECT_FALSE(submit<SubmitFailure>()->failure);

    // Past 12 s: an error without failure, and the late answer is ignored.
    verifier.throws = false;
    verifier.delay = 20s;
    send(GlobalSearchSubmitted{});
    // 11.9 s is just short of the 12 s limit; the next 200 ms bring it to 12.1 s.
    settle(11900ms);
    EXPECT_TRUE(submit<SubmitVerifying>());
    settle(200ms);
    ASSERT_TRUE(submit<SubmitFailure>());
    EXPECT_FALSE(submit<SubmitFailure>()->failure);
    const SubmitState timedOut = input().submit;
    // This reaches 21.1 s, past the verifier's 20 s, so the late answer has arrived by the time
    // the state is compared.
    settle(9s);
    EXPECT_EQ(input().submit, timedOut);

    // Back and the same command again while checking: the answer is dropped.
    verifier.delay = 500ms;
    send(GlobalSearchInputChanged{QStringLiteral("12")});
    send(GlobalSearchSubmitted{});
    send(GlobalSearchBack{});
    send(GlobalSearchCommandSelected{three[0]});
    // The check would answer at 500 ms. Selecting the same command again started a fresh input
    // step, which must stay idle although its command is the one being checked.
    settle(600ms);
    ASSERT_TRUE(submit<SubmitIdle>());
}

TEST_F(GlobalSearchBlocTest, EnterAfterBackDuringACheckSubmitsAndTheOldAnswerIsDropped) {
    // Once a droppable submission: every Enter during the old check was swallowed.
    send(GlobalSearchReset{three});
    send(GlobalSearchCommandSelected{three[0]});
    send(GlobalSearchInputChanged{QStringLiteral("old")});
    verifier.delay = 5s;
    verifier.answer = SearchVerificationNotFound{};
    send(GlobalSearchSubmitted{});
    send(GlobalSearchBack{});
    send(GlobalSearchCommandSelected{three[0]});
    send(GlobalSearchInputChanged{QStringLiteral("new")});
    verifier.answer = SearchVerificationFound{std::any(7)};
    // Applies to the second check alone; the first is already sleeping for its 5 s.
    verifier.delay = 100ms;
    send(GlobalSearchSubmitted{});
    // The abandoned check is still running here, and it must not hold up the new submission.
    ASSERT_TRUE(submit<SubmitVerifying>());
    ASSERT_EQ(verifier.queries.size(), 2u);
    EXPECT_EQ(verifier.queries[1], "new");
    // Enough for the second check at 100 ms, while the first still has 4.8 s to go.
    settle(200ms);
    ASSERT_TRUE(submit<SubmitSuccess>());
    EXPECT_EQ(submit<SubmitSuccess>()->query, "new");
    const SubmitState answered = input().submit;
    settle(5s);  // the first check's answer comes and goes unseen
    EXPECT_EQ(input().submit, answered);
}

TEST_F(GlobalSearchBlocTest, TextFormsGiveLengthsOnly) {
    // Ten digits, which is where the "10 chars" expected at the end comes from.
    const QString secret = QStringLiteral("0501234567");
    EXPECT_FALSE(GlobalSearchInputChanged{secret}.describe().contains(secret));
    EXPECT_FALSE(GlobalSearchFilterChanged{secret}.describe().contains(secret));
    const GlobalSearchPrefill prefill{secret, {}};
    EXPECT_FALSE(prefill.describe().contains(secret));
    // The text sits in the state twice, as the input and as the submitted query, so describe has
    // to leave out both.
    const GlobalSearchState s = GlobalSearchState::of(
        CommandInputStep{three[0], secret, std::make_shared<const SubmitKind>(SubmitSuccess{secret, {}})});
    EXPECT_FALSE(s.describe().contains(secret));
    EXPECT_TRUE(s.describe().contains("10 chars"));
}

}  // namespace
