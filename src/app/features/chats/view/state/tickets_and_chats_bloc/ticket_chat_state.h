#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"
#include "core/networking/api_response.h"
#include "features/chats/domain/entities/ticket.h"

// The progress of one part of the ticket feature (the list shown, a creation, a send).
struct TicketChatInitial {
    bool operator==(const TicketChatInitial&) const = default;
};
struct TicketChatLoading {
    bool operator==(const TicketChatLoading&) const = default;
};
struct TicketChatLoaded {
    bool isSearch = false;
    std::optional<ApiResponse> response;
    std::optional<TicketChat> tickets;
    std::optional<bool> hasReachedMax;
    bool operator==(const TicketChatLoaded&) const = default;
};
struct TicketChatError {
    Failure failure;
    QString icon;
    bool operator==(const TicketChatError&) const = default;
};
using TicketChatState = std::variant<TicketChatInitial, TicketChatLoading, TicketChatLoaded, TicketChatError>;

QString describeTicketChatState(const TicketChatState& state);

// The one published state of the ticket feature.
struct TicketChatFeatureState {
    std::optional<TicketChat> tickets;  // the main list as last published
    std::optional<Ticket> selectedTicket;
    bool triggerRebuild = true;
    bool showTicketInfo = false;
    TicketChatState createTicket = TicketChatInitial{};
    TicketChatState streaming = TicketChatInitial{};  // the list shown: main list or search results
    TicketChatState sendChat = TicketChatInitial{};

    // The list shown is a loaded search result.
    bool isSearch() const;
    // A ticket of the list shown (or else of the main list) has unread messages.
    bool hasUnReadChats() const;
    bool operator==(const TicketChatFeatureState&) const = default;
    QString describe() const;
};

inline bool isInitial(const TicketChatState& s) { return std::holds_alternative<TicketChatInitial>(s); }
inline bool isLoading(const TicketChatState& s) { return std::holds_alternative<TicketChatLoading>(s); }
inline bool isLoaded(const TicketChatState& s) { return std::holds_alternative<TicketChatLoaded>(s); }
inline const TicketChatLoaded* loadedOf(const TicketChatState& s) { return std::get_if<TicketChatLoaded>(&s); }
inline const TicketChatError* errorOf(const TicketChatState& s) { return std::get_if<TicketChatError>(&s); }
