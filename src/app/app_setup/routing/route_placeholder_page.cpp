/*
 * Builds a simple page for a route: centred labels with the screen name, the route with its
 * location and the arguments, then a button for each direct child route. The page is filled once,
 * in the constructor; later only the buttons act, asking the router to go to their path.
 */
#include "app_setup/routing/route_placeholder_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/routing/app_router.h"

RoutePlaceholderPage::RoutePlaceholderPage(const QString& screen, const RouteMatch& match, QStringList arguments,
                                           QWidget* parent)
    : QWidget(parent) {
    // mid(9) drops the first nine characters of the description, so the object name relies on that
    // prefix keeping its length.
    setObjectName(QStringLiteral("routePage_") + AppRouteNavigation::describe(match.route).mid(9));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    auto add = [&](const QString& text, const char* name, int pointSize, bool bold) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPointSize(pointSize);
        font.setBold(bold);
        label->setFont(font);
        column->addWidget(label);
    };
    add(screen, "routeScreen", 20, true);
    add(AppRouteNavigation::describe(match.route) + QStringLiteral("  ·  ") + match.location, "routeLocation", 11,
        false);
    if (arguments.isEmpty()) arguments << QStringLiteral("no arguments");
    add(arguments.join(QStringLiteral("\n")), "routeArguments", 11, false);
    // Until its screen is built, a page leads to the routes below it.
    for (AppRoute child : AppRouteNavigation::all()) {
        if (AppRouteNavigation::meta(child).parent != match.route) continue;
        const QString path = AppRouteNavigation::resolvePath(child);
        auto* open = new QPushButton(path, this);
        open->setObjectName(QStringLiteral("routeLink_") + path);
        // The router is looked up at the click, since the page may have no parent yet while it is
        // built. Without a router the click does nothing.
        connect(open, &QPushButton::clicked, this, [this, path] {
            if (AppRouter* router = AppRouter::maybeOf(this)) router->go(path);
        });
        column->addWidget(open, 0, Qt::AlignCenter);
    }
}
