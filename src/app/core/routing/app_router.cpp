/*
 * Keeps a list of entries in step with the pages of a QStackedWidget, the last entry being the
 * visible page. go() rebuilds the stack from a location, push() and pushReplacement() put a page
 * on top, and maybePop() takes one off; all of them go through showTop(), which switches the page,
 * announces the location and runs the transition. A push() stays suspended until its entry leaves
 * the stack, when the entry's onPop hands it the value and resumes it.
 */
#include "core/routing/app_router.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QUrl>
#include <QVBoxLayout>

#include "core/state/scope.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/kit_navigator.h"

using namespace AppRouteNavigation;

namespace {

// A route without a builder: its name and location.
QWidget* unbuiltPage(const RouteMatch& match) {
    auto* label = new QLabel(describe(match.route) + QStringLiteral("\n") + match.location);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// What the kit's helpers close a page through: the router's top page, when one is above the first.
class RouterKitNavigator : public QObject, public KitNavigator {
public:
    explicit RouterKitNavigator(AppRouter* router) : QObject(router), router_(router) {}
    void pop() override { router_->maybePop(); }

private:
    AppRouter* router_;
};

}  // namespace

AppRouter::AppRouter(QWidget* parent) : QWidget(parent), stack_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("appRouter"));
    stack_->setObjectName(QStringLiteral("appRouterStack"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    Scope::provide<AppRouter>(this, this);
    Scope::provide<KitNavigator>(this, new RouterKitNavigator(this));
}

AppRouter* AppRouter::maybeOf(const QObject* widget) {
    if (AppRouter* provided = Scope::maybeOf<AppRouter>(widget)) return provided;
    // Climbs to the topmost ancestor and searches down by the object name the constructor sets, so
    // the two names must stay equal.
    const QObject* top = widget;
    while (top && top->parent()) top = top->parent();
    return top ? top->findChild<AppRouter*>(QStringLiteral("appRouter")) : nullptr;
}

AppRouter::~AppRouter() {
    // Resumes each push still waiting, with an empty value, so that its coroutine can finish
    // instead of staying suspended.
    for (Entry& entry : entries_)
        if (entry.onPop) (*entry.onPop)(std::any{});
}

void AppRouter::setPageBuilder(AppRoute route, PageBuilder builder) { builders_[route] = std::move(builder); }

// Without a redirect the location comes back as given. If A leads to B and B back to A, the eight
// steps end at A, which is then used.
QString AppRouter::redirected(QString location) const {
    // A redirect chain ends at a stay; a cycle is cut after a few steps.
    for (int step = 0; redirect_ && step < 8; ++step) {
        const std::optional<QString> next = redirect_(location);
        if (!next || *next == location) break;
        location = *next;
    }
    return location;
}

// The builder gets a reference to a local match, so it must copy what it wants to keep, and it
// must return a page because a property is set on it at once. onPop starts null; only push() fills
// it.
AppRouter::Entry AppRouter::makeEntry(AppRoute route, QString location, std::any extra) {
    RouteMatch match;
    match.route = route;
    // Read before the next line moves location away.
    match.query = QUrlQuery(QUrl(location).query());
    match.location = std::move(location);
    match.extra = std::move(extra);
    const auto it = builders_.find(route);
    QWidget* page = it != builders_.end() ? it->second(match) : unbuiltPage(match);
    page->setProperty("routePath", resolvePath(route));
    return Entry{std::move(match), page, nullptr};
}

void AppRouter::go(const QString& requested, std::any extra) {
    const QString location = redirected(requested);
    const std::optional<AppRoute> route = routeOf(location);
    if (!route) return;  // a location matching no route stays where it is
    clearStack();
    std::vector<AppRoute> chain;
    // Each parent goes in at the front: for C under B under A the chain grows from C to B, C and
    // then A, B, C, so the page of A lies at the bottom.
    for (std::optional<AppRoute> r = *route; r; r = meta(*r).parent) chain.insert(chain.begin(), *r);
    for (AppRoute r : chain) {
        // Only the target carries the query and the extra; an ancestor gets its plain path.
        const bool target = r == *route;
        entries_.push_back(makeEntry(r, target ? location : resolvePath(r), target ? std::move(extra) : std::any{}));
        stack_->addWidget(entries_.back().page);
    }
    showTop(true);
}

void AppRouter::go(AppRoute route, std::any extra) { go(resolvePath(route), std::move(extra)); }

QCoro::Task<std::any> AppRouter::push(AppRoute route, std::any extra) {
    const QString location = redirected(resolvePath(route));
    const std::optional<AppRoute> target = routeOf(location);
    if (!target) co_return std::any{};
    if (*target != route) {  // redirected elsewhere: the stack is replaced
        go(location);
        co_return std::any{};
    }
    Entry entry = makeEntry(route, location, std::move(extra));
    auto result = std::make_shared<std::optional<std::any>>();
    entries_.push_back(std::move(entry));
    stack_->addWidget(entries_.back().page);
    showTop(true);
    // Completes when the page pops (or the router goes elsewhere or ends).
    struct Awaiter {
        // Refers to the onPop inside entries_, so it must be filled before the vector changes;
        // nothing between making the awaiter and suspending touches entries_.
        std::shared_ptr<std::function<void(std::any)>>& slot;
        std::shared_ptr<std::optional<std::any>> result;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) {
            slot = std::make_shared<std::function<void(std::any)>>([result = result, handle](std::any value) {
                *result = std::move(value);
                // Runs the rest of push() inside the call to onPop, so the value has to be stored
                // first.
                handle.resume();
            });
        }
        void await_resume() const noexcept {}
    };
    // Named: GCC 12 destroys a braced temporary in a co_await twice, which released the result's
    // share held for the page's pop and freed it under the pop's callback.
    Awaiter popped{entries_.back().onPop, result};
    co_await popped;
    co_return result->value_or(std::any{});
}

