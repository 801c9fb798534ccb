/*
 * Shows one ticket's conversation between a top bar and a composer and keeps it in step with the
 * bloc. The constructor builds the widgets once; after that each bloc state goes to render(),
 * which ignores other tickets, refreshes the bar and gives the model its rows. Input goes the
 * other way: sending, resending, paging and the menu add events to the bloc and change no message
 * rows themselves, so what is shown comes from a later state. apply() sets colours and texts for
 * the current theme and language and ends in render().
 */
#include "features/chats/view/widgets/chat.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui_kit/widgets/inputs/text_scroll_fit.h"
#include "core/helpers/clock.h"
#include "features/chats/view/widgets/status_chip.h"
#include "features/chats/data/models/ticket_to_entity.h"
#include "features/chats/domain/entities/ticket_labels.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "features/chats/view/widgets/avatar_stack.h"
#include "features/chats/view/widgets/chat_messages_model.h"
#include "features/chats/view/widgets/msg_bubble.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/pickers/drop_down_custom.h"
#include "ui_kit/widgets/string_utils.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {
constexpr std::chrono::milliseconds kMenuDelay{150};

// The colour is written with its alpha, which name() alone would drop. styleOf(bar, 35, 0) rounds
// only the two top corners by 35 px, styleOf(bar, 0, 35) only the two at the bottom.
QString styleOf(const QColor& background, int radiusTop, int radiusBottom) {
    return QStringLiteral("background:%1;border-top-left-radius:%2px;border-top-right-radius:%2px;"
                          "border-bottom-left-radius:%3px;border-bottom-right-radius:%3px;")
        .arg(background.name(QColor::HexArgb))
        .arg(radiusTop)
        .arg(radiusBottom);
}
}  // namespace

