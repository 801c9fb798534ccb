/*
 * Opens a selection notification in a floating sheet and sends the user's answer. show builds the
 * sheet and its page; the page holds the texts, the SelectionTable and the action bar. The table
 * edits the response rows of the same notification object that the confirm button later hands to
 * the operations bloc. Each change in the bloc leads back to render, which redraws the action bar
 * from the bloc's state and closes the sheet once a response has arrived. retranslate sets the
 * texts and colours and ends in render, so both paths leave the bar consistent.
 */
#include "features/notifications/view/widgets/modal/sheet_top_bar.h"
#include "features/notifications/view/widgets/modal/selection_notification_modal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/notifications/view/state/notification_operations_bloc.h"
#include "features/notifications/view/widgets/modal/selection_table.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/floating_bottom_sheet_type.h"
#include "ui_kit/widgets/theme_follower.h"

void SelectionNotificationModal::show(QWidget* context, NotificationRef notification, NotificationScreenDeps deps) {
    // The cast gives null for a null reference or another kind of notification, and then no sheet
    // is opened.
    auto selection = std::dynamic_pointer_cast<DynamicSelectionNotificationEntity>(notification);
    if (!context || !selection) return;
    // Takes 45 % of the window but at least 700: a width of 1400 gives 700, not 630, while 2000
    // gives 900.
    const double width = std::max(700.0, ctx::deviceSizeWidth(context) * 0.45);
    AppModal::ModalTypeBuilder type = [width](QWidget*) -> std::unique_ptr<ModalPresentation> {
        auto sheet = std::make_unique<FloatingBottomSheetType>(FloatingBottomSheetType::Options{width, false, 28,
                                                                                                std::chrono::milliseconds(350),
                                                                                                std::chrono::milliseconds(300)});
        sheet->barrierDismissible = false;
        sheet->dragToDismiss = false;
        sheet->radius = 28;
        return sheet;
    };
    // A coroutine lambda without captures: the arguments are moved into its frame and so last
    // until the sheet closes, while captures would die with the temporary lambda.
    detached([](QWidget* opener, AppModal::ModalTypeBuilder builder, std::shared_ptr<DynamicSelectionNotificationEntity> n,
                NotificationScreenDeps d) -> QCoro::Task<> {
        // This lambda is no coroutine, so it can capture; its own copies of n and d are there
        // whenever the page is built.
        auto page = [n, d](QWidget*) -> QWidget* { return new NotificationDetailsPage(n, d); };
        co_await AppModal::layeredSheetPage(opener, QColor(0, 0, 0, 97), std::move(builder), std::move(page));
    }(context, std::move(type), std::move(selection), std::move(deps)));
}

