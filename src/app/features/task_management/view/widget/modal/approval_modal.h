#pragma once

#include <QCoroTask>
#include <QWidget>

#include "features/task_management/domain/entities/task_entity.h"
#include "features/task_management/view/pages/task_screen_services.h"

class AppActionButton;
class KitText;
class OwnEditFollower;

// The decision on an approval task: Approve or Reject, sent once, by the task's responsible only.
class ApprovalModalPageContent : public QWidget {
public:
    ApprovalModalPageContent(TaskScreenServices services, TaskEntity task, QWidget* parent = nullptr);

    AppActionButton* approveButton() const { return approve_; }
    AppActionButton* rejectButton() const { return reject_; }
    KitText* messageText() const { return message_; }
    bool isBusy() const;
    void decide(bool approve);

private:
    void retranslate();
    void setBusy(bool busy);
    TaskScreenServices services_;
    TaskEntity task_;
    bool lastApprove_ = true;
    AppActionButton* approve_;
    AppActionButton* reject_;
    KitText* prompt_;
    KitText* message_;
    OwnEditFollower* follower_;
};

struct ApprovalModal {
    // Whether the signed-in actor may decide the task now (its freshest copy): its responsible,
    // while no decision was taken.
    static bool mayDecide(const TasksBloc& bloc, const TaskEntity& task);
    // Opens the decision for the task, unless the actor may not decide it; ends when it closes.
    static QCoro::Task<> show(QWidget* context, TaskScreenServices services, TaskEntity task);
};