Chat::Chat(TicketPanelServices services, qint64 ticketId, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), ticketId_(ticketId) {
    setObjectName(QStringLiteral("ticketChat"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("chatTopBar"));
    topBar_->setAttribute(Qt::WA_StyledBackground);
    auto* top = new QHBoxLayout(topBar_);
    top->setContentsMargins(16, 8, 8, 8);
    auto* info = new QVBoxLayout();
    info->setSpacing(2);
    title_ = new KitText(QString(), TextRole::titleMedium, topBar_);
    title_->setObjectName(QStringLiteral("chatTitle"));
    created_ = new KitText(QString(), TextRole::labelSmall, topBar_);
    participantsRow_ = new QWidget(topBar_);
    auto* people = new QHBoxLayout(participantsRow_);
    people->setContentsMargins(0, 0, 0, 0);
    participantsLabel_ = new KitText(QString(), TextRole::labelSmall, participantsRow_);
    avatars_ = new AvatarStack({}, participantsRow_);
    people->addWidget(participantsLabel_);
    people->addWidget(avatars_);
    people->addStretch();
    info->addWidget(title_);
    info->addWidget(created_);
    info->addWidget(participantsRow_);
    top->addLayout(info, 3);
    chipSlot_ = new QHBoxLayout();
    top->addLayout(chipSlot_);
    // The entries are taken as the menu opens, so they follow the language.
    QPointer<Chat> self(this);
    DropDownCustom::Options menu;
    menu.mode = DropDownMode::custom;
    menu.dropdownBuilder = [](const QVariant&) -> QWidget* {
        auto* face = new KitIconButton(QStringLiteral("dots-vertical"), 24, 32,
                                       [](const QWidget* w) { return ctx::colorScheme(w).outline; });
        face->setObjectName(QStringLiteral("chatMenuFace"));
        return face;
    };
    // The items are the titles alone, read when the list is asked for. A chat already gone gives
    // an empty list rather than an error.
    menu.loadItems = [self]() -> QCoro::Task<Result<QVariantList>> {
        QVariantList titles;
        if (self)
            for (const MoreFunctions& entry : self->moreChoices()) titles.append(entry.title);
        co_return titles;
    };
    menu.isSameItem = [](const QVariant& a, const QVariant& b) { return a.toString() == b.toString(); };
    menu.itemLabel = [](const QVariant& item) { return item.toString(); };
    // The pick comes back as a title, so its action is found by matching it against freshly built
    // entries. The titles must differ from each other, and a title from a language no longer in
    // use matches nothing and runs nothing.
    menu.onChanged = [self](const QVariant& picked) {
        if (!self) return;
        for (const MoreFunctions& entry : self->moreChoices())
            if (entry.title == picked.toString()) entry.action();
    };
    menu.margin = QMargins(0, 8, 0, 0);
    menu.maxHeight = 96;
    menu_ = new DropDownCustom(std::move(menu), topBar_);
    menu_->setObjectName(QStringLiteral("chatMenu"));
    menu_->setFixedSize(32, 32);
    top->addWidget(menu_);
    column->addWidget(topBar_);

    body_ = new QStackedWidget(this);
    AppFeedbackState::Options startLook;
    // 8 % of the height but at least 48: a height of 900 gives 72, while one of 500 would give 40
    // and is raised to 48.
    startLook.animationHeight = std::max(48, int(0.08 * ctx::deviceSizeHeight(this)));
    startLook.playOnce = true;
    auto* empty = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/start_chat.json"), startLook, body_);
    empty->setObjectName(QStringLiteral("chatEmptyState"));
    empty_ = empty;
    emptyText_ = empty->messageText();
    emptyText_->setObjectName(QStringLiteral("chatEmpty"));
    body_->addWidget(empty_);

    list_ = new QListView(body_);
    list_->setObjectName(QStringLiteral("chatMessages"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still tracks its range and value, which the paging and the anchoring
    // read.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(false);
    list_->setAttribute(Qt::WA_TranslucentBackground);
    list_->viewport()->setAutoFillBackground(false);
    // A view takes no ownership of its model or delegate, so both are made children of the list
    // and go with it.
    model_ = new ChatMessagesModel(list_);
    bubble_ = new MsgBubble([this](const QString& id) { resend(id); }, list_);
    list_->setModel(model_);
    list_->setItemDelegate(bubble_);
    body_->addWidget(list_);
    column->addWidget(body_, 7);

    paging_ = new AppPaginationScrollController([this] { services_.bloc->add(TicketChatFetchChat{}); }, this);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &Chat::onScrolled);
    // Anchored at the bottom: rows added below follow the newest; rows added above (older
    // pages) keep what is shown in place.
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first, int) {
        QScrollBar* bar = list_->verticalScrollBar();
        const int fromBottom = bar->maximum() - bar->value();
        const bool atBottom = fromBottom <= 4;
        const bool above = first == 0;
        QPointer<QScrollBar> guard(bar);
        QMetaObject::invokeMethod(this, [this, guard, fromBottom, atBottom, above] {
            if (!guard) return;
            if (atBottom || !above) list_->scrollToBottom();
            else guard->setValue(guard->maximum() - fromBottom);
        }, Qt::QueuedConnection);
    });
    // A reset leaves no row to anchor to, so the list goes to the newest message. The call is
    // queued to run after the view has handled the reset itself.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        QMetaObject::invokeMethod(list_, [this] { list_->scrollToBottom(); }, Qt::QueuedConnection);
    });

    composerBar_ = new QWidget(this);
    composerBar_->setObjectName(QStringLiteral("chatComposerBar"));
    composerBar_->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(composerBar_);
    bar->setContentsMargins(16, 8, 8, 8);
    composer_ = new QPlainTextEdit(composerBar_);
    composer_->setObjectName(QStringLiteral("chatComposer"));
    composer_->setFrameShape(QFrame::NoFrame);
    composer_->setTabChangesFocus(true);
    fitScrollBarToText(composer_);
    // One line of body text sets the composer's steps: with a line spacing of 20 it is 34 high for
    // one line and 74 for three.
    const int line = QFontMetrics(ctx::font(this, TextRole::bodyMedium)).lineSpacing();
    composer_->setMinimumHeight(line + 14);
    composer_->setMaximumHeight(3 * line + 14);
    connect(composer_, &QPlainTextEdit::textChanged, this, [this, line] {
        // The document of a QPlainTextEdit reports its height in lines, not pixels. Five lines are
        // clamped to 3 and the rest scrolls.
        const int lines = std::clamp(int(composer_->document()->size().height()), 1, 3);
        composer_->setFixedHeight(lines * line + 14);
    });
    composer_->setFixedHeight(line + 14);
    sendButton_ = new KitIconButton(QStringLiteral("send"), 22, 36, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, composerBar_);
    sendButton_->setObjectName(QStringLiteral("chatSend"));
    connect(sendButton_, &QAbstractButton::clicked, this, &Chat::send);
    bar->addWidget(composer_, 1);
    bar->addWidget(sendButton_);
    column->addWidget(composerBar_);

    connect(services_.bloc.get(), &BlocBase::stateChanged, this, [this] { render(services_.bloc->state()); });
    ThemeFollower::install(this, [this] { apply(); });
    render(services_.bloc->state());
    QMetaObject::invokeMethod(list_, [this] { list_->scrollToBottom(); }, Qt::QueuedConnection);
}

