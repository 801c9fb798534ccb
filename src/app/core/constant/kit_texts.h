#pragma once

#include <QString>

class AppLocalizations;

// The task status filter values of the task lists.
enum class TaskStatusEnum { filter, all, toDo, inProgress, completed };

struct TaskStatusLocalization {
    // The label in the language of the localizations (English table: English, else Arabic).
    static QString localized(TaskStatusEnum status, const AppLocalizations& localizations);
    static QString english(TaskStatusEnum status);
    static QString arabic(TaskStatusEnum status);
};

// The courier's greeting to a customer, Arabic then English; the delivery-location request
// is left out for on-site deliveries. The company names are the active tenant's (empty when
// there is none).
QString whatsUpMsgSentToCustomer(bool isOnSiteDelivery, const QString& companyNameAr, const QString& companyNameEn);
