/*
 * Shows a face picture or a fingerprint glyph and runs a callback when it is tapped. The offered
 * types are fixed at construction and choose picture and accessible name; availability is asked
 * then and again on each refresh().
 */
#include "ui_kit/widgets/buttons/biometric_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui_kit/widgets/kit_icons.h"

namespace {
const QColor kTint(0xEE, 0xEF, 0xF0);
constexpr double kPicture = 70;
}  // namespace

BiometricButton::BiometricButton(std::function<bool()> available, QList<BiometricType> availableTypes,
                                 std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), available_(std::move(available)), types_(std::move(availableTypes)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("biometricButton"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(100);
    setMinimumWidth(100);
    setAccessibleName(faceLayout() ? QStringLiteral("Sign in with Face ID") : QStringLiteral("Sign in with fingerprint"));
    refresh();
}

// Strong counts as face even beside a fingerprint entry; an empty list, or iris alone, gives the
// fingerprint.
bool BiometricButton::faceLayout() const {
    return types_.contains(BiometricType::face) || types_.contains(BiometricType::strong);
}

// A missing availability function counts as no, so the button stays hidden.
void BiometricButton::refresh() { setVisible(available_ && available_()); }

void BiometricButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r((width() - kPicture) / 2, (height() - kPicture) / 2, kPicture, kPicture);
    if (faceLayout()) KitIcons::paintPicture(p, r, QStringLiteral(":/widgets/images/face_id.svg"), kTint);
    else KitIcons::paint(p, r, QStringLiteral("fingerprint"), kTint);
}

void BiometricButton::mouseReleaseEvent(QMouseEvent* event) {
    // The same centred square as in paintEvent: at 100 x 100 it runs from 15 to 85. Taps in the
    // margin around it do nothing, so both must change together.
    const QRectF r((width() - kPicture) / 2, (height() - kPicture) / 2, kPicture, kPicture);
    if (event->button() == Qt::LeftButton && r.contains(event->position()) && onTap_) onTap_();
    QWidget::mouseReleaseEvent(event);
}
