/*
 * Shows the locations a device can be bound to, under a search bar. The search bar is built once
 * and only the widget in resultHolder_ is swapped, so new results don't disturb typing. setResults
 * stores the new state and buildResults turns it into a placeholder, an empty state or a grid of
 * cards. This class doesn't filter the locations itself: the query in the results only words the
 * empty state, and picks and paging go out through the callbacks.
 */
#include "features/location/view/widgets/setup/steps/location_pick_step.h"

#include <QPainter>
#include <QVBoxLayout>

#include "features/location/view/widgets/setup/shared/setup_choice_grid.h"
#include "features/location/view/widgets/setup/shared/setup_location_cards.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/setup/setup_sections.h"
#include "ui_kit/widgets/setup/setup_summary.h"
#include "features/location/view/widgets/setup/steps/setup_step_intro.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/search/app_search_bar.h"

namespace {

// No locations: for a search, the text that found nothing and a way to clear it.
class LocationsEmpty : public QWidget {
public:
    LocationsEmpty(const QString& query, std::function<void()> onClear, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("locationsEmpty"));
        // Spaces alone don't count as a search: "  " gives the text for a tenant without locations
        // and no clear link.
        const bool searched = !query.trimmed().isEmpty();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 24, 0, 24);
        column->setSpacing(10);
        column->addWidget(setup_sections::tintGlyph(searched ? QStringLiteral("search") : QStringLiteral("map-pin")), 0,
                          Qt::AlignHCenter);
        auto* title = new KitText(searched ? ctx::tr2(this, QStringLiteral("No matching locations"),
                                                      QStringLiteral("لا توجد مواقع مطابقة"))
                                           : ctx::tr2(this, QStringLiteral("No locations available"),
                                                      QStringLiteral("لا توجد مواقع متاحة")),
                                  TextRole::titleSmall);
        title->setObjectName(QStringLiteral("locationsEmptyTitle"));
        title->setWeight(700);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(title, 0, Qt::AlignHCenter);
        // Holds the query as given, spaces included, and ends the sentence with its full stop in
        // both languages.
        const QString quoted = QStringLiteral("\"") + query + QStringLiteral("\".");
        auto* body = new KitText(
            searched ? ctx::tr2(this, QStringLiteral("No locations match ") + quoted,
                                QStringLiteral("لا توجد مواقع تطابق ") + quoted)
                     : ctx::tr2(this, QStringLiteral("There are no locations to set up under this tenant yet."),
                                QStringLiteral("لا توجد مواقع لإعدادها ضمن هذه المنشأة بعد.")),
            TextRole::bodyMedium);
        body->setObjectName(QStringLiteral("locationsEmptyText"));
        body->setMaxLines(0);
        body->setMaximumWidth(360);
        body->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        body->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        column->addWidget(body, 0, Qt::AlignHCenter);
        // Without a search there is nothing to clear, so the link is left out and onClear goes
        // unused.
        if (searched) {
            AppTextLink::Options options;
            options.icon = QStringLiteral("x");
            options.weight = AppTextLinkWeight::thick;
            auto* clear = new AppTextLink(ctx::tr2(this, QStringLiteral("Clear search"), QStringLiteral("مسح البحث")),
                                          std::move(onClear), options);
            clear->setObjectName(QStringLiteral("clearSearch"));
            column->addWidget(clear, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
    }
};

}  // namespace

// The controller is kept as a raw pointer and used again whenever the empty state is built, so it
// must live as long as results can still be set. The results are filled by position, with the
// query last, taken from the controller's current text or empty when there is no controller.
LocationPickStep::LocationPickStep(QList<SetupLocation> locations, std::optional<QString> selectedId,
                                   std::function<void(QString)> onSelect, const QString& tenantName,
                                   TextController* searchController, bool loading, bool loadingMore,
                                   std::optional<QString> errorMessage, std::function<void()> onRetry,
                                   std::function<void()> onLoadMore, int total, QWidget* parent)
    : QWidget(parent),
      results_{std::move(locations), std::move(selectedId), loading, loadingMore, std::move(errorMessage), total,
               searchController ? searchController->text() : QString()},
      onSelect_(std::move(onSelect)),
      onRetry_(std::move(onRetry)),
      onLoadMore_(std::move(onLoadMore)),
      searchController_(searchController) {
    setObjectName(QStringLiteral("locationPickStep"));
    auto* intro = new SetupStepIntro(
        ctx::tr2(this, QStringLiteral("Step 3 From 4"), QStringLiteral("الخطوة 3 من 4")),
        ctx::tr2(this, QStringLiteral("Which branch will this device serve?"),
                 QStringLiteral("ما الفرع الذي سيخدمه هذا الجهاز؟")),
        ctx::tr2(this,
                 QStringLiteral("Select a location under ") + tenantName +
                     QStringLiteral(". Only locations you have access to are shown."),
                 QStringLiteral("اختر موقعًا تحت ") + tenantName + QStringLiteral(". تظهر فقط المواقع التي لديك وصول إليها.")),
        this);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    AppSearchBar::Options options;
    options.hintText = ctx::tr2(this, QStringLiteral("Search branches…"), QStringLiteral("ابحث عن الفروع…"));
    // The hint doubles as the semantic label, so both stay in the same language.
    options.semanticLabel = options.hintText;
    search_ = new AppSearchBar(searchController, options, content);
    search_->setObjectName(QStringLiteral("locationSearch"));
    search_->setMaximumWidth(768);
    column->addWidget(search_);
    resultHolder_ = new QVBoxLayout;
    resultHolder_->setContentsMargins(0, 0, 0, 0);
    // The stretch factor gives the results the height left under the search bar.
    column->addLayout(resultHolder_, 1);
    setupStepFrame(this, intro, content);
    // Calls replace directly, since setResults would find its argument equal to results_ and
    // return without building anything.
    setup_sections::replace(result_, buildResults(), resultHolder_);
}

// The selection travels in the results too, so marking another card means passing results with a
// new selectedId. The early return spares the current view from being rebuilt for nothing.
void LocationPickStep::setResults(Results results) {
    if (results == results_) return;
    results_ = std::move(results);
    setup_sections::replace(result_, buildResults(), resultHolder_);
}

QWidget* LocationPickStep::buildResults() {
    // Loading and errors come first, because the list may be empty in both cases and would
    // otherwise read as "no locations".
    if (QWidget* placeholder = setup_sections::listState(results_.loading, results_.errorMessage, onRetry_, this))
        return placeholder;
    if (results_.locations.isEmpty()) {
        // The click can come long after this build. The QPointer turns null if the controller is
        // deleted meanwhile, and the click then does nothing. Clearing only empties the
        // controller; the list changes when setResults is next called.
        QPointer<TextController> controller = searchController_;
        return new LocationsEmpty(results_.query,
                                  [controller] {
                                      if (controller) controller->clear();
                                  },
                                  this);
    }
    // Read on each build, so that both numbers passed to the cards switch together: 1.5 with 350
    // when wide, 1.0 with 190 otherwise.
    const bool wide = ctx::isWide(this);
    auto* cards = new SetupLocationCards(results_.locations, results_.selectedId, onSelect_, wide ? 1.5 : 1.0,
                                         wide ? 350 : 190, this);
    // The third argument tells whether more can be loaded: 20 locations of a total of 45 gives
    // true, 45 of 45 false. The cards are handed to the grid, and the grid is what replace puts in
    // the holder.
    auto* grid = new SetupChoiceGrid(cards, results_.loadingMore, results_.locations.size() < results_.total,
                                     onLoadMore_, this);
    return grid;
}
