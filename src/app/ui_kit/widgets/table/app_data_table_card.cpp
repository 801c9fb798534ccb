/*
 * Lays out a toolbar, a stack of body pages and an optional footer, and picks the body page anew
 * on each setInput. Until gridShown_ turns true, render() may stop at the loading, error or empty
 * page; from then on the grid page stays current and is fed from lastColumns_ and lastRows_. Those
 * two take new data only from an input that is neither loading nor failed. Control comes back from
 * the grid through onStateManager, which applies hiddenFields_ to the new controller and arms the
 * Columns button. The menu's toggles write both that set and the controller, so the choice
 * outlives the grid.
 */
#include "ui_kit/widgets/table/app_data_table_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/table/linear_progress_line.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {
AppDivider* cardDivider() {
    AppDivider::Options o;
    o.thickness = 0.6;
    o.color = [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).outline, 0.12); };
    return new AppDivider(o);
}

// A check box glyph: filled and checked in the primary colour, or an empty rounded box.
QIcon checkIcon(const QWidget* context, bool checked) {
    const qreal dpr = context->devicePixelRatioF();
    // Sized in device pixels but drawn in logical ones: at a ratio of 2 the pixmap is 36 by 36,
    // while the coordinates below still run from 0 to 18. The ratio must be set before the painter
    // opens.
    QPixmap pm(QSize(18, 18) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(context);
    const QRectF box(2, 2, 14, 14);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.primary);
        p.drawRoundedRect(box, 3, 3);
        p.setPen(QPen(s.onPrimary, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5.5, 9), QPointF(8, 11.5), QPointF(12.5, 6.5)}));
    } else {
        p.setPen(QPen(s.onSurfaceVariant, 1.6));
        p.setBrush(Qt::NoBrush);
        // The inset is half the 1.6 pen, so the stroke's outer edge runs from 2 to 16, the same
        // extent as the filled box.
        p.drawRoundedRect(box.adjusted(0.8, 0.8, -0.8, -0.8), 3, 3);
    }
    return QIcon(pm);
}
}  // namespace

AppDataTableCard::AppDataTableCard(Options options, Input input, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("appDataTableCard"));
    auto* column = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the border that paintEvent draws.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto* toolbar = new QWidget(this);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(0);
    TextController* controller = options_.searchController;
    // ownSearch_ stays empty when the caller brings a controller; the caller's one is used but not
    // owned.
    if (!controller) {
        ownSearch_ = std::make_unique<TextController>();
        controller = ownSearch_.get();
    }
    AppSearchBar::Options so;
    so.semanticLabel = QStringLiteral("Search");
    so.hintText = options_.searchHint;
    so.onChanged = [this](const QString& t) {
        if (options_.onSearchChanged) options_.onSearchChanged(t);
    };
    so.debounce = std::chrono::milliseconds(400);
    so.clock = options_.clock;
    search_ = new AppSearchBar(controller, so, toolbar);
    search_->setMaximumWidth(520);
    row->addWidget(search_, 1);
    row->addSpacing(25);
    // Takes the surplus once the search bar has reached its 520 pixels, which keeps the actions
    // and the Columns button at the trailing edge.
    row->addStretch(0);
    if (options_.toolbarActions) row->addWidget(options_.toolbarActions, 0, Qt::AlignVCenter);
    AppToolbarIconButton::Options bo;
    bo.color = [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; };
    // Created without a press action; onStateManager sets one when there is a controller whose
    // columns can be listed.
    columnsButton_ = new AppToolbarIconButton(QStringLiteral("menu-2"),
                                              ctx::tr2(this, QStringLiteral("Columns"), QStringLiteral("الأعمدة")), {}, bo,
                                              toolbar);
    columnsButton_->setObjectName(QStringLiteral("columnsButton"));
    row->addWidget(columnsButton_, 0, Qt::AlignVCenter);
    column->addWidget(toolbar);
    column->addWidget(cardDivider());

    auto* bodyHost = new QWidget(this);
    body_ = new QStackedLayout(bodyHost);
    column->addWidget(bodyHost, 1);
    // The first widget added to a QStackedLayout becomes its current page, so the order here
    // decides what stands until render() chooses.
    for (QWidget* w : {options_.loadingWidget, options_.emptyWidget})
        if (w) body_->addWidget(w);
    gridHost_ = new QWidget(bodyHost);
    gridColumn_ = new QVBoxLayout(gridHost_);
    gridColumn_->setContentsMargins(0, 0, 0, 0);
    gridColumn_->setSpacing(0);
    overGrid_ = new QWidget(gridHost_);  // holds the error widget once the grid has shown
    overGrid_->setLayout(new QVBoxLayout);
    overGrid_->layout()->setContentsMargins(0, 0, 0, 0);
    overGrid_->hide();
    gridColumn_->addWidget(overGrid_);
    body_->addWidget(gridHost_);
    // A child of gridHost_ but in no layout, so it lies over the grid without pushing it down. Its
    // geometry has to be kept by hand, hence the event filter on gridHost_.
    progress_ = new LinearProgressLine(gridHost_);
    progress_->hide();
    gridHost_->installEventFilter(this);
    if (options_.footer) {
        column->addWidget(cardDivider());
        column->addWidget(options_.footer);
    }
    // Must come last: render() uses the stack, the grid host, the error holder and the progress
    // line made above.
    setInput(std::move(input));
}

