/*
 * Builds the tenant choice card, the scrolling frame around choice cards and the link that asks
 * for more of them. Both grid constructors meet in build, which stacks the cards, an optional
 * footer and a stretch in a column and puts that column in a scroll area. Taps and load-more
 * requests leave through the callbacks given at construction. Selection and loading flags are read
 * only while the widgets are built, so a change of either needs new widgets.
 */
#include "features/location/view/widgets/setup/shared/setup_choice_grid.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/widgets/setup/setup_accent.h"
#include "ui_kit/widgets/setup/setup_sections.h"
#include "ui_kit/widgets/setup/setup_summary.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/cards/app_grid.h"
#include "ui_kit/widgets/cards/app_selectable_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"

SetupLoadMoreButton::SetupLoadMoreButton(std::function<void()> onPressed, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupLoadMore"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    AppTextLink::Options options;
    options.icon = QStringLiteral("chevron-down");
    options.size = AppTextLinkSize::medium;
    options.weight = AppTextLinkWeight::thick;
    auto* link = new AppTextLink(ctx::tr2(this, QStringLiteral("Load more"), QStringLiteral("عرض المزيد")),
                                 std::move(onPressed), options);
    link->setObjectName(QStringLiteral("setupLoadMoreLink"));
    row->addWidget(link, 0, Qt::AlignHCenter);
}

// Wraps loose cards in an AppGrid first and keeps it in grid_; the other constructor leaves grid_
// null, so callers of grid() must allow for that.
SetupChoiceGrid::SetupChoiceGrid(std::vector<QWidget*> cards, double aspectRatio, double maxCardWidth, bool loadingMore,
                                 bool canLoadMore, std::function<void()> onLoadMore, QWidget* parent)
    : QWidget(parent) {
    AppGrid::Options options;
    options.maxCrossAxisExtent = maxCardWidth;
    options.childAspectRatio = aspectRatio;
    grid_ = new AppGrid(std::move(cards), options);
    build(grid_, loadingMore, canLoadMore, std::move(onLoadMore));
}

SetupChoiceGrid::SetupChoiceGrid(QWidget* cards, bool loadingMore, bool canLoadMore, std::function<void()> onLoadMore,
                                 QWidget* parent)
    : QWidget(parent) {
    build(cards, loadingMore, canLoadMore, std::move(onLoadMore));
}

// Runs once per grid, from a constructor, because it installs the widget's only layout. The
// content column has no parent until the scroll area takes it over.
void SetupChoiceGrid::build(QWidget* cards, bool loadingMore, bool canLoadMore, std::function<void()> onLoadMore) {
    setObjectName(QStringLiteral("setupChoiceGrid"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(16);
    column->addWidget(cards);
    // Loading wins over the link, so a second request can't be started from here while one runs.
    // With canLoadMore set but an empty callback there is no footer and footer_ stays null.
    if (loadingMore) footer_ = new SetupSectionLoading(48, this);
    else if (canLoadMore && onLoadMore) footer_ = new SetupLoadMoreButton(std::move(onLoadMore), this);
    if (footer_) column->addWidget(footer_);
    // Takes up the spare height when the viewport is taller than the cards, which keeps them at
    // the top instead of spread out.
    column->addStretch(1);
    scroll_ = setup_sections::scrollArea(content, this);
    scroll_->setObjectName(QStringLiteral("setupChoiceScroll"));
    outer->addWidget(scroll_);
}

SetupChoiceCard::SetupChoiceCard(const QString& name, const QString& initials, const std::optional<QString>& logoPath,
                                 bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), selected_(selected) {
    setObjectName(QStringLiteral("setupChoiceCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The casts give both branches one pointer type, which the conditional needs. The choice rests
    // on whether a path is present, not on its text, so an empty path still goes to TenantLogo,
    // which is handed a monogram too.
    QWidget* logo = logoPath ? static_cast<QWidget*>(new TenantLogo(*logoPath, 44, 10, new SetupMonogram(initials)))
                             : static_cast<QWidget*>(new SetupMonogram(initials));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    auto* title = new KitText(name, TextRole::labelLarge);
    title->setObjectName(QStringLiteral("setupChoiceName"));
    title->setWeight(600);
    title->setMaxLines(2);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Captures the flag by value, and takes the theme colour from the widget passed in, so the
    // function doesn't depend on this card's members.
    title->setColor([selected](const QWidget* w) { return selected ? setupAccent() : ctx::colorScheme(w).onSurface; });
    column->addWidget(title);
    auto* card = new AppSelectableCard(content, selected, std::move(onTap), QMarginsF(12, 12, 12, 12));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}
