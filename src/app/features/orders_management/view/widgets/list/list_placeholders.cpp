/*
 * Supplies the texts and options for the empty and the failed orders list on top of the kit's
 * feedback state. Both constructors pass the base an empty message and register retranslate with
 * ThemeFollower, which is where the text gets written. The choice of wording therefore has to stay
 * in the object, as search_ or failure_, so that it can be made again in another language.
 */
#include "features/orders_management/view/widgets/list/list_placeholders.h"

#include "features/orders_management/view/utils/order_format.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The retry callback stays empty unless one is given, as for the empty list, where there is
// nothing to retry.
AppFeedbackState::Options stateOptions(bool error, std::function<void()> onRetry = {}) {
    AppFeedbackState::Options options;
    options.isError = error;
    options.onRetry = std::move(onRetry);
    options.animationHeight = 100;
    return options;
}

}  // namespace

EmptyList::EmptyList(bool search, QWidget* parent)
    : AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/doodle_empty_list.json"), stateOptions(false), parent),
      search_(search) {
    setObjectName(QStringLiteral("ordersEmptyList"));
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString EmptyList::text() const { return messageText()->text(); }

void EmptyList::retranslate() {
    messageText()->setText(search_ ? ctx::tr2(this, QStringLiteral("couldn't find any results matching your search"),
                                              QStringLiteral("لم نعثر على أي نتائج مطابقة لبحثك"))
                                   : ctx::tr2(this, QStringLiteral("No orders to display"), QStringLiteral("لا توجد طلبات لعرضها")));
}

ListErrorView::ListErrorView(Failure failure, std::function<void()> onRetry, QWidget* parent)
    : AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/doodle_error.json"),
                       stateOptions(true, std::move(onRetry)), parent),
      failure_(std::move(failure)) {
    setObjectName(QStringLiteral("ordersListError"));
    messageText()->setObjectName(QStringLiteral("ordersListErrorMessage"));
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString ListErrorView::text() const { return messageText()->text(); }

void ListErrorView::retranslate() {
    const bool arabic = ctx::isAr(this);
    // The failure's two language texts are passed together with a fallback in the current
    // language, for a failure that brings no message.
    messageText()->setText(order_format::localizedMap(arabic, BilingualMessage{failure_.en, failure_.ar},
                                                      arabic ? QStringLiteral("حدث خطأ ما !")
                                                             : QStringLiteral("Something went wrong!")));
}
