#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "features/point_of_sale/domain/entities/keypad_key.h"
#include "features/point_of_sale/view/widgets/pos_keypad.h"

namespace {

// The payment keypad drawn in one direction.
QImage drawn(Qt::LayoutDirection direction) {
    QWidget window;
    window.setLayoutDirection(direction);
    auto* keypad = new PosKeypad(KeypadKey::paymentKeypad(), {}, std::nullopt, &window);
    keypad->setGeometry(0, 0, 320, 240);
    window.resize(320, 240);
    window.show();
    QApplication::processEvents();
    return keypad->grab().toImage();
}

// The keypad is not mirrored and its signed keys read left to right: "+30", "+/-" look the same
// in Arabic as in English (not "30+", "-/+").
TEST(PosKeypadTest, SignedKeysReadLeftToRightInArabic) {
    const QImage ltr = drawn(Qt::LeftToRight);
    const QImage rtl = drawn(Qt::RightToLeft);
    PosKeypad layout(KeypadKey::paymentKeypad(), {}, std::nullopt);
    layout.resize(320, 240);
    const struct {
        int row, column;
        const char* label;
    } keys[] = {{0, 3, "+30"}, {1, 3, "+50"}, {2, 3, "+100"}, {3, 0, "+/-"}};
    for (const auto& key : keys) {
        const QRect box = layout.keyRect(key.row, key.column);
        EXPECT_EQ(ltr.copy(box), rtl.copy(box)) << key.label;
    }
}

}  // namespace
