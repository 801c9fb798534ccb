/*
 * Lays cards over a host widget and keeps them in step with a list of items. rebuild() matches
 * items to live cards by id, so a card that stays keeps its widget and state, then places and
 * raises the stack. An event filter on the host calls place() again when the host resizes or flips
 * direction. Cards are held through QPointer, so one deleted elsewhere reads as null instead of
 * dangling.
 */
#include "ui_kit/widgets/feedback/flash_stack.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_flash.h"

FlashStack::FlashStack(QWidget* host, std::function<void(int)> onDismissed)
    : QWidget(host), onDismissed_(std::move(onDismissed)) {
    setObjectName(QStringLiteral("flashStack"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(0);
    // Keeps the layout from imposing a size of its own; place() sets the geometry.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    host->installEventFilter(this);
}

std::vector<FlashCard*> FlashStack::cards() const {
    std::vector<FlashCard*> result;
    for (const auto& card : cards_)
        if (card) result.push_back(card);
    return result;
}

void FlashStack::rebuild(const std::vector<AppFlashItem>& items) {
    std::vector<QPointer<FlashCard>> next;
    for (const AppFlashItem& item : items) {
        auto found = std::find_if(cards_.begin(), cards_.end(),
                                  [&](const QPointer<FlashCard>& c) { return c && c->itemId() == item.id; });
        if (found != cards_.end()) {
            // Emptying the matched slot marks the card as kept: the next loop discards what is
            // still non-null, and a second item with the same id gets a new card.
            next.push_back(*found);
            *found = nullptr;
        } else {
            next.push_back(new FlashCard(item, onDismissed_, this));
        }
    }
    for (auto& card : cards_)
        if (card) card->discard();
    cards_ = std::move(next);
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (const auto& card : cards_) {
        // Taking a kept card out and adding it again puts the column in the order of the items.
        column->removeWidget(card);
        column->addWidget(card);
        card->show();
    }
    place();
    raise();
    show();
}

void FlashStack::place() {
    QWidget* host = parentWidget();
    if (!host) return;
    const int hostWidth = host->width();
    const int w = std::min(460, hostWidth);
    int x = (hostWidth - w) / 2;
    // A wide host of 1200 gives x = 1200 - 460 = 740, or 0 in Arabic; a narrow one of 400 gives w
    // = 400 and x = 0.
    if (ctx::isWide(host)) x = ctx::isAr(host) ? 0 : hostWidth - w;
    int h = layout()->totalHeightForWidth(w);
    setGeometry(x, 0, w, std::max(0, h));
    layout()->activate();
    update();
}

void FlashStack::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The shadows are drawn by the stack because a child widget cannot paint outside its own
    // rectangle.
    for (const auto& card : cards_)
        if (card) card->paintShadow(p);
}

bool FlashStack::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        place();
    // A child added to the host later would lie above the stack, so the stack goes back to the
    // top.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded) raise();
    return QWidget::eventFilter(watched, event);
}
