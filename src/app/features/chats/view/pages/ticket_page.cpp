/*
 * Shows the ticket panel as two panes side by side: the list or one ticket's details at the start,
 * the new-ticket form or a chat at the end. Each bloc state passes through render, which builds
 * the page a pane needs, makes it current and schedules the replaced one for deletion. The panes
 * therefore follow the bloc's state, and user actions reach them through it.
 */
#include "features/chats/view/pages/ticket_page.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "features/chats/view/widgets/chat.h"
#include "features/chats/view/widgets/create_ticket_form.h"
#include "features/chats/view/widgets/ticket_details.h"
#include "features/chats/view/widgets/tickets_list.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/theme_follower.h"

// The search controller belongs to this page, not to the list, so it survives when the list is
// deleted and built again.
TicketPageContent::TicketPageContent(TicketPanelServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), search_(new TextController({}, this)) {
    setObjectName(QStringLiteral("ticketPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    start_ = new QStackedWidget(this);
    start_->setObjectName(QStringLiteral("ticketStartPane"));
    endFrame_ = new QWidget(this);
    endFrame_->setObjectName(QStringLiteral("ticketEndPane"));
    endFrame_->setAttribute(Qt::WA_StyledBackground);
    auto* frame = new QVBoxLayout(endFrame_);
    frame->setContentsMargins(5, 0, 5, 0);
    end_ = new QStackedWidget(endFrame_);
    frame->addWidget(end_);
    // The panes share the width 4 to 5: of 924 pixels, 16 go to margins and 8 to spacing, leaving
    // 400 and 500 if minimum sizes allow.
    row->addWidget(start_, 4);
    row->addWidget(endFrame_, 5);
    connect(services_.bloc.get(), &BlocBase::stateChanged, this, [this] { render(services_.bloc->state()); });
    ThemeFollower::install(this, [this] { apply(); });
    // The signal reports only later changes, so the current state is drawn once here. Both stacks
    // must exist by now.
    render(services_.bloc->state());
}

TicketsList* TicketPageContent::ticketsList() const { return list_; }
TicketDetails* TicketPageContent::details() const { return details_; }
CreateTicketForm* TicketPageContent::form() const { return form_; }
Chat* TicketPageContent::chat() const { return chat_; }

void TicketPageContent::apply() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    // HexArgb keeps the alpha in the style sheet; 0.15 comes out as the leading 26 in "#26rrggbb".
    QColor line = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    line.setAlphaF(0.15);
    const bool rtl = ctx::isRtl(this);
    // The border goes on the side facing the start pane, which is the right once the row is
    // mirrored. Selecting by object name keeps it off the child widgets.
    endFrame_->setStyleSheet(QStringLiteral("#ticketEndPane{border-%1:5px solid %2;border-radius:35px;}")
                                 .arg(rtl ? QStringLiteral("right") : QStringLiteral("left"), line.name(QColor::HexArgb)));
}

void TicketPageContent::render(const TicketChatFeatureState& state) {
    const std::optional<Ticket>& selected = state.selectedTicket;
    // Without a selected ticket there is nothing to describe, so the list is shown even when
    // showTicketInfo is set.
    if (state.showTicketInfo && selected) {
        if (!details_) {
            // The callback holds the bloc itself instead of this page, so it stays valid for as
            // long as the details widget keeps it.
            std::shared_ptr<TicketChatBloc> bloc = services_.bloc;
            details_ = new TicketDetails(*selected, [bloc] { bloc->add(TicketChatTicketInfoShow{false}); }, start_);
            start_->addWidget(details_);
        } else {
            details_->setTicket(*selected);
        }
        start_->setCurrentWidget(details_);
        // deleteLater waits for the event loop, so a render started from one of the old page's own
        // handlers does not destroy it in the middle of the call.
        if (list_) list_->deleteLater();
    } else if (!list_) {
        list_ = new TicketsList(services_, search_, start_);
        start_->addWidget(list_);
        start_->setCurrentWidget(list_);
        if (details_) details_->deleteLater();
    }
    if (!selected) {
        if (!form_) {
            form_ = new CreateTicketForm(services_, end_);
            end_->addWidget(form_);
        }
        end_->setCurrentWidget(form_);
        if (chat_) chat_->deleteLater();
    } else if (!chat_ || chat_->ticketId() != selected->id) {
        // Reached only for a different ticket or when no chat exists. An update to ticket 12 keeps
        // its Chat widget, while moving from 12 to 15 builds a new one.
        if (chat_) chat_->deleteLater();
        chat_ = new Chat(services_, selected->id, end_);
        end_->addWidget(chat_);
        end_->setCurrentWidget(chat_);
        if (form_) form_->deleteLater();
    }
}

QWidget* TicketPage::build(TicketPanelServices services, QWidget* parent) {
    return new TicketPageContent(std::move(services), parent);
}
