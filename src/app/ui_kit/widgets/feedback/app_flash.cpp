/*
 * Keeps one FlashBoard per window and shows its cards in a FlashStack. Showing a flash creates the
 * board on first use; reading or clearing only looks for an existing one. The board's item list is
 * the source: a change either rebuilds the stack from the whole list or removes the stack once the
 * list is empty. The stack reports a dismissed card by id, and the board then drops it.
 */
#include "ui_kit/widgets/feedback/app_flash.h"

#include <QPointer>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

namespace {

// One window's cards and their overlay, held by the window; the overlay stands on the overlay
// host of the latest flash's context.
class FlashBoard final : public QObject {
public:
    static constexpr auto kName = "appFlashBoard";

    static FlashBoard* maybeOf(const QWidget* context) {
        const QWidget* window = context->window();
        // Direct children only, so the board of a dialog parented to this window is not taken for
        // the window's own.
        return window->findChild<FlashBoard*>(QLatin1StringView(kName), Qt::FindDirectChildrenOnly);
    }
    static FlashBoard& of(QWidget* context) {
        if (FlashBoard* found = maybeOf(context)) return *found;
        return *new FlashBoard(context->window());
    }

    void show(QWidget* host, AppFlashItem item, bool stack) {
        if (!stack) items_.clear();
        // Ids keep rising even when the list is cleared, so a late dismissal of a replaced card,
        // say 0 after 1 took its place, matches nothing.
        item.id = nextId_++;
        items_.push_back(std::move(item));
        // An overlay cannot serve another host, so it is made anew there; the stacked items carry
        // over through items_.
        if (overlay_ && overlay_->parentWidget() != host) {
            delete overlay_.data();
            overlay_ = nullptr;
        }
        if (!overlay_) {
            // The overlay belongs to the host, not to the board, so its callback checks that the
            // board still exists.
            QPointer<FlashBoard> self(this);
            overlay_ = new FlashStack(host, [self](int id) {
                if (self) self->dismissed(id);
            });
        }
        overlay_->rebuild(items_);
    }
    void clear() {
        items_.clear();
        if (overlay_) delete overlay_.data();
        overlay_ = nullptr;
    }
    const std::vector<AppFlashItem>& items() const { return items_; }
    FlashStack* overlay() const { return overlay_; }

private:
    explicit FlashBoard(QWidget* window) : QObject(window) { setObjectName(QLatin1StringView(kName)); }

    void dismissed(int id) {
        std::erase_if(items_, [id](const AppFlashItem& item) { return item.id == id; });
        if (!overlay_) return;
        if (items_.empty()) {
            overlay_->hide();
            // This runs inside the overlay's own callback, so deletion waits for the event loop;
            // hiding makes it vanish at once.
            overlay_->deleteLater();
            overlay_ = nullptr;
        } else {
            overlay_->rebuild(items_);
        }
    }

    std::vector<AppFlashItem> items_;
    int nextId_ = 0;
    // Turns null by itself when the host is destroyed along with the overlay.
    QPointer<FlashStack> overlay_;
};

}  // namespace

void AppFlash::show(QWidget* context, AppFlashStatus status, const QString& title, const QString& message, bool stack) {
    QWidget* host = overlayHostOf(context);
    // Without an overlay host the flash is dropped and no board is made.
    if (!host) return;
    FlashBoard::of(context).show(host, AppFlashItem{0, status, title, message, AppFlashLayout::inlined, kDisplayTime}, stack);
}

std::vector<AppFlashItem> AppFlash::items(const QWidget* context) {
    const FlashBoard* board = context ? FlashBoard::maybeOf(context) : nullptr;
    return board ? board->items() : std::vector<AppFlashItem>{};
}

FlashStack* AppFlash::overlay(const QWidget* context) {
    const FlashBoard* board = context ? FlashBoard::maybeOf(context) : nullptr;
    return board ? board->overlay() : nullptr;
}

Clock& AppFlash::clock(const QObject* context) { return widgetClock(context); }

void AppFlash::clear(const QWidget* context) {
    if (FlashBoard* board = context ? FlashBoard::maybeOf(context) : nullptr) board->clear();
}
