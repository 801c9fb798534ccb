#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/routing/app_route.h"
#include "features/point_of_sale/domain/entities/action_entity.h"

class QGridLayout;
class QScrollArea;

// The card of quick actions under the catalog and the scanner: "Quick Actions" over a wrap of
// filled buttons, to the order history and the customers page. `go` leads to a route.
class QuickActionsBar : public QWidget {
public:
    explicit QuickActionsBar(std::function<void(AppRoute)> go, QWidget* parent = nullptr);

    // "Orders" then "Customers", both name maps filled with the label in the context's language.
    static std::vector<ActionEntity> actionItems(const QWidget* context, std::function<void(AppRoute)> go);
    const std::vector<QWidget*>& buttons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void wrap();

    std::function<void(AppRoute)> go_;
    QWidget* content_ = nullptr;
    std::vector<QWidget*> buttons_;
    class KitText* title_ = nullptr;
};
