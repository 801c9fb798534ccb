#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/location/api/setup_step_views.h"

class AppSearchBar;
class QVBoxLayout;
class TextController;

// Step 3: the search bar on the page's controller and the result list below it (spinner, error
// with Retry, the empty state, or the location cards with their paging footer). The page updates
// the results in place, so the search bar keeps its focus while the user types.
class LocationPickStep : public QWidget {
public:
    using Results = SetupLocationResults;

    LocationPickStep(QList<SetupLocation> locations, std::optional<QString> selectedId,
                     std::function<void(QString)> onSelect, const QString& tenantName, TextController* searchController,
                     bool loading, bool loadingMore, std::optional<QString> errorMessage, std::function<void()> onRetry,
                     std::function<void()> onLoadMore, int total, QWidget* parent = nullptr);

    // Shows other results; nothing happens when they are the ones shown.
    void setResults(Results results);
    const Results& results() const { return results_; }
    AppSearchBar* searchBar() const { return search_; }
    QWidget* resultView() const { return result_; }

private:
    QWidget* buildResults();

    Results results_;
    std::function<void(QString)> onSelect_;
    std::function<void()> onRetry_;
    std::function<void()> onLoadMore_;
    TextController* searchController_;
    AppSearchBar* search_;
    QVBoxLayout* resultHolder_;
    QPointer<QWidget> result_;
};
