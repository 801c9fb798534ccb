#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "ui_kit/widgets/feedback/app_flash_item.h"
#include "ui_kit/widgets/feedback/app_flash_message.h"

class ClockTimer;
class QGraphicsOpacityEffect;
class QPainter;
class QVariantAnimation;

// One live notice: grows in from its top, fades in and slides down; closes itself after its
// display time or by its close button, at most once, then reports that it has closed.
class FlashCard : public QWidget {
public:
    FlashCard(AppFlashItem item, std::function<void(int)> onDismissed, QWidget* parent = nullptr);
    ~FlashCard() override;

    int itemId() const { return item_.id; }
    void dismiss();
    // Leaves at once, without the closing animation and without reporting (its item was cleared).
    void discard();
    bool isDismissing() const { return dismissing_; }
    AppFlashMessage* message() const { return message_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Paints the card's shadow for the widget it stands in (its stack): the shadow reaches past
    // the card's own bounds, which would cut it.
    void paintShadow(QPainter& painter) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setProgress(double t);
    void place();
    AppFlashItem item_;
    std::function<void(int)> onDismissed_;
    AppFlashMessage* message_;
    QGraphicsOpacityEffect* opacity_;
    QVariantAnimation* animation_;
    std::unique_ptr<ClockTimer> timer_;
    double progress_ = 0;
    bool dismissing_ = false;
};
