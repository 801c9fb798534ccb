/*
 * Stacks a chat button inside a ripple above a refresh button, at the bottom of a column. The
 * unread flag comes from the ChromeHooks object found for this widget; when its signal flips that
 * flag, the chat button and its ripple are built anew in the same place. The hooks are looked up
 * at construction and at each show. A refresh press calls two hooks first and then awaits the
 * caller's own task.
 */
#include "ui_kit/widgets/buttons/floating_action_buttons.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/buttons/ripple_animation.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/painters/box_shadow.h"

namespace {

// A regular floating action button: a 56 circle with a soft shadow and a 24 glyph.
class Fab : public QAbstractButton {
public:
    Fab(QString icon, std::function<QColor(const QWidget*)> fill, std::function<QColor(const QWidget*)> glyph)
        : icon_(std::move(icon)), fill_(std::move(fill)), glyph_(std::move(glyph)) {
        setFixedSize(64, 64);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return QSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 56 circle sits in the 64 square with 2 above and 6 below, because the shadow is
        // shifted 3 downwards.
        const QRectF circle(4, 2, 56, 56);
        BoxShadow{QColor(0, 0, 0, 50), QPointF(0, 3), 6}.paint(p, circle, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_(this));
        p.drawEllipse(circle);
        // The press veil is drawn before the glyph, so the glyph keeps its full colour.
        if (isDown()) {
            p.setBrush(QColor(0, 0, 0, 30));
            p.drawEllipse(circle);
        }
        KitIcons::paint(p, QRectF(circle.center().x() - 12, circle.center().y() - 12, 24, 24), icon_, glyph_(this));
    }

private:
    QString icon_;
    std::function<QColor(const QWidget*)> fill_;
    std::function<QColor(const QWidget*)> glyph_;
};

}  // namespace

FloatingActionButtons::FloatingActionButtons(std::function<QCoro::Task<>()> onRefresh, QWidget* parent)
    : QWidget(parent), onRefresh_(std::move(onRefresh)) {
    setObjectName(QStringLiteral("floatingActionButtons"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch takes index 0 and pushes the buttons down; buildChat counts on it when it first
    // inserts at index 1.
    column->addStretch(1);
    // Must be read before buildChat, which picks the rings from it.
    unread_ = chrome::hasUnreadChatsOf(this);
    buildChat();
    column->addSpacing(10);
    refresh_ = new Fab(QStringLiteral("refresh"), [](const QWidget* w) { return ctx::colorScheme(w).onPrimary; },
                       [](const QWidget* w) { return ctx::colorScheme(w).primary; });
    refresh_->setObjectName(QStringLiteral("fabRefresh"));
    refresh_->setToolTip(ctx::tr2(this, QStringLiteral("Refresh The Page"), QStringLiteral("تحديث الصفحة")));
    connect(refresh_, &QAbstractButton::clicked, this, [this] { refresh(); });
    column->addWidget(refresh_, 0, Qt::AlignHCenter);
    bind();
}

void FloatingActionButtons::buildChat() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    int index = 1;
    if (ripple_) {
        index = layout->indexOf(ripple_);
        layout->removeWidget(ripple_);
        // Removal is deferred so that a rebuild set off from the old button's own handler does not
        // destroy it mid-call. The old chat button is the ripple's child and goes with it, so
        // pointers from chatButton() and ripple() must not be kept across a rebuild.
        ripple_->deleteLater();
    }
    chat_ = new Fab(QStringLiteral("message-circle"), [](const QWidget* w) { return ctx::colorScheme(w).secondary; },
                    [](const QWidget* w) { return ctx::colorScheme(w).onPrimary; });
    chat_->setObjectName(QStringLiteral("fabChat"));
    connect(chat_, &QAbstractButton::clicked, this, [this] { chrome::call(this, &ChromeHooks::showChatModal, this); });
    ripple_ = new RippleAnimation(chat_, Qt::red, 4500);
    // The new ripple is not visible yet, so this just stores the rings; its showEvent starts the
    // pulse.
    if (unread_) ripple_->setRings(5, 50, 70);
    else ripple_->setRings(0, 0, 0);
    layout->insertWidget(index, ripple_, 0, Qt::AlignHCenter);
    ++chatBuilds_;
}

void FloatingActionButtons::bind() {
    ChromeHooks* hooks = ChromeHooks::maybeOf(this);
    // Binding to the same hooks twice would connect the signal twice, and this check prevents it.
    if (hooks == hooks_) return;
    // hooks_ is a QPointer and turns null when the hooks are destroyed, so a dead object is not
    // touched here.
    if (hooks_) disconnect(hooks_, nullptr, this, nullptr);
    hooks_ = hooks;
    if (hooks) connect(hooks, &ChromeHooks::unreadChatsChanged, this, &FloatingActionButtons::onChatsChanged);
    // The flag may have changed before the connection was made, so it is read once now.
    onChatsChanged();
}

void FloatingActionButtons::onChatsChanged() {
    const bool unread = chrome::hasUnreadChatsOf(this);
    // News that leaves the flag as it was keeps the existing button and its running pulse.
    if (unread == unread_) return;
    unread_ = unread;
    buildChat();
}

void FloatingActionButtons::showEvent(QShowEvent* event) {
    bind();
    QWidget::showEvent(event);
}

QCoro::Task<> FloatingActionButtons::refresh() {
    QPointer<FloatingActionButtons> self(this);
    chrome::call(this, &ChromeHooks::ticketChatStarted, false, true);
    chrome::call(this, &ChromeHooks::fetchTickets, true);
    if (!onRefresh_) co_return;
    // The copy lives in the coroutine frame, so the callable and its captures survive the co_await
    // even if this widget is destroyed meanwhile.
    auto onRefresh = onRefresh_;
    co_await onRefresh();
}
