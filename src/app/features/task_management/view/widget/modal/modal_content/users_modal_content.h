/*
 * Declares a modal content for choosing one member from a list that a search text can narrow. It
 * builds on ModificationContent, which sends the edit, shows a failure and closes the modal on
 * success. The caller supplies the function that builds the edit request for a user.
 */
#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "features/chats/api/user.h"
#include "features/task_management/view/widget/modal/task_modification_modal.h"

class QAbstractButton;
class QStackedWidget;
class QVBoxLayout;
class SearchComponent;
class TextController;

// The department's members with a name search: a tap on another member hands that member on.
class UsersModalContent : public ModificationContent {
public:
    using Select = std::function<TaskEditRequest(const User& user)>;
    UsersModalContent(TasksBloc& bloc, const QString& title, QList<UserRef> members, std::optional<qint64> currentId,
                      Select select, QWidget* parent = nullptr);

    std::optional<qint64> selectedUserId() const { return selected_; }
    QList<UserRef> shownMembers() const { return shown_; }
    QList<QAbstractButton*> rows() const { return rows_; }
    bool showsNoResults() const;
    void search(const QString& text);
    void tap(int row);

protected:
    // The base passes true once an edit has been sent, and false when it ends, before the modal
    // closes or onFailed runs.
    void onBusy(bool busy) override;
    // Runs after onBusy(false), before the base shows the failure text.
    void onFailed() override;

private:
    void rebuild();
    void retranslate();
    QList<UserRef> members_;
    QList<UserRef> shown_;
    std::optional<qint64> selected_;
    std::optional<qint64> previous_;
    Select select_;
    bool busy_ = false;
    TextController* query_;
    SearchComponent* field_;
    QStackedWidget* stack_;
    QVBoxLayout* list_;
    QWidget* empty_;
    class KitText* emptyText_;
    QList<QAbstractButton*> rows_;
};
