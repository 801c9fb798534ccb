#pragma once

#include <QWidget>
#include <functional>

#include "features/task_management/domain/entities/task_entity.h"

class AppPaginationScrollController;
class Clock;
class CommentCard;
class CommentListModel;
class QListView;
class TasksBloc;

// The task's comments in a box 200 high (300 from four on): the user's outgoing messages first
// (the latest on top), then the server's, newest first; the end of the list asks for the next page.
class CommentSection : public QWidget {
public:
    CommentSection(TasksBloc& bloc, Clock& clock, std::function<QString()> senderName, QWidget* parent = nullptr);
    ~CommentSection() override;

    // Shows the task's comments (the holder's selected task gives the outgoing messages).
    void setTask(const TaskEntity& task);
    QListView* list() const { return list_; }
    CommentListModel* model() const { return model_; }
    CommentCard* card() const { return card_; }
    AppPaginationScrollController* paging() const { return paging_; }
    void tapAt(const QPoint& point);

private:
    TasksBloc& bloc_;
    Clock& clock_;
    std::function<QString()> senderName_;
    TaskEntity task_;
    QListView* list_;
    CommentListModel* model_;
    CommentCard* card_;
    AppPaginationScrollController* paging_;
};
