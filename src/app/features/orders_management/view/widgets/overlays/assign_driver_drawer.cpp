/*
 * Lets the user search for a driver, pick one and assign them to an order. AssignDriverFlow is the
 * link to the bloc: open requests drivers and shows the flow in a modal, follow passes changed
 * driver sections down to the drawer, and assign sends the chosen driver up. AssignDriverDrawer
 * knows no bloc; it reports through callbacks, and its render turns the section into one of four
 * stages. The cards come from a small model and a delegate that paints them whole. A submission
 * that succeeds closes the modal, while a failed one leaves it open for another try.
 */
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "ui_kit/widgets/modals/modal_title.h"
#include "features/orders_management/view/widgets/overlays/order_current_copy.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// fromUtf16 gets no length here, so both texts must end in a null, as u"" literals do.
QString pick(bool arabic, const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic ? ar : en); }

// The widest a window may be and still show one card per row.
bool singleColumn(const QWidget* w) { return responsive(w).isPhone(); }

}  // namespace

// The drivers of the grid; with no drivers and `skeleton` set, six placeholder cards.
class DriverCardModel : public QAbstractListModel {
public:
    explicit DriverCardModel(QObject* parent) : QAbstractListModel(parent) {}
    // Drivers and mode change together inside one reset, because the row count has a different
    // source in each mode.
    void setDrivers(QList<DriverEntity> drivers, bool skeleton) {
        beginResetModel();
        drivers_ = std::move(drivers);
        skeleton_ = skeleton;
        endResetModel();
    }
    void setSelectedId(std::optional<int> id) {
        selected_ = id;
        // The whole range is marked, which covers both the card that loses the mark and the one
        // that gains it. The check avoids building an index for row -1 when there are no drivers.
        if (!drivers_.isEmpty()) Q_EMIT dataChanged(index(0), index(int(drivers_.size()) - 1));
    }
    bool isSkeleton() const { return skeleton_; }
    const QList<DriverEntity>& drivers() const { return drivers_; }
    std::optional<int> selectedId() const { return selected_; }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        // In placeholder mode the six rows have no driver behind them, so data answers nothing and
        // callers must test isSkeleton before using a row on drivers().
        return skeleton_ ? 6 : int(drivers_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (skeleton_ || !index.isValid() || index.row() >= drivers_.size()) return {};
        if (role == Qt::DisplayRole) return drivers_[index.row()].name;
        return {};
    }

private:
    QList<DriverEntity> drivers_;
    bool skeleton_ = false;
    std::optional<int> selected_;
};

namespace {

// A driver's card: an identity glyph and the name, then "#id" and the phone as chips.
class DriverCardDelegate : public QStyledItemDelegate {
public:
    // The view is also the parent, so it outlives the delegate and the stored pointer holds.
    DriverCardDelegate(const DriverCardModel* model, QListView* view) : QStyledItemDelegate(view), model_(model), view_(view) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QWidget* w = view_;
        const ColorScheme& scheme = ctx::colorScheme(w);
        const bool rtl = w->layoutDirection() == Qt::RightToLeft;
        // Each side of the cell gives up half a gap, so neighbouring cards stand a full gap apart:
        // 6 + 6 = 12 across in two columns. These gaps must match the ones in cardSize, which adds
        // them to the cell.
        const double crossGap = singleColumn(w) ? 7 : 12;
        const double mainGap = singleColumn(w) ? 10 : 12;
        const QRectF card = QRectF(option.rect).adjusted(crossGap / 2, mainGap / 2, -crossGap / 2, -mainGap / 2);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (model_->isSkeleton()) {
            p->setPen(Qt::NoPen);
            p->setBrush(scheme.surfaceContainerHigh);
            p->drawRoundedRect(card, 12, 12);
            // Returning here needs its own restore to balance the save above, and it keeps
            // placeholder rows away from the driver lookup below.
            p->restore();
            return;
        }
        // The row is used directly on the model's list, so the view must show this model without a
        // sorting or filtering proxy between.
        const DriverEntity& driver = model_->drivers()[index.row()];
        const bool selected = model_->selectedId() == driver.id;
        QColor fill = scheme.surfaceContainerLowest;
        if (selected) {
            QColor tint = scheme.primary;
            tint.setAlphaF(0.06);
            fill = tint;
        }
        p->setPen(QPen(selected ? scheme.primary : scheme.surfaceContainer, selected ? 1.2 : 1.0));
        p->setBrush(fill);
        // The inset of 0.6 is half the 1.2 outline of a selected card, so the stroke stays inside
        // the card's rectangle.
        p->drawRoundedRect(card.adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);

