#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui_kit/widgets/feedback/app_flash_item.h"
#include "ui_kit/widgets/feedback/flash_card.h"

// The overlay that stacks the live cards at the top of the window: top right of a wide window
// (top left in Arabic), top centre of a narrow one, at most 460 wide.
class FlashStack : public QWidget {
public:
    // `onDismissed` hears each card's end, by the card's item id.
    FlashStack(QWidget* host, std::function<void(int)> onDismissed);
    void rebuild(const std::vector<AppFlashItem>& items);
    std::vector<FlashCard*> cards() const;
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(int)> onDismissed_;
    std::vector<QPointer<FlashCard>> cards_;
};
