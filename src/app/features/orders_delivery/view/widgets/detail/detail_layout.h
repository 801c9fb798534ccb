#pragma once

#include <QString>
#include <functional>

class KitText;
class QWidget;

namespace delivery {

class OrdersDeliveryBloc;
struct SubOrder;

// Small layout pieces shared by the detail screens.
// The view at the start of a row of its own.
QWidget* startAligned(QWidget* child);
// Two views side by side, half the width each; an empty half without a second one.
QWidget* fieldPair(QWidget* first, QWidget* second);
// A divider with a title in its middle.
QWidget* titledDivider(const QString& title, const QString& objectName);
// The phone pages' top bar: a back button and the given title, centred.
QWidget* detailTitleBar(KitText* title, std::function<void()> back);
// A thin rounded outline (outline-variant) around the widget.
void paintOutline(QWidget* widget, double radius);
// A sub-order card's Complete Order: the proof upload without a photo, staying on the screen.
void completeSubOrderWithoutPhoto(OrdersDeliveryBloc& bloc, const SubOrder& subOrder);

}  // namespace delivery