        const QRectF inner = card.adjusted(12, 10, -12, -10);
        // Top row: the identity box and the name.
        const QRectF box(rtl ? inner.right() - 28 : inner.left(), inner.top(), 28, 28);
        QColor boxFill = scheme.primary;
        boxFill.setAlphaF(0.1);
        p->setPen(Qt::NoPen);
        p->setBrush(boxFill);
        p->drawRoundedRect(box, 8, 8);
        KitIcons::paint(*p, box.adjusted(6, 6, -6, -6), QStringLiteral("id"), scheme.primary);
        const QFont nameFont = ctx::font(w, TextRole::titleSmall, 600);
        p->setFont(nameFont);
        p->setPen(scheme.onSurface);
        // The 38 is the 28 wide identity box plus a gap of 10. From right to left the box sits at
        // the right edge, so the name starts at the left edge of the inner area.
        const QRectF nameRect = rtl ? QRectF(inner.left(), inner.top(), inner.width() - 38, 28)
                                    : QRectF(inner.left() + 38, inner.top(), inner.width() - 38, 28);
        const QString name = bidi::elided(driver.name, nameFont, nameRect.width());
        // AlignAbsolute keeps Qt from swapping left and right in a right-to-left layout; the side
        // has already been chosen here.
        p->drawText(nameRect, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), name);

        // Bottom row: the id chip and the phone chip.
        const QFont chipFont = ctx::font(w, TextRole::labelSmall, 600);
        const QFontMetricsF fm(chipFont);
        p->setFont(chipFont);
        // The edge where the next chip starts. It moves right after each chip, or left in a
        // right-to-left layout, so the order of the chip calls is their order on the card.
        double x = rtl ? inner.right() : inner.left();
        const double chipTop = inner.bottom() - 24;
        const auto chip = [&](const QString& icon, const QString& text, const QColor& fg, const QColor& bg) {
            // Padding 8, icon 13, gap 4, the text rounded up, 2 spare and padding 8. A text 39.4
            // wide gives 40 + 35 = 75, and the text rectangle below takes the 35 off again, which
            // leaves 40.
            const double width = 8 + 13 + 4 + std::ceil(fm.horizontalAdvance(text)) + 2 + 8;
            const QRectF r(rtl ? x - width : x, chipTop, width, 24);
            p->setPen(Qt::NoPen);
            p->setBrush(bg);
            p->drawRoundedRect(r, 12, 12);
            // The 5.5 centres the 13 high icon in the 24 high chip: (24 - 13) / 2.
            const QRectF glyph(rtl ? r.right() - 8 - 13 : r.left() + 8, r.top() + 5.5, 13, 13);
            KitIcons::paint(*p, glyph, icon, fg);
            p->setPen(fg);
            const QRectF textRect = rtl ? QRectF(r.left() + 8, r.top(), r.width() - 35, 24) : QRectF(r.left() + 25, r.top(), r.width() - 35, 24);
            p->drawText(textRect, Qt::AlignCenter, text);
            x += rtl ? -(width + 6) : width + 6;
        };
        QColor idBg = scheme.primary;
        idBg.setAlphaF(0.1);
        chip(QStringLiteral("user-square"), bidi::ltr(QStringLiteral("#%1").arg(driver.id)), scheme.primary, idBg);
        // A driver without a phone number still gets this chip, with an empty number.
        chip(QStringLiteral("phone"), bidi::ltr(driver.phoneNumber.value_or(QString())), scheme.onSurfaceVariant,
             scheme.surfaceContainerHigh);
        p->restore();
    }

    // The hint is the grid cell itself, so relayoutGrid alone decides the size of a card.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return view_->gridSize(); }

