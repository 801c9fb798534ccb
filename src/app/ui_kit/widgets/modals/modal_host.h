#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "ui_kit/widgets/modals/modal_presentation.h"

class ModalRoute;
class QWidget;

// The window's modal routes, stacked above its pages on the window's overlay host (the
// widget that provides the theme holder). A route's content finds the scopes of the widget
// that opened it, the root's below the overlay host among them.
class ModalHost : public QObject {
public:
    // The host of the window a widget stands in; made on first use.
    static ModalHost& of(QWidget* context);
    static ModalHost* maybeOf(const QWidget* context);

    // Pushes a route for the content (which it takes), opened from `opener`, and returns it.
    ModalRoute* push(std::unique_ptr<ModalPresentation> presentation, QWidget* content, QWidget* opener);
    // Pushes a route and completes with its result, or none when it was dismissed.
    static QCoro::Task<std::optional<QVariant>> show(QWidget* context, std::unique_ptr<ModalPresentation> presentation,
                                                     QWidget* content);
    // Waits for a route's end.
    static QCoro::Task<std::optional<QVariant>> result(QPointer<ModalRoute> route);

    // The routes from bottom to top, closing ones included.
    std::vector<ModalRoute*> routes() const;
    ModalRoute* top() const;
    // Closes the top route that is not closing; false when there is none.
    bool pop(std::optional<QVariant> result = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ModalHost(QWidget* host);
    QWidget* host_;
    std::vector<QPointer<ModalRoute>> routes_;
};
