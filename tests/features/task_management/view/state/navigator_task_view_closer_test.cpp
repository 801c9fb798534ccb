/*
 * Checks that closing a task view pops the details route when it is on top and otherwise leaves
 * the router alone. A real router with plain widgets as pages is moved between routes, and its
 * current route and depth are read after each close.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/task_management/view/state/navigator_task_view_closer.h"

namespace {

QWidget* named(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

}  // namespace

TEST(NavigatorTaskViewCloserTest, PopsTheDetailsRouteOnlyWhenItIsOnTop) {
    AppRouter router;
    router.setAnimated(false);
    router.setPageBuilder(AppRoute::landing, [](const RouteMatch&) { return named("landing"); });
    router.setPageBuilder(AppRoute::tasksLanding, [](const RouteMatch&) { return named("tasks"); });
    router.setPageBuilder(AppRoute::taskDetails, [](const RouteMatch&) { return named("details"); });
    AppRouter* navigator = &router;
    // The closer gets a function, not a router. It captures the pointer variable by reference, so
    // setting navigator to null later reaches the closer.
    NavigatorTaskViewCloser closer([&navigator] { return navigator; });

    // Wide: the details are a pane of the tasks page, which stays.
    router.go(AppRoute::tasksLanding);
    QCoreApplication::processEvents();
    // The depth is compared too, since the route alone would not reveal a change further down the
    // stack.
    const int depth = router.depth();
    closer.closeTaskView();
    EXPECT_EQ(router.currentRoute(), AppRoute::tasksLanding);
    EXPECT_EQ(router.depth(), depth);

    // Narrow: the details route on top goes.
    detached([](AppRouter* r) -> QCoro::Task<> { co_await r->push(AppRoute::taskDetails); }(&router));
    // Lets the queued navigation finish before the current route is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(router.currentRoute(), AppRoute::taskDetails);
    closer.closeTaskView();
    QCoreApplication::processEvents();
    EXPECT_EQ(router.currentRoute(), AppRoute::tasksLanding);

    // Without a navigator nothing happens.
    navigator = nullptr;
    closer.closeTaskView();
    closer.showMessage("Gone", "حذفت");
}
