#pragma once

#include <QWidget>

#include "core/routing/app_router.h"

// A route whose screen comes later: it names the route and its path and shows the arguments
// it was opened with.
class RoutePlaceholderPage : public QWidget {
    Q_OBJECT
public:
    RoutePlaceholderPage(const QString& screen, const RouteMatch& match, QStringList arguments = {},
                         QWidget* parent = nullptr);
};
