#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <variant>
#include <vector>

#include "support/tenant/tasks_upload.h"
#include "support/tenant/tenant_module.h"

// The development tenant's tasks: one department of the tenant's people led by the administrator,
// tasks assigned to, reported by and led for each of them, with comments and attachments. Every
// change (status, fields, approval, comments, uploads) is kept, so the next read shows it, and is
// broadcast to the people it concerns on their notification channel.
class TasksWorld : public TenantModule {
public:
    explicit TasksWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    std::optional<Response> control(const QString& what, const QJsonObject& body) override;
    QJsonObject records() const override;
    QString name() const override { return QStringLiteral("tasks"); }

    static constexpr qint64 kLeader = 5;  // the administrator leads the department
    static constexpr int kEmbeddedComments = 5;
    static constexpr int kCommentsPerPage = 10;
    static constexpr qsizetype kMaxUpload = 5 * 1024 * 1024;
    // The notification channel of a user, where the task messages go.
    QString channelOf(qint64 userId) const;

private:
    struct Comment {
        qint64 id = 0;
        qint64 authorId = 0;
        QString text;
        QDateTime at;
    };
    struct Attachment {
        qint64 id = 0;
        QString fileName;
        QByteArray contentType;
        QByteArray bytes;
        QString signature;
    };
    struct Task {
        qint64 id = 0;
        QString name;
        QString description;
        QDateTime createdAt;
        QDateTime updatedAt;
        QString dueDate;  // "yyyy-MM-dd HH:mm:ss", local time; empty when none
        QString status = QStringLiteral("To Do");
        qint64 reporter = 0;
        qint64 responsible = 0;
        qint64 creator = 0;
        QString priority = QStringLiteral("normal");
        QString type = QStringLiteral("General");
        std::optional<qint64> referenceableId;
        bool isApproval = false;
        std::optional<bool> isApproved;
        QDateTime completedAt;
        std::vector<Comment> comments;  // newest first
        std::vector<Attachment> files;
    };
    struct Broadcast {
        QString channel;
        QJsonObject data;
    };
    enum class Tab { assigned, reporter, team };
    // A refusal found while checking an edit: status, English and Arabic.
    struct Refusal {
        int status;
        QString en;
        QString ar;
    };

    void seed();
    Task& add(Task task);
    void attachTo(Task& task, const QList<TasksUpload::File>& files);
    Response list(const Request& request, const TenantAccount& user, Tab tab);
    Response show(qint64 id, const TenantAccount& user);
    Response dropdowns(const TenantAccount& user);
    Response comments(const Request& request, qint64 id, const TenantAccount& user);
    Response addComment(const Request& request, qint64 id, const TenantAccount& user);
    Response update(const Request& request, qint64 id, const TenantAccount& user);
    Response attachment(const Request& request);
    std::optional<Refusal> apply(Task& task, const QList<std::pair<QString, QJsonValue>>& changes,
                                 const TenantAccount& user);
    // The task when it exists and the user may open it, else the refusal to answer.
    std::variant<Task*, Response> open(qint64 id, const TenantAccount& user);
    bool visible(const Task& task, qint64 userId) const;
    bool leads(qint64 userId, qint64 responsible) const;
    bool repeated(qint64 userId, qint64 taskId, const QByteArray& what);
    std::vector<qint64> concerned(const Task& task) const;
    void send(const std::vector<Broadcast>& messages);
    std::vector<Broadcast> taskMessages(const Task& task, const QString& opt, const QJsonObject& text) const;

    QJsonObject taskJson(const Task& task, qint64 viewer) const;
    QJsonObject commentJson(const Comment& comment) const;
    QJsonObject commentsPage(const Task& task, int offset, int size) const;
    QJsonValue userJson(qint64 id) const;
    const TenantAccount* person(qint64 id) const;
    QString fileUrl(const Task& task, const Attachment& file) const;

    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    qint64 nextTaskId_ = 101;
    qint64 nextCommentId_ = 5001;
    qint64 nextFileId_ = 1;
    std::set<qint64> department_;
    struct Recent {
        qint64 userId = 0;
        qint64 taskId = 0;
        QByteArray what;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<Recent> recent_;
    int created_ = 0;
    int commented_ = 0;
    int moved_ = 0;
    int approved_ = 0;
    int rejected_ = 0;
    int edited_ = 0;
    int uploaded_ = 0;
    int duplicated_ = 0;
    int refused_ = 0;
};
