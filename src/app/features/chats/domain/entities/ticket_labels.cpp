/*
 * Looks up the display text of a ticket's status or severity in a fixed table, in English or
 * Arabic.
 */
#include "features/chats/domain/entities/ticket_labels.h"

#include "core/constant/wire_label.h"

namespace {

// Each row holds the wire word, the English label and the Arabic label, in that order. A new
// status needs a row here to get labels.
constexpr WireLabel kStatuses[] = {
    {u"open", u"Open", u"مفتوحة"},
    {u"processing", u"Processing", u"قيد المعالجة"},
    {u"pending", u"Pending", u"قيد الانتظار"},
    {u"complete", u"Complete", u"مكتملة"},
    {u"closed", u"Closed", u"مغلقة"},
};

// The priority words the program gives labels elsewhere, with the same labels.
constexpr WireLabel kSeverities[] = {
    {u"low", u"Low", u"منخفض"},
    {u"medium", u"Medium", u"متوسط"},
    {u"high", u"High", u"مرتفع"},
    {u"critical", u"Critical", u"حرج"},
};

}  // namespace

QString ticketStatusLabel(const QString& status, bool arabic) { return wireLabel(kStatuses, status, arabic); }

QString ticketSeverityLabel(const QString& severity, bool arabic) { return wireLabel(kSeverities, severity, arabic); }
