/*
 * Keeps the stack of modal routes for one overlay host widget and turns each route's end into a
 * coroutine result. show() finds or creates the host object, pushes a route and waits in result()
 * for its completion. The routes are held as guarded pointers, so one deleted elsewhere reads as
 * null and is skipped.
 */
#include "ui_kit/widgets/modals/modal_host.h"

#include <QEvent>
#include <QWidget>
#include <QCoroSignal>

#include "core/state/scope.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

ModalHost::ModalHost(QWidget* host) : QObject(host), host_(host) {
    // maybeOf() finds the host by this name among the widget's direct children, so the two must
    // match.
    setObjectName(QStringLiteral("modalHost"));
    host->installEventFilter(this);
}

ModalHost* ModalHost::maybeOf(const QWidget* context) {
    QWidget* host = overlayHostOf(const_cast<QWidget*>(context));
    return host ? host->findChild<ModalHost*>(QStringLiteral("modalHost"), Qt::FindDirectChildrenOnly) : nullptr;
}

ModalHost& ModalHost::of(QWidget* context) {
    if (ModalHost* found = maybeOf(context)) return *found;
    // Made on first use and owned by the overlay host, which must exist because the constructor
    // uses it at once.
    return *new ModalHost(overlayHostOf(context));
}

ModalRoute* ModalHost::push(std::unique_ptr<ModalPresentation> presentation, QWidget* content, QWidget* opener) {
    auto* route = new ModalRoute(std::move(presentation), content, host_);
    if (opener) Scope::continueAt(route, opener);
    routes_.push_back(route);
    route->show();
    route->raise();
    return route;
}

QCoro::Task<std::optional<QVariant>> ModalHost::show(QWidget* context, std::unique_ptr<ModalPresentation> presentation,
                                                     QWidget* content) {
    if (!context) {
        // No route will take the content over, so it is deleted here.
        delete content;
        co_return std::nullopt;
    }
    QPointer<ModalRoute> route = ModalHost::of(context).push(std::move(presentation), content, context);
    co_return co_await result(route);
}

QCoro::Task<std::optional<QVariant>> ModalHost::result(QPointer<ModalRoute> route) {
    if (!route) co_return std::nullopt;
    QPointer<ModalCompletion> completion = route->completion();
    // A completion says its end once; waiting on one already done would never resume.
    if (!completion || completion->isDone()) co_return std::nullopt;
    const auto [value, hasResult] = co_await qCoro(completion.data(), &ModalCompletion::finished);
    if (!hasResult) co_return std::nullopt;
    co_return value;
}

std::vector<ModalRoute*> ModalHost::routes() const {
    std::vector<ModalRoute*> out;
    for (const auto& r : routes_)
        if (r) out.push_back(r);
    return out;
}

ModalRoute* ModalHost::top() const {
    // Searched from the newest down. A route still closing is passed over, so a second pop reaches
    // the one below it.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
        if (*it && !(*it)->isClosing()) return *it;
    return nullptr;
}

bool ModalHost::pop(std::optional<QVariant> result) {
    ModalRoute* route = top();
    if (!route) return false;
    route->pop(std::move(result));
    return true;
}

bool ModalHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) {
        // Dead entries must go first, since the loop below uses each pointer unchecked.
        std::erase_if(routes_, [](const QPointer<ModalRoute>& r) { return !r; });
        for (const auto& r : routes_) r->setGeometry(host_->rect());
    }
    return QObject::eventFilter(watched, event);
}
