/*
 * Carries what happens in the palette to GlobalSearchBloc: a sender adds one of these structs, and
 * the bloc's onEvent receives it wrapped in the GlobalSearchEvent variant. Each struct gives its
 * own log line through describe().
 */
#pragma once

#include <QString>
#include <variant>
#include <vector>

#include "features/global_search/domain/search_command.h"

// Texts typed by the user appear in the log by their length only.
struct GlobalSearchReset {
    std::vector<SearchCommand> commands;
    QString describe() const { return QStringLiteral("GlobalSearchReset(%1 commands)").arg(commands.size()); }
};
struct GlobalSearchBack {
    QString describe() const { return QStringLiteral("GlobalSearchBack()"); }
};
struct GlobalSearchSubmitted {
    QString describe() const { return QStringLiteral("GlobalSearchSubmitted()"); }
};
struct GlobalSearchInputChanged {
    QString text;
    QString describe() const { return QStringLiteral("GlobalSearchInputChanged(%1 chars)").arg(text.size()); }
};
// Carries the whole command by value, so the event stays valid when the list it was picked from is
// replaced; the log line shows only its id.
struct GlobalSearchCommandSelected {
    SearchCommand command;
    QString describe() const { return QStringLiteral("GlobalSearchCommandSelected(") + command.id + QStringLiteral(")"); }
};
struct GlobalSearchFocusMoved {
    // The list view sends 1 for Down and -1 for Up.
    int delta = 0;
    QString describe() const { return QStringLiteral("GlobalSearchFocusMoved(%1)").arg(delta); }
};
struct GlobalSearchFilterChanged {
    QString text;
    QString describe() const { return QStringLiteral("GlobalSearchFilterChanged(%1 chars)").arg(text.size()); }
};
using GlobalSearchEvent = std::variant<GlobalSearchReset, GlobalSearchBack, GlobalSearchSubmitted, GlobalSearchInputChanged,
                                       GlobalSearchCommandSelected, GlobalSearchFocusMoved, GlobalSearchFilterChanged>;
