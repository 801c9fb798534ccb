/*
 * Provides the shared frame of the task edit modals and the function that opens them. A derived
 * content passes its widgets to setBody and later calls send, which hands the request to the
 * follower. The follower's callbacks then end the busy state and either close the modal or show
 * the failure text. ModificationModal::show chooses the modal's shape from the window width and
 * waits until it closes.
 */
#include "features/task_management/view/widget/modal/task_modification_modal.h"

#include <QVBoxLayout>

#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/modal/own_edit_follower.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/app_modal_shell.h"

ModificationContent::ModificationContent(TasksBloc& bloc, const QString& title, const QString& icon, QWidget* parent)
    : QWidget(parent), bloc_(bloc), title_(title), icon_(icon) {
    QPointer<ModificationContent> self(this);
    // The loading handler is empty because send has already switched the content to busy. The
    // other two check the guarded pointer first, since the content may be gone by the time they
    // run.
    follower_ = new OwnEditFollower(bloc_,
                                    {.loading = [] {},
                                     .loaded =
                                         [self] {
                                             if (!self) return;
                                             // The busy state ends before the pop, so the content
                                             // is not touched after it has asked to close.
                                             self->onBusy(false);
                                             ctx::safePop(self);
                                         },
                                     .failed =
                                         [self](const Failure& failure) {
                                             if (!self) return;
                                             self->onBusy(false);
                                             self->onFailed();
                                             self->error_->setText(task_view::failureText(failure, ctx::isAr(self)));
                                             self->error_->show();
                                         }},
                                    this);
}

bool ModificationContent::isBusy() const { return follower_->isBusy(); }

// Creates the error line that send and the failure handler use without a null check, so it must
// run before the first edit is sent.
void ModificationContent::setBody(QWidget* body, QWidget* action) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(body, 1);
    error_ = new KitText(QString(), TextRole::bodySmall, inner);
    error_->setObjectName(QStringLiteral("modalError"));
    error_->setMaxLines(0);
    error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    error_->hide();
    column->addWidget(error_);
    AppModalShell::Options options;
    options.title = title_;
    options.icon = icon_;
    options.showClose = true;
    // Without an action the shell's action list is left as it was.
    if (action) options.actions = {action};
    shell_ = new AppModalShell(inner, std::move(options), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell_);
}

bool ModificationContent::send(const TaskEditRequest& request) {
    // A refused edit returns here and leaves the error line and the busy state untouched.
    if (!follower_->send(request.params, request.keyToChange)) return false;
    error_->setText(QString());
    error_->hide();
    onBusy(true);
    return true;
}

QCoro::Task<> ModificationModal::show(QWidget* context, QWidget* content, TwoPaneModificationModalType twoPaneType) {
    if (!context || !content) co_return;
    const bool dialog = twoPaneType == TwoPaneModificationModalType::dialog;
    AppModal::AdaptiveOptions options;
    options.expanded = ctx::deviceSizeWidth(context) >= 920;
    options.desktop = dialog ? ModalShape::dialog : ModalShape::sideSheet;
    // A side sheet takes a third of the window up to 520: 1200 wide gives 400, while 1800 would
    // give 600 and is held at 520.
    options.maxWidth = dialog ? 560 : 520;
    options.widthFraction = 1.0 / 3.0;
    options.showDragHandle = true;
    options.barrierColor = task_view::withAlpha(ctx::colorScheme(context).outline, 0.3);
    options.semanticLabel = QStringLiteral("Task modification");
    co_await AppModal::adaptive(context, content, std::move(options));
}
