#pragma once

#include <memory>

class AttendanceDataSource;
class Clock;
class TicketChatBloc;
class TicketsDataSource;

// What the ticket panel's screens are handed by the feature's registration: the root's ticket
// state holder, the two sources the creation form reads, and the run's clock.
struct TicketPanelServices {
    std::shared_ptr<TicketChatBloc> bloc;
    std::shared_ptr<TicketsDataSource> tickets;
    std::shared_ptr<AttendanceDataSource> attendance;
    Clock* clock = nullptr;
};