private:
    const DriverCardModel* model_;
    QListView* view_;
};

}  // namespace

AssignDriverDrawer::AssignDriverDrawer(Callbacks callbacks, bool compact, Clock* clock, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), compact_(compact), controller_(std::make_unique<TextController>()) {
    setObjectName(QStringLiteral("assignDriverDrawer"));
    // In compact form the width is left to the surrounding layout.
    if (!compact_) setFixedWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);

    AppSearchBar::Options options;
    options.height = 44;
    options.debounce = std::chrono::milliseconds(400);
    options.clock = clock;
    options.onChanged = [this](const QString& text) {
        if (callbacks_.onSearch) callbacks_.onSearch(text);
    };
    // The controller is kept by the drawer, because a retry reads the search text from it.
    search_ = new AppSearchBar(controller_.get(), options, this);
    search_->setObjectName(QStringLiteral("driverSearch"));
    column->addWidget(search_);

    auto* body = new QWidget(this);
    stack_ = new QStackedLayout(body);
    model_ = new DriverCardModel(this);
    grid_ = new QListView(body);
    grid_->setObjectName(QStringLiteral("driverGrid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new DriverCardDelegate(model_, grid_));
    grid_->setViewMode(QListView::IconMode);
    grid_->setMovement(QListView::Static);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setWrapping(true);
    grid_->setUniformItemSizes(true);
    grid_->setFrameShape(QFrame::NoFrame);
    // The view's own selection is off; the chosen driver lives in selected_, and the delegate
    // paints the mark from the model.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->viewport()->setAutoFillBackground(false);
    grid_->setSpacing(0);
    // The viewport can change size without the drawer doing so, hence the filter beside
    // resizeEvent.
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QListView::clicked, this, [this](const QModelIndex& index) { selectRow(index.row()); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    // The range can change while the value stands still, for instance when cards are added, so the
    // test for the list's end runs then too.
    connect(grid_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { onScroll(); });
    stack_->addWidget(grid_);

    skeleton_ = grid_;  // the grid in placeholder mode

    // The failed list's error state, made again for each failure.
    errorView_ = new QWidget(body);
    errorView_->setObjectName(QStringLiteral("driverError"));
    auto* errorColumn = new QVBoxLayout(errorView_);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(errorView_);

    empty_ = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/empty_box_lottie.json"), body);
    empty_->setObjectName(QStringLiteral("driverEmptyState"));
    empty_->messageText()->setObjectName(QStringLiteral("driverEmpty"));
    stack_->addWidget(empty_);
    column->addWidget(body, 1);

    moreSpinner_ = new AppSpinner(22, 2.5, std::nullopt, this);
    moreSpinner_->setObjectName(QStringLiteral("driverMoreSpinner"));
    moreSpinner_->hide();
    column->addWidget(moreSpinner_, 0, Qt::AlignHCenter);

    note_ = new KitText(QString(), TextRole::bodySmall, this);
    note_->setObjectName(QStringLiteral("driverNote"));
    // Given as a function, so the colour is looked up from the widget's scheme and not fixed here.
    note_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    note_->setMaxLines(3);
    note_->hide();
    column->addWidget(note_);

    AppActionButton::Options assignOptions;
    assignOptions.style = AppButtonStyles::primaryStyle();
    assignOptions.enabled = false;
    assign_ = new AppActionButton(QString(), [this] {
        if (selected_ && callbacks_.onSelect) callbacks_.onSelect(*selected_);
    }, assignOptions, this);
    assign_->setObjectName(QStringLiteral("driverAssign"));
    column->addWidget(assign_);

    // The empty message and the button were made without text; this callback fills them by
    // language. The grid is repainted as well, since the delegate reads the scheme's colours while
    // painting.
    ThemeFollower::install(this, [this] {
        const bool ar = ctx::isAr(this);
        empty_->messageText()->setText(pick(ar, u"No drivers found", u"لا يوجد سائقون"));
        assign_->setLabel(pick(ar, u"Assign", u"تعيين"));
        search_->field()->setPlaceholderText(pick(ar, u"Search by name, phone, ID", u"البحث بالاسم أو الهاتف أو الهوية"));
        search_->setAccessibleName(pick(ar, u"Search Driver", u"البحث عن سائق"));
        grid_->viewport()->update();
    });
    // Comes after all the children are made, because render touches the stack, the model, the
    // spinner and the button.
    render();
}

// Defined here, where TextController is a complete type, as destroying controller_ requires.
AssignDriverDrawer::~AssignDriverDrawer() = default;

void AssignDriverDrawer::setSection(const DriversSection& section) {
    section_ = section;
    render();
}

void AssignDriverDrawer::setNote(const QString& note) {
    note_->setText(note);
    // A hidden note takes no room in the column, so an empty text closes the gap.
    note_->setVisible(!note.isEmpty());
}

// Placeholders and rows out of range are ignored. The driver is copied, so the choice and the
// enabled button outlast a search whose results no longer include that driver.
void AssignDriverDrawer::selectRow(int row) {
    if (model_->isSkeleton() || row < 0 || row >= model_->drivers().size()) return;
    selected_ = model_->drivers()[row];
    model_->setSelectedId(selected_->id);
    render();
}

int AssignDriverDrawer::columns() const { return singleColumn(this) ? 1 : 2; }

// The size of a grid cell, gaps included. With a grid 448 wide and a scroll bar of 14, two columns
// get (448 - 14 - 2) / 2 = 216 each. The card in it is 216 - 12 = 204 wide and 204 / 2.2, rounded,
// 93 high, and the gap of 12 makes the cell 105 high.
QSize AssignDriverDrawer::cardSize() const {
    const int cols = columns();
    const int crossGap = cols == 1 ? 7 : 12;
    const int mainGap = cols == 1 ? 10 : 12;
    // The viewport without a vertical scroll bar's room, so a bar that comes does not rewrap.
    const int cell = std::max(120, grid_->width() - grid_->verticalScrollBar()->sizeHint().width() - 2) / cols;
    const double ratio = cols == 1 ? 4.0 : 2.2;
    return QSize(cell, int(std::round((cell - crossGap) / ratio)) + mainGap);
}

void AssignDriverDrawer::relayoutGrid() {
    const QSize size = cardSize();
    // Setting the grid size lays out all cards again, and this runs on resizes and on every
    // render, so an equal size is skipped.
    if (grid_->gridSize() != size) grid_->setGridSize(size);
}

bool AssignDriverDrawer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::Resize) relayoutGrid();
    // The event is only observed; passing it to the base lets the viewport handle its resize as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void AssignDriverDrawer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayoutGrid();
}

