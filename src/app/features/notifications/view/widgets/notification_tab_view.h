#pragma once

#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/notifications/view/notification_screen_deps.h"
#include "features/notifications/view/state/notifications_stream_state.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"

class AppFeedbackState;
class KitText;
class LinearProgressLine;
class LottieView;
class NotificationListModel;
class NotificationTileDelegate;
class QListView;
class QStackedLayout;

// One tab of the notification list: placeholders while nothing is shown, the list (with a line
// over it while a change is under way), or the empty state. A failed page keeps the list last
// shown and says so once in a toast; with nothing shown the kit's error state takes its place,
// its retry the page's refresh.
class NotificationTabView : public QWidget {
public:
    enum class Shown { placeholder, list, empty, error };

    NotificationTabView(bool inbox, NotificationScreenDeps deps, QWidget* parent = nullptr);
    ~NotificationTabView() override;

    void render(const NotificationsStreamState& state);
    // The refresh button: the cached list is forgotten.
    void forgetCache();
    // What the error state's retry runs (the page's refresh).
    void setOnRetry(std::function<void()> onRetry) { onRetry_ = std::move(onRetry); }
    AppFeedbackState* errorState() const { return error_; }
    Shown shown() const { return shown_; }
    bool showsIndicator() const;
    QListView* listView() const { return list_; }
    NotificationListModel* model() const { return model_; }
    AppPaginationScrollController& pager() { return *pager_; }
    // Where a tab asks for its next page: the inbox at 95 % of its extent, the history 100 px
    // from its end.
    static AppPaginationScrollController::Options pagingOptions(bool inbox, Clock& clock);
    void openCard(const QString& id);
    void closeCard(const QString& id);
    bool isOpen(const QString& id) const { return open_.contains(id); }

private:
    void retranslate();
    void show(Shown shown);
    void showEmpty();
    void showError(const Failure& failure);

    bool inbox_;
    NotificationScreenDeps deps_;
    QStackedLayout* stack_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QWidget* listPage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    LinearProgressLine* indicator_ = nullptr;
    QListView* list_ = nullptr;
    NotificationListModel* model_ = nullptr;
    NotificationTileDelegate* delegate_ = nullptr;
    KitText* emptyText_ = nullptr;
    AppPaginationScrollController* pager_ = nullptr;
    std::optional<NotificationList> cache_;
    AppFeedbackState* error_ = nullptr;
    std::optional<Failure> failure_;
    std::function<void()> onRetry_;
    QSet<QString> open_;
    Shown shown_ = Shown::placeholder;
    bool toastedError_ = false;
    bool reloading_ = false;
};
