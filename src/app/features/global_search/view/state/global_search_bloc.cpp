/*
 * Drives the palette as a state machine with two steps: a filtered command list and the input for
 * one chosen command. Events replace the whole state, while commands_ keeps the unfiltered list
 * that filtering and going back start from. Submitting runs the command's verifier against a time
 * bound, and whichever finishes first settles a shared VerificationRace. Since the state can
 * change during that wait, the answer is applied only if the same check is still current.
 */
#include "features/global_search/view/state/global_search_bloc.h"

#include <QObject>
#include <qcorosignal.h>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"

namespace submit_states {
// One shared immutable instance serves every idle state; the reference stays valid because the
// static is never reassigned.
const SubmitState& idle() {
    static const SubmitState state = std::make_shared<const SubmitKind>(SubmitIdle{});
    return state;
}
const SubmitState& verifying() {
    static const SubmitState state = std::make_shared<const SubmitKind>(SubmitVerifying{});
    return state;
}
const SubmitState& notFound() {
    static const SubmitState state = std::make_shared<const SubmitKind>(SubmitFailure{true, std::nullopt});
    return state;
}
}  // namespace submit_states

// Gives lengths in place of the filter, input and query, so what the user typed does not appear in
// the description.
QString GlobalSearchState::describe() const {
    if (const CommandListStep* l = list())
        return QStringLiteral("CommandListStep(filter: %1 chars, focusedIndex: %2, commands: %3)")
            .arg(l->filter.size())
            .arg(l->focusedIndex)
            .arg(l->commands.size());
    const CommandInputStep* i = input();
    if (!i) return QStringLiteral("GlobalSearchState()");
    QString submit = QStringLiteral("SubmitIdle");
    if (std::holds_alternative<SubmitVerifying>(*i->submit)) submit = QStringLiteral("SubmitVerifying");
    if (const auto* s = std::get_if<SubmitSuccess>(i->submit.get()))
        submit = QStringLiteral("SubmitSuccess(query: %1 chars)").arg(s->query.size());
    if (const auto* f = std::get_if<SubmitFailure>(i->submit.get()))
        submit = QStringLiteral("SubmitFailure(notFound: %1)").arg(f->notFound ? "true" : "false");
    return QStringLiteral("CommandInputStep(command: %1, input: %2 chars, submit: %3)")
        .arg(i->command.id)
        .arg(i->input.size())
        .arg(submit);
}

namespace {

// The first of the verifier's answer and the time bound.
class VerificationRace : public QObject {
    Q_OBJECT
public:
    std::optional<SearchVerification> result;
    // The first value wins and later ones are dropped, so done is emitted at most once.
    void settle(SearchVerification value) {
        if (result) return;
        result = std::move(value);
        Q_EMIT done();
    }
Q_SIGNALS:
    void done();
};

// Takes everything by value because it runs detached: its frame keeps the race and the verify
// callback, with its captures, alive until the verifier ends. A thrown exception becomes an error
// without a failure.
QCoro::Task<> runVerifier(std::shared_ptr<VerificationRace> race, SearchCommand::Verify verify, QString query) {
    SearchVerification answer = SearchVerificationError{};
    try {
        answer = co_await verify(std::move(query));
    } catch (...) {
        answer = SearchVerificationError{};
    }
    race->settle(std::move(answer));
}

// Is not cancelled when the verifier wins; it sleeps to the end and its settle is then ignored.
// The clock is held by reference and must outlive that sleep.
QCoro::Task<> runBound(std::shared_ptr<VerificationRace> race, Clock& clock, std::chrono::milliseconds bound) {
    co_await clock.sleep(bound);
    race->settle(SearchVerificationError{});
}

// Copies the step first, so the argument may point into the current state that the emitted one
// replaces.
GlobalSearchState withSubmit(const CommandInputStep& step, SubmitState submit) {
    CommandInputStep next = step;
    next.submit = std::move(submit);
    return GlobalSearchState::of(std::move(next));
}

}  // namespace

GlobalSearchBloc::GlobalSearchBloc(Clock& clock, QObject* parent)
    : Bloc(GlobalSearchState::of(CommandListStep{}), parent), clock_(clock) {}

EventMode GlobalSearchBloc::modeOf(std::size_t alternative) const {
    // The number is a position among the event alternatives, so reordering them changes which
    // event runs concurrently.
    return alternative == 2 ? EventMode::concurrent : EventMode::sequential;
}