// The paging callback reads services_. Members are destroyed before QObject deletes the children,
// paging_ among them, so paging is ended here while services_ still exists.
Chat::~Chat() { paging_->dispose(); }

void Chat::apply() {
    fitMenu();
    const ColorScheme& scheme = ctx::colorScheme(this);
    const bool dark = ctx::isDark(this);
    const QColor bar = dark ? scheme.surface : scheme.onPrimary;
    // The object name in the selector keeps the rule on the bar itself; a bare declaration would
    // apply to its children as well.
    topBar_->setStyleSheet(QStringLiteral("#chatTopBar{") + styleOf(bar, 35, 0) + QStringLiteral("}"));
    composerBar_->setStyleSheet(QStringLiteral("#chatComposerBar{") + styleOf(bar, 0, 35) + QStringLiteral("}"));
    QColor wash = scheme.outlineVariant;
    wash.setAlphaF(0.05);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ticketChat{background:%1;border-radius:50px;}").arg(wash.name(QColor::HexArgb)));
    title_->setColor(scheme.secondary);
    created_->setColor(scheme.outline);
    participantsLabel_->setColor(scheme.outline);
    participantsLabel_->setText(ctx::tr2(this, QStringLiteral("  Participants").trimmed(), QStringLiteral("المشاركون في المحادثة")));
    emptyText_->setText(ctx::tr2(this, QStringLiteral("No chats yet"), QStringLiteral("لا توجد محادثات بعد")));
    composer_->setPlaceholderText(ctx::tr2(this, QStringLiteral("  Type your message"), QStringLiteral("اكتب رسالتك")));
    // The application's sheet pads editors by 18 above and below, which leaves a one-line composer
    // no room for its line: 2 and 2 fit the line in the height given above.
    composer_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent;color:%1;padding:2px 8px;}").arg(scheme.onSurface.name()));
    QPalette hint = composer_->palette();
    hint.setColor(QPalette::PlaceholderText, scheme.outline);
    composer_->setPalette(hint);
    composer_->setFont(ctx::font(this, TextRole::bodyMedium));
    bubble_->setTexts({ctx::tr2(this, QStringLiteral("Error occurred  "), QStringLiteral("حدث خطأ")),
                       ctx::tr2(this, QStringLiteral("Resend"), QStringLiteral("إعادة الإرسال")),
                       ctx::tr2(this, QStringLiteral("sending ..."), QStringLiteral("جاري الإرسال ..."))});
    // New texts or a new font can change a bubble's height though no row has changed. The model
    // sends no signal for that, so the view is told to measure its rows again.
    list_->doItemsLayout();
    list_->viewport()->update();
    chipStatus_.clear();  // the chip takes the theme again
    render(services_.bloc->state());
}

// Runs for each bloc state, also for those that change nothing here. Repeats stay cheap: setRows()
// returns early on equal rows, and the chip is kept while its label stands.
void Chat::render(const TicketChatFeatureState& state) {
    const std::optional<Ticket>& ticket = state.selectedTicket;
    // With no ticket or another one selected, the last content stays on screen, so another
    // ticket's messages do not appear in this chat.
    if (!ticket || ticket->id != ticketId_) return;
    renderTopBar(*ticket);
    // Marked read while shown; the holder asks the server once per ticket.
    if (ticket->unreadComments != 0) services_.bloc->add(TicketChatMarkAsRead{*ticket});
    // The session's user id comes first and the bloc's stands in when there is no session. With
    // neither, no server message counts as the user's own.
    const AppSessionSnapshotPtr snapshot = chrome::snapshotOf(this);
    const std::optional<qint64> me = snapshot ? std::optional<qint64>(snapshot->user.id) : services_.bloc->currentUserId();
    model_->setRows(ChatMessagesModel::rowsOf(ticket->msgs, me, ctx::isAr(this)));
    // A lone older-pages row counts as content, so the empty state shows only when there is
    // neither a drawn message nor a further page.
    body_->setCurrentWidget(model_->rowCount() == 0 ? empty_ : static_cast<QWidget*>(list_));
}