NotificationDetailsPage::NotificationDetailsPage(std::shared_ptr<DynamicSelectionNotificationEntity> notification,
                                                 NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("notificationDetailsPage"));
    // Read once. The table height and the action bar's visibility follow the state at opening and
    // do not change if the notification becomes read while the sheet is open.
    const bool unread = !notification_->isRead();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(10);
    top_ = new SheetTopBar(QStringLiteral("closeDetails"), 8, this);
    column->addWidget(top_);
    title_ = new KitText(QString(), TextRole::titleSmall, this);
    title_->setMaxLines(0);
    title_->setLetterSpacing(0.3);
    message_ = new KitText(QString(), TextRole::bodyMedium, this);
    message_->setMaxLines(0);
    column->addWidget(title_);
    column->addWidget(message_);
    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("orderItemsBand"));
    band_->setAttribute(Qt::WA_StyledBackground, true);
    auto* bandRow = new QHBoxLayout(band_);
    bandRow->setContentsMargins(12, 4, 12, 4);
    bandText_ = new KitText(QString(), TextRole::labelLarge, band_);
    bandRow->addWidget(bandText_);
    column->addWidget(band_);
    // Shares notification_ with the page, and its constructor resets the response rows, so each
    // opening starts from a fresh selection.
    table_ = new SelectionTable(notification_, this);
    // On a height of 1000 this is 350 for an unread notification and 300 for a read one, which has
    // no action bar.
    table_->setMinimumHeight(int(ctx::deviceSizeHeight(this) * (unread ? 0.35 : 0.30)));
    column->addWidget(table_, 1);

    actionBar_ = new QWidget(this);
    actionBar_->setObjectName(QStringLiteral("detailsActionBar"));
    actionBar_->setAttribute(Qt::WA_StyledBackground, true);
    auto* bar = new QHBoxLayout(actionBar_);
    bar->setContentsMargins(12, 8, 12, 8);
    auto* messageArea = new QHBoxLayout;
    messageArea->setSpacing(9);
    answerIcon_ = new KitGlyph(QStringLiteral("alert-circle"), 18, [](const QWidget* w) { return ctx::colorScheme(w).error; },
                               actionBar_);
    answer_ = new KitText(QString(), TextRole::bodySmall, actionBar_);
    answer_->setObjectName(QStringLiteral("answerMessage"));
    answer_->setMaxLines(0);
    answer_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    messageArea->addStretch(1);
    messageArea->addWidget(answerIcon_);
    messageArea->addWidget(answer_, 3);
    messageArea->addStretch(1);
    bar->addLayout(messageArea, 3);
    confirm_ = new QPushButton(actionBar_);
    confirm_->setObjectName(QStringLiteral("confirmSelection"));
    confirm_->setCursor(Qt::PointingHandCursor);
    confirm_->setMinimumSize(150, 36);
    // While an answer is sent: the on-primary spinner in a 150 x 30 box, in place of the text.
    sending_ = new QWidget(confirm_);
    sending_->setObjectName(QStringLiteral("confirmSending"));
    sending_->setFixedSize(150, 30);
    // Lets the mouse pass through the box to the button beneath it.
    sending_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinnerBox = new QHBoxLayout(sending_);
    spinnerBox->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new AppSpinner(24, 3, std::nullopt, sending_);
    spinner->setColorSource([this] { return ctx::colorScheme(this).onPrimary; });
    spinnerBox->addWidget(spinner, 0, Qt::AlignCenter);
    // A layout on the button itself keeps the box centred at any button width. The button paints
    // its own text, so render clears that text whenever the box is shown.
    auto* confirmBox = new QHBoxLayout(confirm_);
    confirmBox->setContentsMargins(0, 0, 0, 0);
    confirmBox->addWidget(sending_, 0, Qt::AlignCenter);
    sending_->hide();
    // The isAnswering check stops a second send for the same notification. The button is disabled
    // before the event is added, so it cannot be clicked again before the bloc reports the change;
    // from then on render decides whether it is enabled.
    connect(confirm_, &QPushButton::clicked, this, [this] {
        if (!deps_.operations || deps_.operations->isAnswering(notification_->notificationId)) return;
        confirm_->setEnabled(false);
        deps_.operations->add(NotificationSendResponse{notification_->toParams(), notification_});
    });
    bar->addWidget(confirm_, 1);
    bar->addSpacing(10);
    column->addWidget(actionBar_);
    actionBar_->setVisible(unread);
    // Without operations there is nothing to follow, and render and the click handler return
    // early. With them, both signals are needed: one reports the state, the other which
    // notifications are being answered. Passing this as context drops the connections when the
    // page is destroyed.
    if (deps_.operations) {
        connect(deps_.operations.get(), &BlocBase::stateChanged, this, [this] { render(); });
        connect(deps_.operations.get(), &NotificationOperationsBloc::answeringChanged, this, [this] { render(); });
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Restyles and retexts everything that depends on theme or language. The style sheets select by
// object name, so the band and bar backgrounds do not spread to their child widgets.
void NotificationDetailsPage::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    const QString lang = ctx::locale(this);
    top_->setHeading(ctx::tr2(this, QStringLiteral("Notification Details"), QStringLiteral("تفاصيل الإشعار")));
    title_->setText(notification_->title.of(lang));
    message_->setText(notification_->message.of(lang));
    band_->setStyleSheet(QStringLiteral("QWidget#orderItemsBand { background: rgba(%1,%2,%3,0.5); border-radius: 6px; }")
                             .arg(s.primaryContainer.red())
                             .arg(s.primaryContainer.green())
                             .arg(s.primaryContainer.blue()));
    bandText_->setText(ctx::tr2(this, QStringLiteral("Order Items"), QStringLiteral("عناصر الطلب")));
    actionBar_->setStyleSheet(QStringLiteral("QWidget#detailsActionBar { background: %1; border-radius: 12px; }")
                                  .arg((ctx::isDark(this) ? s.surface : s.onPrimary).name()));
    confirm_->setFont(ctx::font(this, TextRole::titleSmall, 400));
    confirm_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 6px 16px; }"
                                           "QPushButton:disabled { background: %3; }")
                                .arg(s.primary.name(), s.surface.name(), s.outline.name()));
    // Must stay last: the answer text, the button's label and the icon colours also depend on
    // language and theme, and render owns them.
    render();
}

void NotificationDetailsPage::render() {
    if (!deps_.operations) return;
    const NotificationFeatureState& state = deps_.operations->state();
    const QString lang = ctx::locale(this);
    const ColorScheme& s = ctx::colorScheme(this);
    const bool busy = deps_.operations->isAnswering(notification_->notificationId);
    // First puts the bar back to its idle look, so that nothing from the previous state lingers;
    // the branches below then change only what differs.
    answerIcon_->hide();
    answer_->setText(QString());
    confirm_->setIcon(QIcon());
    confirm_->setText(ctx::tr2(this, QStringLiteral("Confirm"), QStringLiteral("تأكيد")));
    sending_->hide();
    // Stays disabled after an accepted answer as well, so the same notification cannot be answered
    // twice from here.
    confirm_->setEnabled(!busy && !deps_.operations->wasAccepted(notification_->notificationId));
    // The loaded state may belong to another notification, as the bloc is shared through the deps;
    // only a match with this page's own marks it as done.
    if (const auto* loaded = std::get_if<NotificationOperationsLoaded>(&state.historyState);
        loaded && loaded->notification == notification_) {
        answer_->setColor(s.primary);
        answer_->setText(loaded->resp ? loaded->resp->of(lang) : QString());
        confirm_->setText(QString());
        confirm_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("check"), 20, s.surface, devicePixelRatioF())));
        // render can run several times in the same loaded state, for instance on a theme change.
        // closing_ makes sure the pop happens once, since a second one could close whatever lies
        // beneath. Without a response the sheet stays open with the check mark.
        if (loaded->resp && !closing_) {
            closing_ = true;
            ctx::safePop(this);
        }
    } else if (const auto* error = std::get_if<NotificationOperationsError>(&state.historyState)) {
        // The button keeps its label in this branch and, unless busy or accepted, stays enabled,
        // so the user can send again.
        answerIcon_->setName(error->icon.isEmpty() ? QStringLiteral("alert-circle") : error->icon);
        answerIcon_->show();
        answer_->setColor(s.error);
        answer_->setText(error->failure.message(lang == u"ar"));
    } else if (busy) {
        // The spinner takes the place of the label; the next render hides it and restores the
        // text.
        confirm_->setText(QString());
        sending_->show();
    }
}