AppDataTableCard::~AppDataTableCard() = default;

// Takes ownership of the error widget. Passing the same pointer again keeps it; a different one or
// null schedules the old widget for deletion. deleteLater waits for the event loop, so a call that
// starts in a signal of the old widget can still return through it.
void AppDataTableCard::setInput(Input input) {
    if (errorWidget_ && errorWidget_ != input.errorWidget) errorWidget_->deleteLater();
    errorWidget_ = input.errorWidget;
    input_ = std::move(input);
    render();
}

void AppDataTableCard::showBodyWidget(QWidget* w) {
    if (body_->indexOf(w) < 0) body_->addWidget(w);
    body_->setCurrentWidget(w);
}

// Before the grid has shown, loading is tested first, then the error, then missing columns.
// Loading without a loading widget falls through to the next tests.
void AppDataTableCard::render() {
    const bool error = errorWidget_ != nullptr;
    if (!gridShown_) {
        if (input_.isLoading && options_.loadingWidget) return showBodyWidget(options_.loadingWidget);
        if (error) return showBodyWidget(errorWidget_);
        if (input_.columns.isEmpty()) {
            if (options_.emptyWidget) showBodyWidget(options_.emptyWidget);
            return;
        }
    }
    gridShown_ = true;
    // A reload that arrives with isLoading set and no rows therefore leaves the previous rows on
    // screen.
    if (!input_.isLoading && !error) {
        lastColumns_ = input_.columns;
        lastRows_ = input_.rows;
    }
    // A changed key means a fresh grid. The old one is deleted at once, and its controller, being
    // its child, goes with it, which also clears the stateManager_ pointer. Under the same key the
    // grid object stays and just receives the data.
    if (!grid_ || input_.gridKey != gridKey_) {
        delete grid_;
        gridKey_ = input_.gridKey;
        AppDataGrid::Options go;
        go.onSelected = options_.onSelected;
        go.onStateManager = [this](GridController* m) { onStateManager(m); };
        grid_ = new AppDataGrid(lastColumns_, lastRows_, go, gridHost_);
        gridColumn_->addWidget(grid_, 1);
    } else {
        grid_->setInput(lastColumns_, lastRows_);
    }
    // A failed load after the grid has shown: the last rows stay, the error widget stands
    // above them in the progress line's place.
    if (error) {
        // The parent test keeps repeated renders with the same error widget from adding it to the
        // layout twice.
        if (errorWidget_->parentWidget() != overGrid_) overGrid_->layout()->addWidget(errorWidget_);
        errorWidget_->show();
    }
    overGrid_->setVisible(error);
    progress_->setVisible(input_.isLoading && !error);
    // Needed on each render because a grid created just now is stacked above its older sibling,
    // and the raise brings the line back on top.
    placeProgress();
    body_->setCurrentWidget(gridHost_);
}

void AppDataTableCard::placeProgress() {
    progress_->setGeometry(0, 0, gridHost_->width(), 2);
    progress_->raise();
}

// The host already has its new width when the resize event arrives, so placeProgress can read it
// here. The base class result is returned, so the event still reaches the host.
bool AppDataTableCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridHost_ && event->type() == QEvent::Resize) placeProgress();
    return QWidget::eventFilter(watched, event);
}

