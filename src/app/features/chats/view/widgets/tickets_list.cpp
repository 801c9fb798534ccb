/*
 * Shows the tickets as a searchable list that loads further pages as it is scrolled. User actions
 * only add events to the bloc; each state change comes back through render, which fills the model
 * and picks one of four pages: loading, empty, error or list. So the widget keeps no tickets of
 * its own outside the model. Apply sets the texts and colours for theme and language and ends in
 * render, because the error message depends on the language as well.
 */
#include "features/chats/view/widgets/tickets_list.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "features/chats/view/widgets/tickets_list_model.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/search_component.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The list's first paging point: the kit controller asks at 95 % of what it is given.
constexpr double kPageAt = 0.85;
// Counted from the press: one at y 100 refreshes once the pointer has passed 160.
constexpr int kPullDistance = 60;

// Four rounded rows, each 9 % of the window's height, 1 % apart; the kit's shimmer sweeps them.
class LoadingRows final : public WindowSizedPattern {
public:
    LoadingRows() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        for (int i = 0; i < 4; ++i) {
            SkeletonBox* row = AppSkeleton::box(20);
            rows_.append(row);
            column->addWidget(row);
        }
        // Keeps the rows at the top and leaves the rest of the page blank.
        column->addStretch(1);
    }

protected:
    void fitToWindow() override {
        const int h = ctx::deviceSizeHeight(this);
        // A window 900 high gives rows of 81 with 9 between them; the floor of 24 keeps them
        // visible in a very low window.
        for (SkeletonBox* row : rows_) row->setFixedHeight(std::max(24, int(0.09 * h)));
        layout()->setSpacing(int(0.01 * h));
    }

private:
    QList<SkeletonBox*> rows_;
};

}  // namespace

TicketsList::TicketsList(TicketPanelServices services, TextController* search, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), searchText_(search) {
    setObjectName(QStringLiteral("ticketsList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto* bar = new QHBoxLayout();
    SearchComponent::Options options;
    // The controller comes from outside and may already hold a query when the list is built.
    options.hasInput = !searchText_->text().trimmed().isEmpty();
    options.onSubmit = [this](const QString& text) {
        // Submitting blank text does nothing; going back to the main list is left to clearing the
        // field.
        if (text.trimmed().isEmpty()) return;
        services_.bloc->add(TicketChatStarted{false, true});
        services_.bloc->add(TicketChatSearchTickets{text});
    };
    options.onChanged = [this](const QString& text) {
        // Deleting the last character by hand does the same as the clear button. Spaces alone do
        // not count as empty here.
        if (text.isEmpty()) services_.bloc->add(TicketChatReturnMainList{});
    };
    options.onClear = [this] { services_.bloc->add(TicketChatReturnMainList{}); };
    searchField_ = new SearchComponent(searchText_, options, this);
    searchField_->setObjectName(QStringLiteral("ticketsSearch"));
    bar->addWidget(searchField_, 1);
    refresh_ = new KitIconButton(QStringLiteral("refresh"), 20, 40, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, this);
    refresh_->setObjectName(QStringLiteral("ticketsRefresh"));
    connect(refresh_, &QAbstractButton::clicked, this, &TicketsList::refresh);
    bar->addWidget(refresh_, 0, Qt::AlignTop);
    column->addLayout(bar);

    body_ = new QStackedWidget(this);
    loading_ = AppSkeleton::wrap(new LoadingRows);
    loading_->setObjectName(QStringLiteral("ticketsLoading"));
    // The kit's empty and error states, their animations 10 % of the window's height.
    AppFeedbackState::Options emptyLook;
    // Read once, when the list is built: 90 for a window 900 high, and never less than 48.
    emptyLook.animationHeight = std::max(48, int(0.1 * ctx::deviceSizeHeight(this)));
    empty_ = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/empty_tickets.json"), emptyLook, body_);
    empty_->setObjectName(QStringLiteral("ticketsEmpty"));
    // A copy of the empty look, so both animations have the same height; only the error page gets
    // a retry, which starts a refresh.
    AppFeedbackState::Options errorLook = emptyLook;
    errorLook.isError = true;
    errorLook.onRetry = [this] { refresh(); };
    error_ = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/fail.json"), errorLook, body_);
    error_->setObjectName(QStringLiteral("ticketsError"));
    list_ = new QListView(body_);
    list_->setObjectName(QStringLiteral("ticketsListView"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setMouseTracking(true);
    list_->setAttribute(Qt::WA_TranslucentBackground);
    list_->viewport()->setAutoFillBackground(false);
    model_ = new TicketsListModel(list_);
    tiles_ = new TicketTileDelegate(list_);
    // The view does not take ownership of a model or delegate set on it; both were given list_ as
    // their parent instead.
    list_->setModel(model_);
    list_->setItemDelegate(tiles_);
    // In a scroll area the mouse events arrive at the viewport, so a filter on list_ itself would
    // miss the drags.
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The spinner row has no ticket behind it, so it has to be ruled out before the row number
        // is used as an index.
        if (!index.isValid() || model_->isSpinner(index.row())) return;
        services_.bloc->add(TicketChatSelectTicket{model_->tickets()[index.row()]});
    });
    body_->addWidget(loading_);
    body_->addWidget(empty_);
    body_->addWidget(error_);
    body_->addWidget(list_);
    body_->setCurrentWidget(loading_);
    column->addWidget(body_, 1);

    paging_ = new AppPaginationScrollController([this] { loadMore(); }, this);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &TicketsList::onScrolled);
    connect(services_.bloc.get(), &BlocBase::stateChanged, this, [this] { render(services_.bloc->state()); });
    ThemeFollower::install(this, [this] { apply(); });

    const TicketChatFeatureState& state = services_.bloc->state();
    // A state that asks for a rebuild is fetched anew. Otherwise the bloc's present state is shown
    // at once without a fetch, and a running search gets its query back into the field.
    if (state.triggerRebuild) {
        refresh();
    } else {
        if (state.isSearch()) searchText_->setText(services_.bloc->lastQuery().value_or(QString()));
        render(state);
    }
}

// Disposed while the members its callback uses are still alive.
TicketsList::~TicketsList() { paging_->dispose(); }

QWidget* TicketsList::shownBody() const { return body_->currentWidget(); }

// Shared by the button, the error page's retry, the pull and the constructor.
void TicketsList::refresh() {
    services_.bloc->add(TicketChatStarted{false, true});
    services_.bloc->add(TicketChatFetchTickets{true});
}

// Asks for more of whatever is shown. The search event carries no text here, unlike the one sent
// on submit.
void TicketsList::loadMore() {
    if (services_.bloc->state().isSearch()) services_.bloc->add(TicketChatSearchTickets{});
    else services_.bloc->add(TicketChatFetchTickets{false});
}

void TicketsList::onScrolled() {
    QScrollBar* bar = list_->verticalScrollBar();
    // Without a scroll range there is no position to take a fraction of.
    if (bar->maximum() <= 0) return;
    // The range is scaled so that the controller's own fraction lands on kPageAt: for a maximum of
    // 1000 it is given about 895, and 95 % of that is 850.
    paging_->onScroll(bar->value(), bar->maximum() * kPageAt / AppPaginationScrollController::kTriggerFraction);
}

void TicketsList::apply() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    empty_->messageText()->setText(ctx::tr2(this, QStringLiteral("No items to display"), QStringLiteral("القائمة فارغة حاليا")));
    tiles_->setIdLabel(ctx::tr2(this, QStringLiteral(" ID: "), QStringLiteral(" المعرف: ")));
    searchField_->field()->setPlaceholderText(ctx::tr2(this, QStringLiteral("search"), QStringLiteral("بحث")));
    QColor refreshFill = scheme.primaryFixedDim.isValid() ? scheme.primaryFixedDim : scheme.primary;
    refreshFill.setAlphaF(0.3);
    // HexArgb writes the alpha into the sheet; the plain colour name would drop it and make the
    // fill opaque.
    refresh_->setStyleSheet(QStringLiteral("QAbstractButton{background:%1;border-radius:20px;}").arg(refreshFill.name(QColor::HexArgb)));
    // The tiles are drawn by the delegate, so its new label shows only after a repaint.
    list_->viewport()->update();
    render(services_.bloc->state());
}