void GlobalSearchBloc::onFilterChanged(const QString& text, const Emitter& emit) {
    const QString match = text.toLower().trimmed();
    std::vector<SearchCommand> shown;
    // Filters the full list, not the one on display, so shortening the text brings commands back.
    for (const SearchCommand& c : commands_)
        if (match.isEmpty() || c.actionLabel.toLower().contains(match)) shown.push_back(c);
    int focus = 0;
    if (const CommandListStep* list = state().list()) focus = list->focusedIndex;
    // Keeps the focus inside the shorter list: index 4 with two matches becomes 1. The empty case
    // is split off because clamp needs an upper limit no lower than 0.
    focus = shown.empty() ? 0 : std::clamp(focus, 0, int(shown.size()) - 1);
    emit(GlobalSearchState::of(CommandListStep{text, focus, std::move(shown)}));
}

QCoro::Task<> GlobalSearchBloc::onEvent(GlobalSearchEvent event, Emitter emit) {
    if (auto* reset = std::get_if<GlobalSearchReset>(&event)) {
        commands_ = reset->commands;
        emit(GlobalSearchState::of(CommandListStep{QString(), 0, commands_}));
    } else if (std::holds_alternative<GlobalSearchBack>(event)) {
        emit(GlobalSearchState::of(CommandListStep{QString(), 0, commands_}));
    } else if (auto* selected = std::get_if<GlobalSearchCommandSelected>(&event)) {
        emit(GlobalSearchState::of(CommandInputStep{selected->command, QString(), submit_states::idle()}));
    } else if (auto* changed = std::get_if<GlobalSearchInputChanged>(&event)) {
        if (const CommandInputStep* step = state().input()) {
            CommandInputStep next = *step;
            next.input = changed->text;
            emit(GlobalSearchState::of(std::move(next)));
        }
    } else if (auto* moved = std::get_if<GlobalSearchFocusMoved>(&event)) {
        if (const CommandListStep* step = state().list(); step && !step->commands.empty()) {
            CommandListStep next = *step;
            // Stops at the ends without wrapping: with five commands, index 4 moved by 1 stays 4.
            next.focusedIndex = std::clamp(step->focusedIndex + moved->delta, 0, int(step->commands.size()) - 1);
            emit(GlobalSearchState::of(std::move(next)));
        }
    } else if (auto* filter = std::get_if<GlobalSearchFilterChanged>(&event)) {
        onFilterChanged(filter->text, emit);
    } else if (std::holds_alternative<GlobalSearchSubmitted>(event)) {
        co_await onSubmitted(emit);
    }
}

QCoro::Task<> GlobalSearchBloc::onSubmitted(Emitter emit) {
    const CommandInputStep* step = state().input();
    // A second submit during a running check is ignored, as is one outside the input step.
    if (!step || std::holds_alternative<SubmitVerifying>(*step->submit)) co_return;
    // Command and query are copied because they are needed after the wait, when `step` may point
    // to a replaced state.
    const SearchCommand command = step->command;
    const QString query = step->input.trimmed();
    // Succeeds at once with no data when there is nothing to check or nothing to check with.
    if (!command.verify || query.isEmpty()) {
        emit(withSubmit(*step, std::make_shared<const SubmitKind>(SubmitSuccess{query, {}})));
        co_return;
    }
    // Numbers this check, so that after the wait an older one can tell that a newer one has
    // started.
    const quint64 check = ++checks_;
    emit(withSubmit(*step, submit_states::verifying()));

    QPointer<GlobalSearchBloc> self(this);
    auto race = std::make_shared<VerificationRace>();
    detached(runVerifier(race, command.verify, query));
    detached(runBound(race, clock_, kVerifyBound));
    // The verifier may settle before this point without suspending. Its done signal would then
    // already be past, and waiting for it would never end.
    if (!race->result) co_await qCoro(race.get(), &VerificationRace::done);
    // `self` is tested first, because the bloc may be gone and its members must not be touched
    // then.
    if (!self || isClosed() || check != checks_) co_return;
    // Reads the state afresh. If the user went back, or chose the command again and so has an idle
    // submit, the answer is dropped.
    const CommandInputStep* now = state().input();
    if (!now || now->command.id != command.id || !std::holds_alternative<SubmitVerifying>(*now->submit)) co_return;

    SubmitState outcome;
    // The result is set by now, since settle stores it before emitting done. The last branch can
    // use std::get because the other two alternatives are ruled out.
    if (auto* found = std::get_if<SearchVerificationFound>(&*race->result))
        outcome = std::make_shared<const SubmitKind>(SubmitSuccess{query, found->data});
    else if (std::holds_alternative<SearchVerificationNotFound>(*race->result))
        outcome = submit_states::notFound();
    else
        outcome = std::make_shared<const SubmitKind>(
            SubmitFailure{false, std::get<SearchVerificationError>(*race->result).failure});
    emit(withSubmit(*now, std::move(outcome)));
}

#include "global_search_bloc.moc"
