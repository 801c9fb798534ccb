/*
 * Puts a yes-or-no question about a task on screen and sends the answer as an edit through the
 * tasks bloc. ApprovalModal::show checks the right to decide, wraps ApprovalModalPageContent in a
 * shell and waits for the modal to end. Inside, both buttons call decide, which repeats the check,
 * hands the edit to the OwnEditFollower and turns on the busy look. The follower's loaded callback
 * closes the modal; its failed callback shows the error and leaves the modal open for another try.
 */
#include "features/task_management/view/widget/modal/approval_modal.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/modal/own_edit_follower.h"
#include "features/task_management/view/widget/task_button.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/app_modal_shell.h"
#include "ui_kit/widgets/theme_follower.h"

// The passed task counts only when the bloc yields no copy for its id, so an old argument does not
// reopen a task decided since. A rejection is a decision too: isApproved holding false has a value
// and blocks just as true does.
bool ApprovalModal::mayDecide(const TasksBloc& bloc, const TaskEntity& task) {
    const TaskEntity latest = latestTaskOf(bloc, task.id).value_or(task);
    return latest.isApproval && !latest.isApproved.has_value() && isUser(latest.responsible, bloc.currentActor());
}

// The follower is built from *services_.bloc, so the services must carry a non-null bloc; show
// tests that before it constructs the content.
ApprovalModalPageContent::ApprovalModalPageContent(TaskScreenServices services, TaskEntity task, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), task_(std::move(task)) {
    setObjectName(QStringLiteral("approvalContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    AppIconBadge::Options tint;
    tint.side = 72;
    tint.fill = [](const QWidget* w) { return task_view::withAlpha(ctx::colorScheme(w).primary, 0.1); };
    auto* circle = new AppIconBadge(std::move(tint), this);
    auto* circleLayout = new QVBoxLayout(circle);
    // The 72 px badge less 10 px on both sides leaves 52 px, the size given to the animation, so
    // the three numbers have to change together.
    circleLayout->setContentsMargins(10, 10, 10, 10);
    circleLayout->addWidget(new LottieView(QStringLiteral(":/widgets/animations/approvedLottie.json"), QSize(52, 52),
                                           LottieColors([](const QWidget* w) {
                                               const ColorScheme& s = ctx::colorScheme(w);
                                               return ColorLottieDelegates{s.primary, s.secondary};
                                           }),
                                           circle));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    prompt_ = new KitText(QString(), TextRole::bodyMedium, this);
    prompt_->setMaxLines(0);
    prompt_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(prompt_);
    column->addSpacing(8);
    message_ = new KitText(QString(), TextRole::bodySmall, this);
    message_->setObjectName(QStringLiteral("approvalMessage"));
    message_->setMaxLines(0);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    message_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    // Hidden until an edit fails; a hidden widget takes no height in the column.
    message_->hide();
    column->addWidget(message_);
    column->addSpacing(16);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    reject_ = taskButton(false, [this] { decide(false); }, this);
    reject_->setObjectName(QStringLiteral("approvalReject"));
    approve_ = taskButton(true, [this] { decide(true); }, this);
    approve_->setObjectName(QStringLiteral("approvalApprove"));
    actions->addWidget(reject_, 1);
    actions->addWidget(approve_, 1);
    column->addLayout(actions);

    // The callbacks hold a QPointer, which turns null once the widget is destroyed, so an answer
    // that comes after the modal is gone returns at the check instead of touching a dead object.
    QPointer<ApprovalModalPageContent> self(this);
    follower_ = new OwnEditFollower(*services_.bloc,
                                    {.loading = [] {},
                                     .loaded =
                                         [self] {
                                             if (!self) return;
                                             self->setBusy(false);
                                             ctx::safePop(self);
                                         },
                                     .failed =
                                         [self](const Failure& failure) {
                                             if (!self) return;
                                             self->setBusy(false);
                                             self->message_->setText(task_view::failureText(failure, ctx::isAr(self)));
                                             self->message_->show();
                                         }},
                                    this);
    ThemeFollower::install(this, [this] { retranslate(); });
}

bool ApprovalModalPageContent::isBusy() const { return follower_->isBusy(); }

// The prompt and both buttons start without text and get it here, from the callback given to
// ThemeFollower, so a new label needs its line here as well.
void ApprovalModalPageContent::retranslate() {
    prompt_->setText(ctx::tr2(this, QStringLiteral("You have a pending approval request that requires your action."),
                              QStringLiteral("لديك طلب موافقة معلق يتطلب اتخاذ اجراء.")));
    reject_->setLabel(ctx::tr2(this, QStringLiteral("Reject"), QStringLiteral("رفض")));
    approve_->setLabel(ctx::tr2(this, QStringLiteral("Approve"), QStringLiteral("موافقة")));
}

// Loading shows on the button that was pressed, found through lastApprove_, while both are
// disabled. decide has to set lastApprove_ before it calls this, or the wrong button would show
// it.
void ApprovalModalPageContent::setBusy(bool busy) {
    (lastApprove_ ? approve_ : reject_)->setLoading(busy);
    approve_->setActionEnabled(!busy);
    reject_->setActionEnabled(!busy);
}

void ApprovalModalPageContent::decide(bool approve) {
    // The right to decide is tested again at the press because the bloc's copy may have changed
    // since the modal opened, for example when the task was decided elsewhere.
    if (follower_->isBusy() || !ApprovalModal::mayDecide(*services_.bloc, task_)) return;
    lastApprove_ = approve;
    TaskParams params;
    params.taskId = task_.id;
    params.isApproved = approve;
    // The error of an earlier try is cleared before the new send, so it does not stand beside a
    // running edit.
    message_->setText(QString());
    message_->hide();
    // Busy starts only when the follower takes the edit; if send returns false, no loading look is
    // left behind waiting for an answer.
    if (follower_->send(params, QStringLiteral("type"))) setBusy(true);
}

QCoro::Task<> ApprovalModal::show(QWidget* context, TaskScreenServices services, TaskEntity task) {
    // The order matters: both pointers are tested before mayDecide gets the dereferenced bloc.
    if (!context || !services.bloc || !mayDecide(*services.bloc, task)) co_return;
    // The task is passed on without a move because its name is still read for the subtitle below.
    auto* content = new ApprovalModalPageContent(services, task);
    AppModalShell::Options shell;
    shell.title = ctx::tr2(context, QStringLiteral("Approval Actions"), QStringLiteral("إجراءات الموافقة"));
    shell.subtitle = task.name;
    shell.icon = QStringLiteral("clipboard-check");
    shell.showClose = true;
    shell.bodyPadding = QMarginsF(0, 0, 0, 0);
    auto* frame = new AppModalShell(content, std::move(shell));
    frame->setObjectName(QStringLiteral("approvalModal"));
    AppModal::AdaptiveOptions options;
    options.expanded = ctx::isWide(context);
    options.desktop = ModalShape::dialog;
    options.maxWidth = 460;
    options.showDragHandle = true;
    options.barrierColor = task_view::withAlpha(ctx::colorScheme(context).outline, 0.3);
    co_await AppModal::adaptive(context, frame, std::move(options));
}
