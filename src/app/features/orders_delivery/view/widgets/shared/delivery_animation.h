#pragma once

class LottieView;
class QWidget;

namespace delivery {

// The delivery screens' own animations, whose "primary" and "secondary" layers take the theme's
// primary and secondary colours.
enum class DeliveryAnimation { driver, qrScan, hourglass, emptyOrderBox };

// The resource path of an animation.
const char* deliveryAnimationPath(DeliveryAnimation animation);
// A square view of the animation, `size` high, recoloured from the theme where it stands.
LottieView* deliveryAnimation(DeliveryAnimation animation, int size, QWidget* parent = nullptr);

}  // namespace delivery
