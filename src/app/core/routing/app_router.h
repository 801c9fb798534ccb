#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QStackedWidget>
#include <QUrlQuery>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/routing/app_route.h"

// What a page is built from: its route, the location it was reached by, the location's
// query and the extra object given with the navigation (empty when none).
struct RouteMatch {
    AppRoute route = AppRoute::splash;
    QString location;
    QUrlQuery query;
    std::any extra;

    // The extra as T, or nothing when it is absent or of another type.
    template <class T>
    std::optional<T> extraAs() const {
        if (const T* value = std::any_cast<T>(&extra)) return *value;
        return std::nullopt;
    }
};

// The declarative router: pages in a stack over a QStackedWidget, a redirect run on every
// navigation and again on refresh(), and pushes that yield the value their page pops with.
class AppRouter : public QWidget {
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget*(const RouteMatch&)>;
    // The full path to go to instead of the location, or nothing to stay.
    using Redirect = std::function<std::optional<QString>(const QString& location)>;

    explicit AppRouter(QWidget* parent = nullptr);
    ~AppRouter() override;

    // The router a widget navigates: the nearest one above it (a router provides itself, a root
    // provides its router), else, for a sheet or overlay hosted beside the pages, the first
    // router of the widget's window; nothing outside any.
    static AppRouter* maybeOf(const QObject* widget);

    void setPageBuilder(AppRoute route, PageBuilder builder);
    bool hasPage(AppRoute route) const { return builders_.contains(route); }
    void setRedirect(Redirect redirect) { redirect_ = std::move(redirect); }
    // Page transitions: 220 ms forward, 180 ms back; none when motion is reduced.
    void setAnimated(bool animated) { animated_ = animated; }

    static constexpr int kForwardMs = 220;
    static constexpr int kReverseMs = 180;

    // Replaces the stack with the location's route (its ancestors beneath it).
    void go(const QString& location, std::any extra = {});
    void go(AppRoute route, std::any extra = {});
    // Pushes the route; completes with the value its page pops with (empty when popped without).
    QCoro::Task<std::any> push(AppRoute route, std::any extra = {});
    void pushReplacement(AppRoute route, std::any extra = {});
    // Pops the top page when there is one above the first; returns whether it did.
    bool maybePop(std::any value = {});
    bool canPop() const { return entries_.size() > 1; }

    // Runs the redirect again for the current location.
    void refresh();

    QString location() const;
    std::optional<AppRoute> currentRoute() const;
    QWidget* currentPage() const;
    int depth() const { return static_cast<int>(entries_.size()); }

Q_SIGNALS:
    void locationChanged(const QString& location);

private:
    struct Entry {
        RouteMatch match;
        QPointer<QWidget> page;
        std::shared_ptr<std::function<void(std::any)>> onPop;
    };

    QString redirected(QString location) const;
    Entry makeEntry(AppRoute route, QString location, std::any extra);
    void showTop(bool forward);
    void clearStack();

    QStackedWidget* stack_;
    std::map<AppRoute, PageBuilder> builders_;
    Redirect redirect_;
    std::vector<Entry> entries_;
    bool animated_ = true;
};
