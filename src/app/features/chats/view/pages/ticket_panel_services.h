#pragma once

#include <memory>

class Clock;
class TicketChatBloc;
class TicketFormOptions;

// What the ticket panel's screens are handed by the feature's registration: the root's ticket
// state holder, what the creation form offers, and the run's clock.
struct TicketPanelServices {
    std::shared_ptr<TicketChatBloc> bloc;
    std::shared_ptr<TicketFormOptions> formOptions;
    Clock* clock = nullptr;
};
