/*
 * Builds the palette's commands from one static table and decides where each one navigates.
 * forLocale turns every row into a SearchCommand by picking the language, binding a go callback to
 * the row's route and attaching a verify callback where a verifier fits. forSession filters that
 * list down to what a device mode may use. When a command runs, go ends at the AppRouter found
 * from the widget, mostly through goWithQuery, which decides whether a prefill travels along.
 */
#include "features/global_search/domain/search_command.h"

#include <QWidget>

#include "core/routing/app_router.h"
#include "features/global_search/domain/search_verifiers.h"

namespace {

// May give null; both callers then do nothing instead of navigating.
AppRouter* routerOf(QWidget* context) { return AppRouter::maybeOf(context); }

// Rows are filled by position and ten of the fields share one type, so two swapped strings still
// compile and only show up as wrong text on screen.
struct Texts {
    const char* id;
    const char* section;
    const char* sectionEn;
    const char* sectionAr;
    const char* actionEn;
    const char* actionAr;
    const char* descriptionEn;
    const char* descriptionAr;
    const char* hintEn;
    const char* hintAr;
    AppRoute route;
};

// Row order is the order forLocale returns. The ids are matched as plain strings when verifiers
// are attached and when forSession filters, so renaming one here means changing it there too.
const Texts kCommands[] = {
    {"orders", "ORDERS", "ORDERS", "الطلبات", "Go to order", "الذهاب إلى الطلب", "Browse and manage orders",
     "تصفح وإدارة الطلبات", "Enter order ID or customer name", "أدخل رقم الطلب أو اسم العميل", AppRoute::orders},
    {"customers", "CUSTOMERS", "CUSTOMERS", "العملاء", "Go to customer", "الذهاب إلى العميل", "Search customer by phone",
     "ابحث عن العميل بالهاتف", "Enter phone number", "أدخل رقم الهاتف", AppRoute::customersPage},
    {"inventory", "INVENTORY", "INVENTORY", "المخزون", "Go to inventory item", "الذهاب إلى صنف المخزون",
     "Browse items and stock", "تصفح الأصناف والمخزون", "Enter item name or SKU", "أدخل اسم الصنف أو الرمز التخزيني",
     AppRoute::inventory},
    {"tasks", "TASKS", "TASKS", "المهام", "Go to task", "الذهاب إلى المهمة", "Manage tasks and assignments",
     "إدارة المهام والتكليفات", "Enter task name", "أدخل اسم المهمة", AppRoute::tasksLanding},
    {"attendance", "ATTENDANCE", "ATTENDANCE", "الحضور", "Go to attendance", "الذهاب إلى الحضور",
     "Track employee attendance", "تتبع حضور الموظفين", "Enter employee name", "أدخل اسم الموظف", AppRoute::attendance},
};

}  // namespace

// With an empty query `data` is dropped as well, which keeps the rule that a prefill never carries
// an empty query.
void SearchCommandRegistry::goWithQuery(AppRoute route, QWidget* context, const QString& query, const std::any& data) {
    AppRouter* router = routerOf(context);
    if (!router) return;
    if (query.isEmpty()) router->go(route);
    else router->go(route, GlobalSearchPrefill{query, data});
}

std::vector<SearchCommand> SearchCommandRegistry::forLocale(bool english,
                                                            std::shared_ptr<const SearchVerifiers> verifiers) {
    std::vector<SearchCommand> commands;
    for (const Texts& t : kCommands) {
        // Decodes as UTF-8 because the Arabic texts are not Latin-1, unlike the id and section.
        auto pick = [english](const char* en, const char* ar) { return QString::fromUtf8(english ? en : ar); };
        SearchCommand c;
        c.id = QString::fromLatin1(t.id);
        c.section = QString::fromLatin1(t.section);
        c.sectionLabel = pick(t.sectionEn, t.sectionAr);
        c.actionLabel = pick(t.actionEn, t.actionAr);
        c.description = pick(t.descriptionEn, t.descriptionAr);
        c.hint = pick(t.hintEn, t.hintAr);
        const AppRoute route = t.route;
        // Attendance takes neither query nor data: its screen is opened by route alone, whatever
        // was typed.
        if (route == AppRoute::attendance)
            c.go = [](QWidget* context, const QString&, const std::any&) {
                if (AppRouter* router = routerOf(context)) router->go(AppRoute::attendance);
            };
        else
            c.go = [route](QWidget* context, const QString& query, const std::any& data) {
                goWithQuery(route, context, query, data);
            };
        // Each callback holds its own share of the verifiers, so they live as long as any copy of
        // the command. Tasks and attendance match no branch and keep an empty verify, as do all
        // commands when `verifiers` is null.
        if (verifiers) {
            if (c.id == QLatin1String("orders"))
                c.verify = [verifiers](QString q) { return verifiers->orders(std::move(q)); };
            else if (c.id == QLatin1String("customers"))
                c.verify = [verifiers](QString q) { return verifiers->customers(std::move(q)); };
            else if (c.id == QLatin1String("inventory"))
                c.verify = [verifiers](QString q) { return verifiers->inventory(std::move(q)); };
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

std::vector<SearchCommand> SearchCommandRegistry::forSession(bool english, std::optional<DeviceMode> mode,
                                                             std::shared_ptr<const SearchVerifiers> verifiers) {
    // Stays empty for a missing mode or one not named here, which leads to an empty list below.
    QString allowed;
    if (mode == DeviceMode::store) allowed = QStringLiteral("orders");
    else if (mode == DeviceMode::personal || mode == DeviceMode::locationPersonal) allowed = QStringLiteral("tasks");
    std::vector<SearchCommand> commands;
    if (allowed.isEmpty()) return commands;
    for (SearchCommand& c : forLocale(english, std::move(verifiers)))
        if (c.id == allowed) commands.push_back(std::move(c));
    return commands;
}
