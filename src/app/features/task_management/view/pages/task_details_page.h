#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>

#include "features/task_management/domain/entities/task_entity.h"
#include "features/task_management/view/pages/task_screen_services.h"
#include "features/task_management/view/state/tasks_state.h"

class CommentField;
class CommentSection;
class KitText;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class StatusSection;
class TaskDetailsAdaptiveRow;
class TaskDetailsSectionCard;

// One task: its name, the approval block, the status, the General, Details and More information
// sections, the attachments, the comments and the comment bar. The full page (below 920) has its
// own bar; embedded it is the body alone, the right pane of the tasks page.
class TaskDetailsPage : public QWidget {
public:
    enum class Section { general, details, moreInfo };

    TaskDetailsPage(TaskScreenServices services, bool embedded, QWidget* parent = nullptr);
    ~TaskDetailsPage() override;

    bool isEmbedded() const { return embedded_; }
    bool isTeamLead() const { return teamLead_; }
    bool isActionNeeded() const;
    const TaskEntity& currentTask() const { return task_; }
    // "loading", "loaded" or "error".
    QString shownPart() const;
    KitText* errorText() const { return errorText_; }
    TaskDetailsAdaptiveRow* row(const QString& key) const;
    TaskDetailsSectionCard* section(Section section) const;
    StatusSection* statusSection() const { return status_; }
    QWidget* approvalBlock() const { return approval_; }
    CommentSection* comments() const { return comments_; }
    CommentField* commentField() const { return field_; }
    QWidget* attachmentsArea() const { return attachments_; }
    // The mention candidates: the reporter, then the responsible (whose id wins a shared name).
    QList<std::pair<QString, qint64>> mentionable() const;
    // Opens the edit of a row as its pencil does.
    void edit(const QString& key);
    void openApproval();
    // A failed selection's text; "Resource not found" reads as the task being gone.
    static QString selectionFailureText(const Failure& failure, bool arabic);

private:
    void onState();
    void render();
    void buildLoaded();
    void buildRows();
    QWidget* sectionContent(Section section);
    void retranslate();

    TaskScreenServices services_;
    bool embedded_;
    bool teamLead_ = false;
    TaskEntity task_;
    std::optional<TasksFeaturesState> last_;
    std::map<Section, bool> expanded_{{Section::general, true}, {Section::details, true}, {Section::moreInfo, true}};
    QStackedLayout* stack_ = nullptr;
    QWidget* loadedPage_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* taskColumn_ = nullptr;
    QWidget* taskPart_ = nullptr;
    QWidget* skeleton_ = nullptr;
    QWidget* errorPage_ = nullptr;
    KitText* errorText_ = nullptr;
    KitText* name_ = nullptr;
    QWidget* approval_ = nullptr;
    StatusSection* status_ = nullptr;
    QWidget* attachments_ = nullptr;
    std::map<Section, TaskDetailsSectionCard*> sections_;
    std::map<QString, TaskDetailsAdaptiveRow*> rows_;
    KitText* commentsTitle_ = nullptr;
    CommentSection* comments_ = nullptr;
    CommentField* field_ = nullptr;
    QVBoxLayout* outer_ = nullptr;
    bool renderPosted_ = false;
};
