#include "features/orders_management/view/widgets/list/list_placeholders.h"

#include <QLabel>
#include <QVBoxLayout>

#include "features/orders_management/view/utils/order_format.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

QWidget* doodle(const QString& resource, bool error, QWidget* parent) {
    auto* view = new LottieView(resource, QSize(100, 100), LottieColors([error](const QWidget* w) {
                                    const ColorScheme& scheme = ctx::colorScheme(w);
                                    return ColorLottieDelegates{scheme.onSurface, error ? scheme.error : scheme.primary};
                                }),
                                parent);
    view->setFixedSize(100, 100);
    return view;
}

}  // namespace

EmptyList::EmptyList(bool search, QWidget* parent) : QWidget(parent), search_(search) {
    setObjectName(QStringLiteral("ordersEmptyList"));
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(doodle(QStringLiteral(":/widgets/animations/doodle_empty_list.json"), false, this), 0, Qt::AlignHCenter);
    caption_ = new KitText(QString(), TextRole::bodyLarge, this);
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption_->setMaxLines(3);
    caption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    column->addWidget(caption_);
    column->addStretch(1);
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString EmptyList::text() const { return caption_->text(); }

void EmptyList::retranslate() {
    caption_->setText(search_ ? ctx::tr2(this, QStringLiteral("couldn't find any results matching your search"),
                                         QStringLiteral("لم نعثر على أي نتائج مطابقة لبحثك"))
                              : ctx::tr2(this, QStringLiteral("No orders to display"), QStringLiteral("لا توجد طلبات لعرضها")));
}

ListErrorView::ListErrorView(Failure failure, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), failure_(std::move(failure)) {
    setObjectName(QStringLiteral("ordersListError"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(doodle(QStringLiteral(":/widgets/animations/doodle_error.json"), true, this), 0, Qt::AlignHCenter);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("ordersListErrorMessage"));
    message_->setTextFormat(Qt::PlainText);  // the server's text
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    AppActionButton::Options options;
    options.style = ButtonStyleFn([](const QWidget* w) {
        ButtonStyle style = AppButtonStyles::secondary(w);
        style.minHeight = 40;
        return style;
    });
    retry_ = new AppActionButton(QString(), std::move(onRetry), options, this);
    retry_->setObjectName(QStringLiteral("ordersListRetry"));
    column->addWidget(retry_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString ListErrorView::text() const { return message_->text(); }

void ListErrorView::retranslate() {
    const bool arabic = ctx::isAr(this);
    message_->setText(order_format::localizedMap(arabic, BilingualMessage{failure_.en, failure_.ar},
                                                 arabic ? QStringLiteral("حدث خطأ ما !") : QStringLiteral("Something went wrong!")));
    message_->setFont(ctx::font(this, TextRole::bodyLarge));
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, ctx::colorScheme(this).onSurface);
    message_->setPalette(palette);
    retry_->setLabel(ctx::tr2(this, QStringLiteral("Re-try"), QStringLiteral("إعادة المحاولة")));
}
