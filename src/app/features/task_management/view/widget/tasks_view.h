#pragma once

#include <QListView>
#include <QStackedWidget>
#include <functional>

#include "features/task_management/view/widget/task_card.h"

class KitText;
class AppFeedbackState;

// The list of one task list: cards painted by TaskCard, or the empty state. A tap on a card
// reports its task, a tap on its approval arrow reports the shortcut.
class TasksView : public QStackedWidget {
public:
    struct Options {
        bool isTeam = false;
        bool isMyTasks = false;
        TaskCardContext card;
        std::function<void(const TaskRef&)> onTap;
        std::function<void(const TaskRef&)> onApproval;
    };
    explicit TasksView(Options options, QWidget* parent = nullptr);

    // The tasks, whether a further page exists and the department's member count.
    void setTasks(const TaskRefs& tasks, bool hasNext, int membersLength);
    QListView* list() const { return list_; }
    TaskListModel* model() const { return model_; }
    TaskCard* card() const { return card_; }
    bool showsEmpty() const { return currentWidget() == empty_; }
    KitText* emptyText() const;
    QString emptyAnimation() const { return animation_; }
    // The card rectangle of a row, in the list's viewport.
    QRect cardRect(int row) const;
    // Acts as a click at a point of the viewport.
    void tapAt(const QPoint& point);

private:
    void retranslate();
    Options options_;
    QListView* list_;
    TaskListModel* model_;
    TaskCard* card_;
    QWidget* empty_;
    AppFeedbackState* emptyState_ = nullptr;
    QString animation_;
    int members_ = 0;
};
