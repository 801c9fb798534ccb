#pragma once

#include <QString>
#include <any>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/helpers/failure.h"
#include "features/global_search/domain/search_command.h"

struct SubmitIdle {};
struct SubmitVerifying {};
struct SubmitSuccess {
    QString query;  // the trimmed input
    std::any data;  // what the verifier found; none without a verifier or for an empty query
};
struct SubmitFailure {
    bool notFound = false;
    std::optional<Failure> failure;
};
using SubmitKind = std::variant<SubmitIdle, SubmitVerifying, SubmitSuccess, SubmitFailure>;
// A submission's state; held by pointer and compared by identity, so every emission is seen.
using SubmitState = std::shared_ptr<const SubmitKind>;

namespace submit_states {
const SubmitState& idle();
const SubmitState& verifying();
const SubmitState& notFound();
}  // namespace submit_states

// Choosing a command: the filter as typed, the focused row and the rows shown.
struct CommandListStep {
    QString filter;
    int focusedIndex = 0;
    std::vector<SearchCommand> commands;
};
// Typing and submitting the query of the chosen command.
struct CommandInputStep {
    SearchCommand command;
    QString input;
    SubmitState submit = submit_states::idle();
};
using GlobalSearchStep = std::variant<CommandListStep, CommandInputStep>;

// The palette's state: one step, held by pointer. Two states are equal only when they hold the
// same step object.
struct GlobalSearchState {
    std::shared_ptr<const GlobalSearchStep> step;

    static GlobalSearchState of(GlobalSearchStep step) { return {std::make_shared<const GlobalSearchStep>(std::move(step))}; }
    const CommandListStep* list() const { return std::get_if<CommandListStep>(step.get()); }
    const CommandInputStep* input() const { return std::get_if<CommandInputStep>(step.get()); }
    bool operator==(const GlobalSearchState& other) const { return step == other.step; }
    // Lengths only for the typed texts.
    QString describe() const;
};
