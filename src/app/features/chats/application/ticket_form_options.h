#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "core/helpers/result.h"
#include "features/chats/data/models/ticket_model.h"

class AttendanceDataSource;
class TicketsDataSource;

// A person the ticket form offers as the reporter.
struct TicketReporter {
    QString name;
    qint64 id = 0;
    bool operator==(const TicketReporter&) const = default;
};

// What the ticket creation form offers, from the server: the ticket metadata (categories and
// their types) and today's attendees as reporters.
class TicketFormOptions {
public:
    // Without an attendance source there are no reporters to offer.
    TicketFormOptions(std::shared_ptr<TicketsDataSource> tickets, std::shared_ptr<AttendanceDataSource> attendance)
        : tickets_(std::move(tickets)), attendance_(std::move(attendance)) {}

    QCoro::Task<Result<TicketFieldsResponse>> fields();
    // Today's attendees, each once (the first record of a person counts); none without a source.
    QCoro::Task<Result<QList<TicketReporter>>> todaysReporters();

private:
    std::shared_ptr<TicketsDataSource> tickets_;
    std::shared_ptr<AttendanceDataSource> attendance_;
};