void AssignDriverDrawer::onScroll() {
    QScrollBar* bar = grid_->verticalScrollBar();
    // The placeholders scroll in this same grid, so the stage must be checked before asking for
    // more.
    if (!bar || stage_ != Stage::grid) return;
    // A maximum of 0 means that everything fits and there is nothing to scroll, so no request is
    // made.
    if (bar->value() >= bar->maximum() - kLoadMoreExtent && bar->maximum() > 0 && section_.list.canLoadMore() &&
        callbacks_.onLoadMore)
        callbacks_.onLoadMore();
}

// Null until the first failure. Later it returns the last error view's button, even when another
// stage is on show.
QWidget* AssignDriverDrawer::retryButton() const { return error_ ? error_->retryButton() : nullptr; }

void AssignDriverDrawer::showError(const Failure& failure) {
    // The same failure keeps its view, so repeated renders do not replace the button under the
    // user's pointer.
    if (!error_ || shownFailure_ != failure) {
        delete error_;
        error_ = new ListErrorView(failure, [this] {
            // The text is read when the button is pressed, so a retry uses what the search bar
            // holds by then.
            if (callbacks_.onRetry) callbacks_.onRetry(controller_->text());
        }, errorView_);
        error_->retryButton()->setObjectName(QStringLiteral("driverRetry"));
        errorView_->layout()->addWidget(error_);
        shownFailure_ = failure;
    }
    stack_->setCurrentWidget(errorView_);
}

