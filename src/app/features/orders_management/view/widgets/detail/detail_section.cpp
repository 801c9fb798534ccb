#include "features/orders_management/view/widgets/detail/detail_section.h"

#include <QEvent>
#include <QVBoxLayout>

#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The section cards of a content, itself first, in order.
std::vector<AppSectionCard*> cardsOf(QWidget* content) {
    std::vector<AppSectionCard*> cards;
    if (!content) return cards;
    if (auto* card = dynamic_cast<AppSectionCard*>(content)) cards.push_back(card);
    for (QWidget* child : content->findChildren<QWidget*>())
        if (auto* card = dynamic_cast<AppSectionCard*>(child)) cards.push_back(card);
    return cards;
}

const char* const kLayoutWidth = "detailLayoutWidth";

}  // namespace

void DetailSection::provideLayoutWidth(QWidget* owner, double width) {
    if (owner) owner->setProperty(kLayoutWidth, width);
}

bool DetailSection::wantsWide() const {
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        const QVariant width = w->property(kLayoutWidth);
        if (width.isValid()) return ResponsiveInfo::fromWidth(width.toDouble()).isWide();
    }
    return responsive(this).isWide();
}

DetailSection::DetailSection(QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void DetailSection::rebuild() {
    if (!installed_) {
        installed_ = true;
        ThemeFollower::install(this, [this] { rebuild(); });  // runs the first build
        return;
    }
    // Whether each card was open, in order, so a rebuild keeps it.
    std::vector<bool> open;
    for (const AppSectionCard* card : cardsOf(content_)) open.push_back(card->isExpanded());
    wide_ = wantsWide();
    QWidget* next = build(wide_, ctx::isAr(this));
    if (content_) {
        column_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = next;
    if (next) {
        column_->addWidget(next);
        const std::vector<AppSectionCard*> cards = cardsOf(next);
        // A card built while its section is on screen rebuilds its header when first shown; a
        // header without a toggle can stay hidden there, so it is shown once that is done.
        for (AppSectionCard* card : cards)
            QMetaObject::invokeMethod(card, [card] {
                if (QWidget* header = card->header(); header && !header->isVisible() && card->isVisible()) header->show();
            }, Qt::QueuedConnection);
        // A card that was open or folded stays so; new cards follow the collapse scope.
        for (std::size_t i = 0; i < cards.size() && i < open.size(); ++i) {
            AppSectionCard* card = cards[i];
            const bool wanted = open[i];
            QMetaObject::invokeMethod(card, [card, wanted] {
                if (card->isExpanded() != wanted) card->toggle();
            }, Qt::QueuedConnection);
        }
    }
    ++buildCount_;
    watchWindow();
}

void DetailSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchWindow();
    if (wantsWide() != wide_) rebuild();
}

void DetailSection::watchWindow() {
    QWidget* top = window();
    if (top == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = top;
    if (top && top != this) top->installEventFilter(this);
}

bool DetailSection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize && wantsWide() != wide_) rebuild();
    return QWidget::eventFilter(watched, event);
}
