#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "support/tenant/tenant_module.h"

// The development tenant's notifications: each person's inbox and history a page at a time,
// marking read, the answers of the kinds that ask for one (an option, a selection table, files),
// each taken once, and the files a person uploaded, served back by their address. An answer
// tells the person who asked, live.
class NotificationsWorld : public TenantModule {
public:
    struct StoredFile {
        QString key;  // unguessable: the file's address is its only credential, as a signed storage link
        QString name;
        QByteArray bytes;
    };
    struct Notification {
        QString id;
        qint64 userId = 0;
        qint64 askedBy = 0;  // who is told of the answer; 0 for the system
        QString type;
        QJsonObject fields;  // the kind's own keys, title and message
        QString priority;
        QDateTime createdAt;
        std::optional<QDateTime> readAt;
        QJsonValue answer;  // the answer sent, for the kinds that take one
        std::vector<StoredFile> files;
    };
    // The kinds by their short names: information, option, selection, upload, tickets, tasks.
    static const QStringList& kinds();

    explicit NotificationsWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    std::optional<Response> control(const QString& what, const QJsonObject& body) override;
    QJsonObject records() const override;
    QString name() const override { return QStringLiteral("notifications"); }

    std::vector<Notification> notificationsOf(qint64 userId) const;
    std::optional<Notification> notification(const QString& id) const;
    // A new notification of the kind for the person, sent live; none for an unknown kind or person.
    std::optional<QString> notify(const QString& kind, qint64 userId);

private:
    struct Live {
        qint64 userId;
        QJsonObject payload;
    };

    Response list(const Request& request, const QJsonObject& body, qint64 userId) const;
    Response markAsRead(const QJsonObject& body, qint64 userId);
    Response answerOf(const QString& id, const Request& request, qint64 userId);
    Response uploadedFiles(const QJsonObject& body, qint64 userId) const;
    Response file(const QString& path) const;
    std::optional<Response> takeAnswer(Notification& n, const Request& request);

    Notification make(const QString& kind, qint64 userId, qint64 askedBy, int variant, const QDateTime& at);
    QJsonObject wire(const Notification& n) const;
    Notification* find(const QString& id, qint64 userId);
    // Marks the notification answered now and prepares the word to the person who asked.
    std::vector<Live> answered(Notification& n, const QJsonObject& what);
    void deliver(const std::vector<Live>& live);
    void seed();

    mutable std::mutex mutex_;
    std::vector<Notification> notifications_;
    int nextId_ = 1;
    int sent_ = 0;
    int answered_ = 0;
    std::map<QString, int> answersByKind_;  // "selection", "upload", "option": answers taken
    int uploads_ = 0;
    int duplicated_ = 0;
};