void AssignDriverDrawer::render() {
    const DriverList& list = section_.list;
    // The stage is settled before the model changes, because a reset can move the scroll range and
    // so call onScroll, which reads stage_.
    if (list.isError()) stage_ = Stage::error;
    else if (const DriverList::Loaded* loaded = list.asLoaded()) stage_ = loaded->items.isEmpty() ? Stage::empty : Stage::grid;
    else stage_ = Stage::skeleton;

    const QList<DriverEntity> drivers = list.itemsOrEmpty();
    // Reset only when the mode or the drivers differ, so picking a card or starting an assignment
    // does not rebuild the grid.
    if (model_->isSkeleton() != (stage_ == Stage::skeleton) || model_->drivers() != drivers)
        model_->setDrivers(drivers, stage_ == Stage::skeleton);
    model_->setSelectedId(selected_ ? std::optional<int>(selected_->id) : std::nullopt);
    switch (stage_) {
    case Stage::skeleton:
    case Stage::grid:
        stack_->setCurrentWidget(grid_);
        break;
    case Stage::error:
        showError(list.asError()->failure);
        break;
    case Stage::empty:
        stack_->setCurrentWidget(empty_);
        break;
    }
    // Independent of the stage, so the loaded cards stay in view while more are fetched.
    moreSpinner_->setVisible(list.isLoadingMore());
    const bool assigning = section_.assign.isLoading();
    assign_->setLoading(assigning);
    // Needs a chosen driver and no assignment under way. After a failure the button comes back
    // with the same driver still chosen.
    assign_->setActionEnabled(selected_.has_value() && !assigning);
    relayoutGrid();
}