// The cases are tested in a fixed order: error, initial and loading each return, so the rest can
// take the state as loaded. The refresh button is hidden during a search, as refreshing would
// fetch the main list.
void TicketsList::render(const TicketChatFeatureState& state) {
    refresh_->setVisible(!state.isSearch());
    if (const TicketChatError* error = errorOf(state.streaming)) {
        // One error state with its retry; no toast saying it again.
        const QString message = error->failure.message(ctx::isAr(this)).trimmed();
        error_->messageText()->setText(message.isEmpty() ? ctx::tr2(this, QStringLiteral("Something went wrong!"),
                                                                    QStringLiteral("حدث خطأ ما !"))
                                                         : message);
        body_->setCurrentWidget(error_);
        return;
    }
    if (isInitial(state.streaming)) return;  // what was shown stays until the next list comes
    if (isLoading(state.streaming)) {
        body_->setCurrentWidget(loading_);
        return;
    }
    const TicketChatLoaded* loaded = loadedOf(state.streaming);
    const TicketList tickets = loaded->tickets ? loaded->tickets->tickets : TicketList();
    if (tickets.isEmpty()) {
        // Emptied as well as hidden, so that no earlier rows remain behind the empty page.
        model_->setTickets({}, false);
        body_->setCurrentWidget(empty_);
        return;
    }
    // An unset hasReachedMax counts as more to come.
    model_->setTickets(tickets, !loaded->hasReachedMax.value_or(false));
    body_->setCurrentWidget(list_);
}

// A drag down on the main list at its top refreshes it, with a mouse, a pen or a finger.
bool TicketsList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a press with the list at its very top can begin a pull; -1 marks any other press
        // and the time after a release. Mouse tracking also sends moves without a button, and this
        // value keeps them out.
        pullStart_ = list_->verticalScrollBar()->value() == 0 ? int(static_cast<QMouseEvent*>(event)->position().y()) : -1;
        pulled_ = false;
        break;
    case QEvent::MouseMove:
        if (pullStart_ >= 0 && !pulled_ && !services_.bloc->state().isSearch() &&
            static_cast<QMouseEvent*>(event)->position().y() - pullStart_ > kPullDistance) {
            // Set before refreshing, so the further moves of the same drag do not refresh again.
            pulled_ = true;
            refresh();
        }
        break;
    case QEvent::MouseButtonRelease:
        pullStart_ = -1;
        break;
    default:
        break;
    }
    // The events are watched but not consumed, so scrolling and clicking in the list go on
    // working.
    return QWidget::eventFilter(watched, event);
}
