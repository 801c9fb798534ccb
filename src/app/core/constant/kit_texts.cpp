/*
 * Supplies the task filter labels in two languages and composes the courier's bilingual message.
 * The labels are chosen by the language of the localizations passed in, whereas the message holds
 * Arabic and English together and so takes no language. Nothing is stored between calls.
 */
#include "core/constant/kit_texts.h"

#include "core/constant/app_localizations.h"

QString TaskStatusLocalization::english(TaskStatusEnum status) {
    switch (status) {
    case TaskStatusEnum::filter: return QStringLiteral("Filter");
    case TaskStatusEnum::all: return QStringLiteral("All Tasks");
    case TaskStatusEnum::toDo: return QStringLiteral("To Do");
    case TaskStatusEnum::inProgress: return QStringLiteral("In Progress");
    case TaskStatusEnum::completed: return QStringLiteral("Completed");
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new status lacks a label.
    return {};
}

QString TaskStatusLocalization::arabic(TaskStatusEnum status) {
    switch (status) {
    case TaskStatusEnum::filter: return QStringLiteral("تصفية");
    case TaskStatusEnum::all: return QStringLiteral("كل المهام");
    case TaskStatusEnum::toDo: return QStringLiteral("للتنفيذ");
    case TaskStatusEnum::inProgress: return QStringLiteral("قيد التنفيذ");
    case TaskStatusEnum::completed: return QStringLiteral("مكتمل");
    }
    return {};
}

// Arabic is the answer for any table that does not report "en", so a third language would show
// Arabic labels here.
QString TaskStatusLocalization::localized(TaskStatusEnum status, const AppLocalizations& localizations) {
    return localizations.isEnglish() ? english(status) : arabic(status);
}

// The Arabic half is built first, then a row of asterisks, then the English half. Each half names
// the company twice, in its greeting and in its thanks; an empty name leaves the surrounding words
// in place.
QString whatsUpMsgSentToCustomer(bool isOnSiteDelivery, const QString& companyNameAr, const QString& companyNameEn) {
    QString message;
    message += QStringLiteral("السلام عليكم ورحمة الله وبركاته \n عميلنا الكريم\n\n معكم مندوب توصيل ");
    message += QStringLiteral("🚐") + QLatin1Char(' ') + companyNameAr;
    // This condition is repeated in the English half; both must agree, or the two languages would
    // ask the customer for different things.
    if (!isOnSiteDelivery)
        message += QStringLiteral(
            "\n\n📍 .فضلا ارسل اللوكيشن (الموقع) الخاص بتسليم طلبكم وإن أمكن أيضا مشاركة رقم المبني ورقم الشقة");
    // The verification code is asked for in both kinds of delivery, so this stands outside the
    // condition.
    message += QStringLiteral("\n\n") + QStringLiteral("🔐") +
               QStringLiteral(" فضلا تجهيز رمز التحقق المرسل لكم لإعطاؤه للمندوب \n\n شكرا لإختياركم ") + companyNameAr;
    message += QStringLiteral("\n\n*************************\n \n Dear Customer,\n \n I'm the delivery courier of ") +
               companyNameEn;
    if (!isOnSiteDelivery)
        message += QStringLiteral(
            "\n \n 📍 Please share your delivery location. Including building number, Floor and apartment number if "
            "possible");
    message += QStringLiteral("\n \n ") + QStringLiteral("🔐") +
               QStringLiteral(" please keep your OTP code ready for receiving your order.\n \n Thanks for choosing ") +
               companyNameEn;
    return message;
}
