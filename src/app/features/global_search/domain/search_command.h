#pragma once

#include <QCoroTask>
#include <QString>
#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "core/app_session/domain/device_mode.h"
#include "core/routing/app_route.h"
#include "features/global_search/api/global_search_prefill.h"
#include "features/global_search/domain/search_verification.h"

class QWidget;
class SearchVerifiers;

// One palette command. Two commands are the same when their ids are.
struct SearchCommand {
    using Go = std::function<void(QWidget* context, const QString& query, const std::any& data)>;
    using Verify = std::function<QCoro::Task<SearchVerification>(QString query)>;

    QString id;
    QString section;  // upper-case English in both languages
    QString sectionLabel;
    QString actionLabel;
    QString description;
    QString hint;
    Go go;
    Verify verify;  // empty: the query is taken without a check

    bool operator==(const SearchCommand& other) const { return id == other.id; }
};

// The palette's commands in both languages, and which of them a device mode is offered.
class SearchCommandRegistry {
public:
    // All five, in display order; English texts when `english`, else Arabic.
    static std::vector<SearchCommand> forLocale(bool english, std::shared_ptr<const SearchVerifiers> verifiers);
    // Those of forLocale allowed for the mode: store "orders"; personal and location-personal "tasks";
    // none unclaimed or without a session.
    static std::vector<SearchCommand> forSession(bool english, std::optional<DeviceMode> mode,
                                                 std::shared_ptr<const SearchVerifiers> verifiers);
    // Goes to the route with a prefill of the query (and data), or plainly when the query is empty.
    static void goWithQuery(AppRoute route, QWidget* context, const QString& query, const std::any& data);
};
