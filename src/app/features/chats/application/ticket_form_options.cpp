/*
 * Collects the ticket form's choices by awaiting two data sources through resultOf, so that a
 * failed request comes back as the error of a Result.
 */
#include "features/chats/application/ticket_form_options.h"

#include <QSet>

#include "core/networking/result_of.h"
#include "features/attendance/api/attendance_data_source.h"
#include "features/chats/data/datasources/tickets_data_source.h"

QCoro::Task<Result<TicketFieldsResponse>> TicketFormOptions::fields() {
    // The copy lives in the coroutine's frame and keeps the source alive while the call is
    // suspended, even if this object is destroyed meanwhile.
    std::shared_ptr<TicketsDataSource> source = tickets_;
    co_return co_await resultOf(source->getFieldsData());
}

QCoro::Task<Result<QList<TicketReporter>>> TicketFormOptions::todaysReporters() {
    std::shared_ptr<AttendanceDataSource> source = attendance_;
    if (!source) co_return QList<TicketReporter>{};
    ApiPaginationParams params{std::nullopt, QStringLiteral("?per_page=20&today=1")};
    const Result<AttendanceHistoryResponse> page = co_await resultOf(source->getAttendanceHistory(std::move(params)));
    if (!page) co_return std::unexpected(page.error());
    QList<TicketReporter> reporters;
    QSet<qint64> seen;
    // A reply without a list counts as empty. User ids 7, 3, 7 give two reporters, 7 and then 3.
    for (const AttendanceRecord& record : page->attendances.value_or(QList<AttendanceRecord>())) {
        if (seen.contains(record.userId)) continue;
        seen.insert(record.userId);
        reporters.append(TicketReporter{record.userDetails.name, record.userId});
    }
    co_return reporters;
}
