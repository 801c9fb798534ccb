/*
 * Assembles what the notification screens need, so that they get their state holders, clock, file
 * pickers and answer sheets as plain values and functions. rootDeps returns a function that builds
 * a fresh set at each call, while baseDeps builds one without state holders or a clock. Both
 * finish in withSheets, which adds the openers of the two answer sheets.
 */
#include "features/notifications/notification_screens.h"

#include <QDesktopServices>
#include <QWidget>

#include "core/helpers/clock.h"
#include "core/state/root_holders.h"
#include "features/notifications/data/services/picked_file_reader.h"
#include "features/notifications/data/services/preview_downloader.h"
#include "features/notifications/view/notification_list_modal.h"
#include "features/notifications/view/widgets/modal/selection_notification_modal.h"
#include "features/notifications/view/widgets/modal/upload_file_notification_modal.h"
#include "features/notifications/view/state/notification_operations_bloc.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "features/notifications/view/state/upload_notification_handler_bloc.h"
#include "ui_kit/widgets/modals/file_open_dialog.h"

namespace notification_screens {

namespace {

QCoro::Task<QStringList> chooseFiles(QWidget* context, QStringList extensions, bool multiple) {
    QStringList patterns;
    // The extensions come without a dot: "pdf" and "png" become "*.pdf *.png".
    for (const QString& e : extensions) patterns.append(QStringLiteral("*.") + e);
    co_return co_await file_open_dialog::choose(context, patterns.join(u' '), multiple);
}

QCoro::Task<NotificationScreenDeps::Picks> readPicks(QStringList paths) {
    PickedFileReader::Picks picks = co_await PickedFileReader::read(std::move(paths));
    co_return NotificationScreenDeps::Picks{std::move(picks.files), std::move(picks.unreadable)};
}

void openExternal(const QUrl& url) {
    // QUrl gives the scheme in lower case, so "HTTPS" passes too. Any other scheme, such as file,
    // is ignored without a message.
    if (url.scheme() == u"http" || url.scheme() == u"https") QDesktopServices::openUrl(url);
}

}  // namespace

NotificationScreenDeps baseDeps() {
    NotificationScreenDeps deps;
    deps.chooseFiles = chooseFiles;
    deps.readPicks = readPicks;
    deps.openExternal = openExternal;
    return withSheets(std::move(deps));
}

std::function<NotificationScreenDeps()> rootDeps(RootHolders& holders, Clock& clock) {
    // The readers are made once, here, and called again each time the returned function runs.
    const std::function<std::shared_ptr<NotificationsStramBloc>()> stream = holders.reader<NotificationsStramBloc>();
    const std::function<std::shared_ptr<NotificationOperationsBloc>()> operations =
        holders.reader<NotificationOperationsBloc>();
    const std::function<std::shared_ptr<UploadNotificationHandlerBloc>()> upload =
        holders.reader<UploadNotificationHandlerBloc>();
    const std::function<std::shared_ptr<PreviewDownloader>()> previews = holders.reader<PreviewDownloader>();
    // The returned function keeps a bare pointer, so the clock must outlive it and the deps it
    // makes.
    Clock* run = &clock;
    return [=] {
        NotificationScreenDeps deps;
        deps.stream = stream();
        deps.operations = operations();
        deps.upload = upload();
        deps.clock = run;
        deps.chooseFiles = chooseFiles;
        deps.readPicks = readPicks;
        deps.openExternal = openExternal;
        // The downloader is fetched when the deps are made, and the shared pointer in the capture
        // keeps it alive as long as a copy of this function exists.
        deps.downloadPreview = [downloader = previews()](QUrl url) { return downloader->preview(std::move(url)); };
        return withSheets(std::move(deps));
    };
}

NotificationScreenDeps withSheets(NotificationScreenDeps deps) {
    // The copy is taken before the openers are set, so a sheet receives deps with the openers the
    // argument had, which are empty ones when it comes from baseDeps or rootDeps. The closures
    // share ownership of the state holders in the copy.
    const NotificationScreenDeps base = deps;
    deps.openSelection = [base](QWidget* c, NotificationRef n) { SelectionNotificationModal::show(c, std::move(n), base); };
    deps.openUpload = [base](QWidget* c, NotificationRef n) { UploadFileNotificationModal::show(c, std::move(n), base); };
    return deps;
}

void showNotificationList(QWidget* context, NotificationScreenDeps deps) {
    // The list needs both the stream and the clock; the result of baseDeps has neither and opens
    // nothing.
    if (!deps.stream || !deps.clock) return;
    NotificationListModal::show(context, std::move(deps));
}

}  // namespace notification_screens
