#pragma once

#include <QString>

// The labels of a ticket's wire status and severity; an unknown value shows as it came.
QString ticketStatusLabel(const QString& status, bool arabic);
QString ticketSeverityLabel(const QString& severity, bool arabic);