AssignDriverFlow::AssignDriverFlow(QPointer<OrdersBloc> bloc, OrderPtr order, bool compact, Clock* clock, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), order_(std::move(order)) {
    setObjectName(QStringLiteral("assignDriverFlow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    AssignDriverDrawer::Callbacks callbacks;
    callbacks.onSelect = [this](const DriverEntity& driver) { assign(driver); };
    callbacks.onSearch = [this](const QString& text) {
        if (bloc_) bloc_->add(GetDrivers{text, true});
    };
    // The false sets this apart from the requests of a search, a retry and the opening, which pass
    // true.
    callbacks.onLoadMore = [this] {
        if (bloc_) bloc_->add(GetDrivers{QString(), false});
    };
    // The bar keeps its text, and so does the reload.
    callbacks.onRetry = [this](const QString& text) {
        if (bloc_) bloc_->add(GetDrivers{text, true});
    };
    drawer_ = new AssignDriverDrawer(std::move(callbacks), compact, clock, this);
    column->addWidget(drawer_);
    if (bloc_) {
        // Taken before connecting, so follow compares with what was there at the start and does
        // not treat an older result as a change.
        last_ = bloc_->state().drivers;
        drawer_->setSection(last_);
        connect(bloc_.data(), &BlocBase::stateChanged, this, [this] { follow(); });
        // Without the bloc the flow can neither load nor assign, so it leaves the screen.
        connect(bloc_.data(), &QObject::destroyed, this, [this] { closeRoute(); });
    }
}

AssignDriverFlow* AssignDriverFlow::open(QWidget* context, QPointer<OrdersBloc> bloc, OrderPtr order, bool compact,
                                         Clock* clock) {
    // Nothing is requested or built unless context, bloc and order are all there; callers must
    // expect null.
    if (!context || !bloc || !order) return nullptr;
    // Requested before the flow is built, so if the bloc reacts at once, the constructor already
    // reads the state of this request.
    bloc->add(GetDrivers{QString(), true});
    auto* content = new AssignDriverFlow(bloc, order, compact, clock, context);
    // Four fifths of the window's height at the time of opening, for example 720 in a window 900
    // high. It is not adjusted when the window is resized later.
    content->setMinimumHeight(int(0.8 * context->window()->height()));
    AppModal::AdaptiveOptions options;
    options.showDragHandle = true;
    options.title = ctx::isAr(context) ? QStringLiteral("تعيين سائق") : QStringLiteral("Assign Driver");
    options.maxWidth = 512;
    followModalTitle(content, u"Assign Driver", u"تعيين سائق");
    [[maybe_unused]] auto shown = AppModal::adaptive(context, content, options);
    return content;
}

void AssignDriverFlow::assign(const DriverEntity& driver) {
    // submitted_ covers the time until the state shows the assignment as loading, so a second
    // press sends nothing. The state check covers an assignment that was started elsewhere.
    if (!bloc_ || submitted_ || bloc_->state().drivers.assign.isLoading()) return;
    const OrdersState& state = bloc_->state();
    // The order may have changed while the drawer was open, so the action is checked against the
    // present state. If it is no longer offered, the user gets a note and nothing is sent.
    if (!stillOffersAction(state, order_, OrderAction::assignDriver)) {
        drawer_->setNote(orderChangedMeanwhileText(ctx::isAr(this)));
        return;
    }
    // Id and status come from the state's present copy, not from the one the drawer was opened
    // with.
    const OrderPtr current = currentOrderCopy(state, order_);
    // Set before the add, so a result that arrives during the call is already recognised as this
    // flow's own.
    submitted_ = true;
    bloc_->add(AssignDriver{AssignDriverParams::of(current->id, driver.id), current->status});
}

void AssignDriverFlow::follow() {
    if (!bloc_) return;
    const DriversSection& section = bloc_->state().drivers;
    // The bloc signals every change of its state; those that leave the drivers section alone end
    // here.
    if (section == last_) return;
    // Compared before last_ is overwritten, since afterwards the two would be equal.
    const bool assignChanged = section.assign != last_.assign;
    last_ = section;
    drawer_->setSection(section);
    // An assignment this flow did not send still updates the drawer, but it brings no message and
    // does not close the modal.
    if (!assignChanged || !submitted_) return;
    const bool ar = ctx::isAr(this);
    // While the assignment is still running neither branch applies, and submitted_ stays set for
    // the next change.
    if (const OperationFlow::Loaded* loaded = section.assign.asLoaded()) {
        submitted_ = false;
        const QJsonObject message = loaded->message.message;
        // A missing language key gives an empty string, and then no message is shown.
        QString text = message.value(ar ? QStringLiteral("ar") : QStringLiteral("en")).toString();
        // Shown on the window because this flow is about to close; the failure below is shown on
        // the flow itself, which stays.
        if (!text.isEmpty()) AppFlash::show(window(), AppFlashStatus::success, text);
        closeRoute();
    } else if (const OperationFlow::Failed* failed = section.assign.asFailure()) {
        // Cleared so that assign accepts another try.
        submitted_ = false;
        const QString text = ar ? failed->failure.ar : failed->failure.en;
        if (!text.isEmpty()) AppFlash::show(this, AppFlashStatus::error, text);
    }
}

void AssignDriverFlow::closeRoute() {
    // Outside a modal route there is nothing to close and the call does nothing.
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
}
