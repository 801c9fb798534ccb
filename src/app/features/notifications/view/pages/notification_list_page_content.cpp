/*
 * Lays out the notification list and keeps it in step with the shared stream holder. The
 * constructor builds the widgets once; after that, render fills the badge and both tabs from the
 * holder's state, while retranslate renews the texts, icon and colours when the theme follower
 * calls it. User actions go the other way, as events added to the holder. Without a stream the
 * page still builds, but it loads and renders nothing.
 */
#include "features/notifications/view/pages/notification_list_page_content.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "features/notifications/view/widgets/notification_tab_view.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

NotificationListPageContent::NotificationListPageContent(NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("notificationListPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("notificationHeader"));
    header_->setAttribute(Qt::WA_StyledBackground, true);
    auto* shadow = new QGraphicsDropShadowEffect(header_);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    // The header takes ownership of the effect; retranslate gets it back from the header to colour
    // it.
    header_->setGraphicsEffect(shadow);
    auto* headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(8, 4, 8, 0);
    headerColumn->setSpacing(6);
    caption_ = new KitText(QString(), TextRole::bodySmall, header_);
    caption_->setMaxLines(0);
    caption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    headerColumn->addWidget(caption_);
    divider_ = new QWidget(header_);
    divider_->setFixedHeight(1);
    headerColumn->addWidget(divider_);
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(4);
    inboxButton_ = new QPushButton(header_);
    inboxButton_->setObjectName(QStringLiteral("inboxTabButton"));
    historyButton_ = new QPushButton(header_);
    historyButton_->setObjectName(QStringLiteral("historyTabButton"));
    badge_ = new QLabel(header_);
    badge_->setObjectName(QStringLiteral("inboxBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setMinimumWidth(20);
    badge_->setFixedHeight(20);
    // The fixed policy keeps the badge at its text's width, at least 20 px, instead of letting it
    // stretch within the tab.
    badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* inboxCell = new QHBoxLayout;
    inboxCell->setSpacing(4);
    // Equal stretches on both sides keep the button and its badge together in the middle of the
    // cell. They stay centred as a pair, and the button alone is centred when the badge is hidden.
    inboxCell->addStretch(1);
    inboxCell->addWidget(inboxButton_);
    inboxCell->addWidget(badge_, 0, Qt::AlignVCenter);
    inboxCell->addStretch(1);
    tabs->addLayout(inboxCell, 1);
    tabs->addWidget(historyButton_, 1);
    refresh_ = new QToolButton(header_);
    refresh_->setObjectName(QStringLiteral("notificationsRefresh"));
    refresh_->setCursor(Qt::PointingHandCursor);
    refresh_->setFixedSize(36, 36);
    refresh_->setIconSize(QSize(20, 20));
    tabs->addWidget(refresh_, 0, Qt::AlignVCenter);
    headerColumn->addLayout(tabs);
    column->addWidget(header_);

    pages_ = new QStackedWidget(this);
    // The tabs are given deps_ because the parameter was already moved from in the initializer
    // list. The flag tells the inbox (true) from the history (false).
    inbox_ = new NotificationTabView(true, deps_, pages_);
    history_ = new NotificationTabView(false, deps_, pages_);
    // The order matters: setCurrentTab and styleTabs count on the inbox being page 0 and the
    // history page 1.
    pages_->addWidget(inbox_);
    pages_->addWidget(history_);
    column->addWidget(pages_, 1);

    for (QPushButton* b : {inboxButton_, historyButton_}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setFlat(true);
    }
    connect(inboxButton_, &QPushButton::clicked, this, [this] { setCurrentTab(0); });
    connect(historyButton_, &QPushButton::clicked, this, [this] { setCurrentTab(1); });
    // Shared by the refresh button and both tabs' retry. Both caches are dropped before the event
    // is added, ahead of any render the event leads to.
    auto reload = [this] {
        inbox_->forgetCache();
        history_->forgetCache();
        if (deps_.stream) deps_.stream->add(NotificationsInitialize{});
    };
    connect(refresh_, &QToolButton::clicked, this, reload);
    inbox_->setOnRetry(reload);
    history_->setOnRetry(reload);
    if (deps_.stream) {
        // The holder can outlive the page. Having this page as the connection's context ends the
        // connection when the page is destroyed, so render is not called on a dead page.
        connect(deps_.stream.get(), &BlocBase::stateChanged, this, [this] { render(); });
        // Added after the connection is made, so that the state changes it causes reach render.
        deps_.stream->add(GetHistNotifications{});
    }
    ThemeFollower::install(this, [this] { retranslate(); });
    // The holder may already have notifications from before the page opened; this shows them
    // without waiting for a change.
    render();
}

int NotificationListPageContent::currentTab() const { return pages_->currentIndex(); }

void NotificationListPageContent::setCurrentTab(int index) {
    // An index with no page leaves the stack as it is. styleTabs then reads the index back from
    // the stack, so the marked tab matches the page shown.
    pages_->setCurrentIndex(index);
    styleTabs();
}

// Everything that depends on language or theme is set here and not in the constructor, so a new
// text or colour belongs here too or it will go stale after a switch.
void NotificationListPageContent::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    caption_->setText(ctx::tr2(this, QStringLiteral("    List of all notifications"), QStringLiteral("    سجل الإشعارات والتنبيهات السابقة")));
    inboxButton_->setText(ctx::tr2(this, QStringLiteral("Inbox"), QStringLiteral("الوارد")));
    historyButton_->setText(ctx::tr2(this, QStringLiteral("History"), QStringLiteral("السجل")));
    refresh_->setToolTip(ctx::tr2(this, QStringLiteral("Refresh"), QStringLiteral("تحديث")));
    // The colour and the screen's pixel ratio are drawn into the pixmap, so the icon has to be
    // made again when the theme changes.
    refresh_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("refresh"), 20, s.primary, devicePixelRatioF())));
    // Its own 36 px, not the style sheet's tap target, which would spread it over the tabs.
    refresh_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(%1,%2,%3,0.12); border: none; border-radius: 18px; "
                                           "min-width: 36px; min-height: 36px; padding: 0px; }")
                                .arg(s.primary.red())
                                .arg(s.primary.green())
                                .arg(s.primary.blue()));
    // The selector names the header, which keeps this background from spreading to the labels and
    // buttons inside it.
    header_->setStyleSheet(QStringLiteral("QWidget#notificationHeader { background: %1; }").arg(s.surface.name()));
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(header_->graphicsEffect())) {
        // The alpha is changed on a copy, leaving the scheme's own shadow colour alone.
        QColor c = s.shadow;
        c.setAlphaF(0.12);
        shadow->setColor(c);
    }
    divider_->setStyleSheet(QStringLiteral("background: %1;").arg(s.outlineVariant.name()));
    badge_->setFont(ctx::font(this, TextRole::labelSmall, 600));
    // The radius is half the badge's fixed height of 20 px, which gives it round ends.
    badge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 1px 6px; }")
                              .arg(s.error.name(), s.onError.name()));
    styleTabs();
}