void Chat::renderTopBar(const Ticket& ticket) {
    title_->setText(ticket.title);
    created_->setText(bidi::isolated(ticket_display::timeText(ticket.createdAt, ctx::isAr(this))));
    QStringList initials;
    for (const UserRef& user : ticket.participants) initials.append(StringUtils::getNameInitials(user ? user->name : QString()));
    avatars_->setLabels(initials);
    participantsRow_->setVisible(!ticket.participants.isEmpty());
    topBar_->setMinimumHeight(int((ticket.participants.isEmpty() ? 0.08 : 0.095) * ctx::deviceSizeHeight(this)));
    // The label is compared in the current language, so a language switch makes a new chip just as
    // a new status does. Deleting the old chip also takes it out of the layout.
    const QString status = ticketStatusLabel(ticket.status, ctx::isAr(this));
    if (chipStatus_ != status || !chip_) {
        delete chip_;
        chip_ = StatusChip::make(StatusChip::ticketStatusColor(ticket.status), status, true, topBar_);
        chip_->setObjectName(QStringLiteral("chatStatusChip"));
        chipSlot_->addWidget(chip_);
        chipStatus_ = status;
    }
}

// Blank text returns early and leaves the composer as it is. Otherwise the composer empties as
// soon as the event is added, without waiting for the outcome; failures are drawn from the
// ticket's local messages, where resend() finds them.
void Chat::send() {
    const QString text = composer_->toPlainText().trimmed();
    if (text.isEmpty()) return;
    services_.bloc->add(TicketChatSendChat{SendChatParams{text, ticketId_}});
    composer_->clear();
}

// The bubble hands over only an id, so the message is looked up among the current ticket's local
// messages, and an unknown id sends nothing. The event carries the stored message, not new
// parameters as in send().
void Chat::resend(const QString& localId) {
    const TicketChatFeatureState& state = services_.bloc->state();
    if (isLoading(state.sendChat) || !state.selectedTicket) return;  // another send is in flight
    for (const chats::LocalMessage& local : state.selectedTicket->msgs.localeMsg)
        if (local.id == localId) services_.bloc->add(TicketChatSendChat{local});
}

// The actions hold a bare this, which is why the menu's callbacks check their pointer to the chat
// before they ask for the entries.
QList<MoreFunctions> Chat::moreChoices() {
    return {MoreFunctions{ctx::tr2(this, QStringLiteral("Create Ticket"), QStringLiteral("إنشاء تذكرة")), [this] { choose(0); }},
            MoreFunctions{ctx::tr2(this, QStringLiteral("Ticket Details"), QStringLiteral("تفاصيل التذكرة")), [this] { choose(1); }}};
}

void Chat::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitMenu();
}

void Chat::fitMenu() {
    // 9 % of the window wide; the menu widens where a title needs more.
    menu_->setMaxWidth(std::max(1, int(0.09 * ctx::deviceSizeWidth(this))));
}

// The delayed event holds the bloc and not the chat, so it touches no widget when it fires. The
// timer's handle is kept in menuDelay_, which a second choice replaces. Any entry other than 0
// asks for the ticket's details.
void Chat::choose(int entry) {
    Clock& clock = Clock::required(services_.clock, "Chat");
    QPointer<Chat> self(this);
    std::shared_ptr<TicketChatBloc> bloc = services_.bloc;
    menuDelay_ = clock.singleShot(kMenuDelay, [bloc, entry] {
        if (entry == 0) bloc->add(TicketChatDeselectTicket{});
        else bloc->add(TicketChatTicketInfoShow{true});
    });
}

void Chat::onScrolled() {
    QScrollBar* bar = list_->verticalScrollBar();
    // A conversation that fits the view has no scroll range, so it asks for no older page from
    // here.
    if (bar->maximum() <= 0) return;
    // The newest message is at the bottom, so the distance is measured from there: at value 50 of
    // 1000 it is 950, the 95 % at which older pages load.
    paging_->onScroll(bar->maximum() - bar->value(), bar->maximum());
}