void AppRouter::pushReplacement(AppRoute route, std::any extra) {
    if (entries_.empty()) {
        go(route, std::move(extra));
        return;
    }
    Entry old = std::move(entries_.back());
    entries_.pop_back();
    entries_.push_back(makeEntry(route, resolvePath(route), std::move(extra)));
    stack_->addWidget(entries_.back().page);
    showTop(true);
    // Deferred, so a replacement started from the old page's own handler returns before that page
    // is destroyed.
    if (old.page) old.page->deleteLater();
    if (old.onPop) (*old.onPop)(std::any{});
}

bool AppRouter::maybePop(std::any value) {
    if (!canPop()) return false;
    // The entry leaves the list and the page beneath is shown before onPop runs, so the resumed
    // push() already finds the router one page back. An entry that go() built has no onPop, and
    // the value is dropped.
    Entry top = std::move(entries_.back());
    entries_.pop_back();
    showTop(false);
    if (top.page) {
        stack_->removeWidget(top.page);
        top.page->deleteLater();
    }
    if (top.onPop) (*top.onPop)(std::move(value));
    return true;
}

void AppRouter::refresh() {
    if (entries_.empty()) return;
    const QString current = location();
    const QString target = redirected(current);
    // Going only on a change keeps pushed pages and their extras when the redirect stays, as go()
    // would rebuild the stack.
    if (target != current) go(target);
}

QString AppRouter::location() const { return entries_.empty() ? QString() : entries_.back().match.location; }

std::optional<AppRoute> AppRouter::currentRoute() const {
    if (entries_.empty()) return std::nullopt;
    return entries_.back().match.route;
}

QWidget* AppRouter::currentPage() const { return entries_.empty() ? nullptr : entries_.back().page.data(); }

void AppRouter::clearStack() {
    // Moved to a local so that a resumed push() that navigates changes entries_ and not the list
    // being walked.
    std::vector<Entry> old = std::move(entries_);
    entries_.clear();
    for (Entry& entry : old) {
        if (entry.page) {
            stack_->removeWidget(entry.page);
            entry.page->deleteLater();
        }
    }
    for (Entry& entry : old)
        if (entry.onPop) (*entry.onPop)(std::any{});
}

void AppRouter::showTop(bool forward) {
    QWidget* page = currentPage();
    if (!page) return;
    stack_->setCurrentWidget(page);
    Q_EMIT locationChanged(location());
    // Every page but the start screen's, the first of a run included; none under reduced motion.
    if (!animated_ || entries_.back().match.route == AppRoute::splash) return;
    const int duration =
        int(AppMotion::fromContext(this, std::chrono::milliseconds(forward ? kForwardMs : kReverseMs)).count());
    if (duration == 0) return;
    // Fades in while sliding 4 % of its width from the trailing side (mirrored right to left).
    auto* effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    auto* group = new QParallelAnimationGroup(page);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(duration);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // In whole pixels: a page 800 wide starts at 32, or at -32 right to left.
    const int shift = page->width() * 4 / 100 * (layoutDirection() == Qt::RightToLeft ? -1 : 1);
    auto* slide = new QPropertyAnimation(page, "pos", group);
    slide->setDuration(duration);
    slide->setStartValue(QPoint(shift, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> guarded = page;
    connect(group, &QAbstractAnimation::finished, page, [guarded] {
        // Removing the effect deletes it, and the page paints directly again.
        if (guarded) guarded->setGraphicsEffect(nullptr);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