void NotificationListPageContent::styleTabs() {
    const ColorScheme& s = ctx::colorScheme(this);
    const QFont font = ctx::font(this, TextRole::titleSmall, 600);
    for (QPushButton* b : {inboxButton_, historyButton_}) {
        // True when both sides agree. On page 1 the inbox button compares true with false and is
        // not selected, while the history button compares false with false and is.
        const bool selected = (b == inboxButton_) == (pages_->currentIndex() == 0);
        b->setFont(font);
        // The tab that is not selected keeps a transparent 2 px line, so its text does not move
        // when the selection changes.
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; border-bottom: %2; padding: 8px 6px; background: transparent; }")
                             .arg(selected ? s.primary.name() : s.outline.name(),
                                  selected ? QStringLiteral("2px solid %1").arg(s.primary.name()) : QStringLiteral("2px solid transparent")));
    }
}

void NotificationListPageContent::render() {
    if (!deps_.stream) return;
    const NotificationsFeatureState& state = deps_.stream->state();
    // The badge follows the holder's unread count, not the number of rows loaded, and is hidden at
    // zero.
    badge_->setVisible(state.unreadCount != 0);
    badge_->setText(bidi::isolated(QString::number(state.unreadCount)));
    inbox_->render(state.inBoxNotifications);
    history_->render(state.historyNotifications);
}
