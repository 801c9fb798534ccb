#pragma once

#include <chrono>

#include "core/state/bloc.h"
#include "features/global_search/view/state/global_search_event.h"
#include "features/global_search/view/state/global_search_state.h"

class Clock;

// The command palette's state holder, one for the run and never closed: the list step with its
// filter and focus, then the input step with the query and its check.
class GlobalSearchBloc final : public Bloc<GlobalSearchEvent, GlobalSearchState> {
public:
    static constexpr std::chrono::seconds kVerifyBound{12};

    explicit GlobalSearchBloc(Clock& clock, QObject* parent = nullptr);

protected:
    QCoro::Task<> onEvent(GlobalSearchEvent event, Emitter emit) override;
    // Submissions run side by side: one arriving while the step shows a running check is ignored
    // by the handler itself, and a later answer counts only for the newest check.
    EventMode modeOf(std::size_t alternative) const override;

private:
    QCoro::Task<> onSubmitted(Emitter emit);
    void onFilterChanged(const QString& text, const Emitter& emit);

    Clock& clock_;
    std::vector<SearchCommand> commands_;
    quint64 checks_ = 0;
};
