#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>

#include "features/task_management/domain/entities/task_params.h"
#include "features/task_management/view/pages/task_screen_services.h"

class AppModalShell;
class KitText;
class OwnEditFollower;
class TasksBloc;

enum class TwoPaneModificationModalType { dialog, sideSheet };

// The one edit a modal content hands on: the task's parameters with the changed field.
struct TaskEditRequest {
    TaskParams params;
    QString keyToChange;
};

// The frame the four edit contents share: the header (title, icon, close), the body, the error
// line and, for the date and text contents, one full-width button. It follows the holder's
// task actions for its own edits only: busy while one runs (a further press is ignored), closed
// when it succeeds, the failure's text under the body when it fails.
class ModificationContent : public QWidget {
public:
    ModificationContent(TasksBloc& bloc, const QString& title, const QString& icon, QWidget* parent = nullptr);

    bool isBusy() const;
    KitText* errorText() const { return error_; }
    AppModalShell* shell() const { return shell_; }

protected:
    // Lays the body (and an optional footer action) into the shell; call once from the constructor.
    void setBody(QWidget* body, QWidget* action = nullptr);
    // Sends the edit unless one of this content's runs; true when it went.
    bool send(const TaskEditRequest& request);
    virtual void onBusy(bool busy) = 0;
    virtual void onFailed() {}

private:
    TasksBloc& bloc_;
    QString title_;
    QString icon_;
    AppModalShell* shell_ = nullptr;
    KitText* error_ = nullptr;
    OwnEditFollower* follower_ = nullptr;
};

struct ModificationModal {
    // 920 wide or more: a dialog at most 560 wide or a side sheet a third of the window, at most
    // 520; narrower: a bottom sheet. Ends when the modal closes.
    static QCoro::Task<> show(QWidget* context, QWidget* content,
                              TwoPaneModificationModalType twoPaneType = TwoPaneModificationModalType::sideSheet);
};
