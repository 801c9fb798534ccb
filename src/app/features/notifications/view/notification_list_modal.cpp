/*
 * Opens the notification list page in an adaptive modal without waiting for it to close. A null
 * context opens nothing.
 */
#include "features/notifications/view/notification_list_modal.h"

#include "core/helpers/detached.h"
#include "features/notifications/view/pages/notification_list_page_content.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_title.h"

void NotificationListModal::show(QWidget* context, NotificationScreenDeps deps) {
    if (!context) return;
    AppModal::AdaptiveOptions options;
    options.title = ctx::tr2(context, QStringLiteral("Notifications"), QStringLiteral("الإشعارات"));
    options.widthFraction = 0.27;
    options.maxWidth = 480;
    options.heightFraction = 0.89;
    options.borderRadius = 35;
    options.margin = 24;
    options.maxHeightFraction = 0.85;
    // The page is made without a parent and handed to the modal below. Its minimum height follows
    // the window: 1000 px gives 850 - 120 = 730, while 500 px gives 305, which is raised to 320.
    auto* page = new NotificationListPageContent(std::move(deps));
    followModalTitle(page, u"Notifications", u"الإشعارات");
    // A bottom sheet takes its content's height: the list asks for the sheet's full height.
    page->setMinimumHeight(std::max(320, int(context->window()->height() * options.maxHeightFraction) - 120));
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame. Captures would be gone with the temporary lambda while the modal is still
    // open.
    detached([](QWidget* opener, QWidget* content, AppModal::AdaptiveOptions o) -> QCoro::Task<> {
        co_await AppModal::adaptive(opener, content, std::move(o));
    }(context, page, std::move(options)));
}
