#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QVBoxLayout>
#include <memory>

#include "features/task_management/data/datasources/task_attachment_downloader.h"
#include "features/task_management/tasks_world.h"
#include "features/task_management/view/pages/task_screen_services.h"
#include "support/animations.h"
#include "support/await.h"
#include "support/settle.h"
#include "support/test_transport.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"

namespace tasks_test {

// The tasks stack over the loopback server, with a window whose root provides the session, and
// the screen services the routes would hand in (moves between routes counted).
class TaskScreensWorld {
public:
    TaskScreensWorld() {
        tasks.start();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        scope = new AppSessionScope(tasks.world.session.get(), nullptr, window.get());
        layout->addWidget(scope);
        services.bloc = tasks.bloc;
        services.clock = &tasks.clock;
        auto network = std::make_unique<TestTransport>();
        files = network.get();
        services.attachments = std::make_shared<TaskAttachmentDownloader>(tasks.clock, std::move(network));
        services.goLanding = [this] { ++landings; };
        services.pushDetails = [this] { ++detailPushes; };
        services.popDetails = [this] { ++detailPops; };
    }
    ~TaskScreensWorld() {
        delete scope;
        window.reset();
    }

    // Puts a widget in the window at a size and shows it.
    template <class W>
    W* place(W* widget, int width, int height = 800) {
        scope->setChild(widget);
        window->resize(width, height);
        window->show();
        QApplication::processEvents();
        return widget;
    }

    // Signs in again with the tenant's permissions (a new snapshot).
    void grant(const QStringList& permissions) {
        const TenantEntity acme =
            toEntity(TenantMapper::fromJson(test_support::tenantJson("acme", "Acme", permissions)));
        tasks.world.session->add(AppSessionSignedIn{UserInfo{5, "Sara", {}, {}}, {acme}});
        EXPECT_TRUE(test_support::waitUntil([&] {
            const AppSessionSnapshotPtr s = tasks.world.session->currentSnapshot();
            return s && s->hasAnyPermission({VantoPermission::manageMyTeamTasks, VantoPermission::manageAllTasks}) ==
                            !permissions.isEmpty();
        }));
    }

    void answerLists(const QList<TaskFields>& mine, const QList<TaskFields>& reported = {},
                     const QList<TaskFields>& team = {}, const std::optional<QString>& next = std::nullopt) {
        tasks.world.server.on("GET", "/api/tasks-user-list", answer(200, tasksPage(mine, next)));
        tasks.world.server.on("GET", "/api/tasks-reporter-list", answer(200, tasksPage(reported)));
        tasks.world.server.on("GET", "/api/tasks-team-list", answer(200, tasksPage(team)));
    }
    std::size_t requests(const QString& path) const { return tasks.requestsTo(path).size(); }
    // Until the tenant's answers and the files' downloads in flight have all been handled.
    void settle() {
        EXPECT_TRUE(test_support::settleUntil([this] { return tasks.world.requestsIdle() && test_support::trafficIdle(*files); }));
    }

    TasksWorld tasks;
    std::unique_ptr<QWidget> window;
    AppSessionScope* scope = nullptr;
    TaskScreenServices services;
    TestTransport* files = nullptr;  // the attachments' network, owned by the downloader
    int landings = 0;
    int detailPushes = 0;
    int detailPops = 0;
};

template <class T>
T* child(const QObject* root, const QString& name) {
    return root->findChild<T*>(name);
}

}  // namespace tasks_test
