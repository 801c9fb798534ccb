#include "ui_kit/widgets/feedback/app_flash.h"

#include <QPointer>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

namespace {
struct FlashState {
    std::vector<AppFlashItem> items;
    int nextId = 0;
    QPointer<FlashStack> overlay;
    Clock* clock = nullptr;
};

FlashState& state() {
    static FlashState s;
    return s;
}

}  // namespace

void AppFlash::show(QWidget* context, AppFlashStatus status, const QString& title, const QString& message, bool stack) {
    FlashState& s = state();
    QWidget* host = overlayHostOf(context);
    if (!host) return;
    if (!stack) s.items.clear();
    s.items.push_back(AppFlashItem{s.nextId++, status, title, message, AppFlashLayout::inlined, kDisplayTime});
    if (s.overlay && s.overlay->parentWidget() != host) {
        delete s.overlay.data();
        s.overlay = nullptr;
    }
    if (!s.overlay) s.overlay = new FlashStack(host);
    s.overlay->rebuild(s.items);
}

void AppFlash::onDismissed(int id) {
    FlashState& s = state();
    std::erase_if(s.items, [id](const AppFlashItem& item) { return item.id == id; });
    if (!s.overlay) return;
    if (s.items.empty()) {
        s.overlay->hide();
        s.overlay->deleteLater();
        s.overlay = nullptr;
    } else {
        s.overlay->rebuild(s.items);
    }
}

const std::vector<AppFlashItem>& AppFlash::items() { return state().items; }

FlashStack* AppFlash::overlay() { return state().overlay; }

void AppFlash::setClock(Clock* clock) { state().clock = clock; }

Clock& AppFlash::clock(const QObject* context) { return widgetClock(context, state().clock); }

void AppFlash::clear() {
    FlashState& s = state();
    s.items.clear();
    if (s.overlay) delete s.overlay.data();
    s.overlay = nullptr;
}
