/*
 * Maps each delivery animation to its bundled Lottie resource and builds a fixed square view of
 * it, coloured from the theme.
 */
#include "features/orders_delivery/view/widgets/shared/delivery_animation.h"

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/lottie_view.h"

namespace delivery {

const char* deliveryAnimationPath(DeliveryAnimation animation) {
    // Without a default case, compilers can warn when a new enumerator has no path; the empty
    // string covers values outside the enum.
    switch (animation) {
        case DeliveryAnimation::driver: return ":/widgets/animations/driver.json";
        case DeliveryAnimation::qrScan: return ":/widgets/animations/qr_scan.json";
        case DeliveryAnimation::hourglass: return ":/widgets/animations/hourglass.json";
        case DeliveryAnimation::emptyOrderBox: return ":/widgets/animations/doodle_empty_order_box.json";
    }
    return "";
}

LottieView* deliveryAnimation(DeliveryAnimation animation, int size, QWidget* parent) {
    auto* view = new LottieView(QString::fromLatin1(deliveryAnimationPath(animation)), QSize(size, size),
                                LottieColors([](const QWidget* w) {
                                    // The colours come from a function of the widget rather than
                                    // fixed values, so they can be read from the theme in force
                                    // where the view stands.
                                    return ColorLottieDelegates{ctx::colorScheme(w).primary, ctx::colorScheme(w).secondary};
                                }),
                                parent);
    view->setFixedSize(size, size);
    return view;
}

}  // namespace delivery