// Derived from the page that is really current, not from the input; whatever matches no known
// page, null included, counts as empty.
AppDataTableCard::Body AppDataTableCard::body() const {
    QWidget* current = body_->currentWidget();
    if (current == gridHost_) return Body::grid;
    if (current && current == options_.loadingWidget) return Body::loading;
    if (current && current == errorWidget_) return Body::error;
    return Body::empty;
}

GridController* AppDataTableCard::stateManager() const { return stateManager_.data(); }

// isHidden() reports the widget's own flag, so the answer also holds while the card itself is not
// on screen; isVisible() would be false then.
bool AppDataTableCard::progressShown() const { return !progress_->isHidden(); }
bool AppDataTableCard::errorOverGridShown() const { return !overGrid_->isHidden() && body() == Body::grid; }

// hiddenFields_ has the last word: with "phone" in the set, a new grid's phone column is hidden,
// and a column the grid hides but the set lacks is shown. Internal fields are left as they are.
void AppDataTableCard::onStateManager(GridController* manager) {
    for (const GridColumn& c : manager->columns()) {
        if (isInternalField(c.field)) continue;
        const bool hide = hiddenFields_.contains(c.field);
        if (manager->isHidden(c.field) != hide) manager->hideColumn(c.field, hide);
    }
    if (manager != stateManager_) {
        stateManager_ = manager;
        // Runs on a later pass of the event loop, and not at all if the card is gone by then. The
        // press action looks up stateManager_ when pressed, so it does not hold on to an old
        // controller.
        QTimer::singleShot(0, this, [this] {
            columnsButton_->setOnPressed([this] {
                QMenu* menu = buildColumnsMenu();
                const QRect r = columnsButton_->buttonRect();
                menu->popup(columnsButton_->mapToGlobal(r.bottomLeft()));
            });
        });
    }
    if (options_.onLoaded) options_.onLoaded(manager);
}

// Follows the model's column order, so moving a column in the header does not reorder the menu.
// Without a controller the list is empty.
QList<AppDataTableCard::MenuEntry> AppDataTableCard::columnsMenuEntries() const {
    QList<MenuEntry> out;
    if (!stateManager_) return out;
    for (const GridColumn& c : stateManager_->columns()) {
        if (isInternalField(c.field)) continue;
        out.append({c.field, c.title.isEmpty() ? QStringLiteral("(unnamed)") : c.title, !stateManager_->isHidden(c.field)});
    }
    return out;
}

QMenu* AppDataTableCard::buildColumnsMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("columnsMenu"));
    // A menu is built for each opening and deletes itself on closing, so its check marks are read
    // afresh.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const ColorScheme& s = ctx::colorScheme(this);
    const QColor fill = ctx::isDark(this) ? s.surfaceContainerHigh : QColor(Qt::white);
    QFont f = ctx::textTheme(this)[TextRole::bodyMedium].toFont();
    f.setPixelSize(13);
    f.setWeight(QFont::Medium);
    menu->setFont(f);
    menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; padding: 4px; }"
                                       "QMenu::item { min-height: 40px; padding: 4px 16px 4px 10px; }"
                                       "QMenu::icon { padding-left: 10px; }")
                            .arg(fill.name(), s.onSurface.name()));
    for (const MenuEntry& e : columnsMenuEntries()) {
        QAction* a = menu->addAction(checkIcon(this, e.visible), e.label);
        connect(a, &QAction::triggered, this, [this, field = e.field] { toggleColumn(field); });
    }
    return menu;
}

// The new state is the opposite of what the controller reports. The set is updated first because
// hideColumn emits changed(), and a listener may read hiddenFields() at that moment.
void AppDataTableCard::toggleColumn(const QString& field) {
    if (!stateManager_) return;
    const bool hide = !stateManager_->isHidden(field);
    if (hide) hiddenFields_.insert(field);
    else hiddenFields_.remove(field);
    stateManager_->hideColumn(field, hide);
}

void AppDataTableCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.outline, 0.18), 0.6));
    p.setBrush(ctx::isDark(this) ? s.surface : QColor(Qt::white));
    // Inset by half the 0.6 pen so the outline is not cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3), 12, 12);
}
