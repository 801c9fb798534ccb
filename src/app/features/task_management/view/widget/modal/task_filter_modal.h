#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/domain/entities/task_filter.h"
#include "features/task_management/view/pages/task_screen_services.h"

class AppActionButton;
class ClockTimer;
class AppStatusChip;
class KitText;
class QAbstractButton;
class QVBoxLayout;
class Searchdropdown;

// The filter of one task list, edited as a working copy: priorities, statuses, types and, on
// Team Tasks, employees. Only "Apply" and "Reset" send anything.
class TaskFilterPage : public QWidget {
public:
    enum class Kind { priority, status, type };

    TaskFilterPage(TaskScreenServices services, TaskTab tab, QWidget* parent = nullptr);
    ~TaskFilterPage() override;

    const TaskFilter& workingCopy() const { return filter_; }
    int counter() const { return counter_; }
    bool canApply() const;
    int activeSelections() const;
    QString badgeText() const;  // "<count> Filter", empty with nothing chosen
    void toggle(Kind kind, const QString& value);
    void toggleTeam(const UserRef& user);
    void apply();
    void reset();

    AppActionButton* applyButton() const { return apply_; }
    AppActionButton* resetButton() const { return reset_; }
    Searchdropdown* employees() const { return employees_; }
    QList<QWidget*> sectionCards() const { return sections_; }
    QAbstractButton* closeButton() const { return close_; }
    AppStatusChip* badge() const { return badge_; }

private:
    void retranslate();
    void rebuildChips();
    void refreshHeader();
    void closeSoon();
    QStringList setOf(Kind kind) const;

    TaskScreenServices services_;
    TaskTab tab_;
    bool isLeader_;
    TaskFilter filter_;
    int appliedCounter_ = 0;
    int counter_ = 0;
    KitText* title_;
    KitText* subtitle_;
    AppStatusChip* badge_ = nullptr;
    QAbstractButton* close_;
    QWidget* headerEnd_;
    QVBoxLayout* body_;
    QList<QWidget*> sections_;
    QList<QWidget*> chipHosts_;
    QWidget* chipsError_ = nullptr;  // in place of the chip sections while the lists failed
    Searchdropdown* employees_ = nullptr;
    AppActionButton* reset_;
    AppActionButton* apply_;
    bool closing_ = false;
    std::unique_ptr<ClockTimer> closeTimer_;
};

struct TaskFilterModal {
    // From 920 wide a side sheet a third of the window wide, else a bottom sheet; the action runs
    // when it has closed.
    static QCoro::Task<> show(QWidget* context, TaskScreenServices services, TaskTab tab, std::function<void()> onClosed);
};
