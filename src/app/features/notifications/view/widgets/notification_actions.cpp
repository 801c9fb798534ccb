/*
 * Builds the part of a notification through which the user responds, with the widget chosen by
 * kind in showDynamicNotification(). Informative and Options send the answer to the operations
 * bloc themselves and redraw when it signals; Selection and Upload just call the opener in deps.
 * The blocs and openers in deps may be unset, so they are tested before use. What is shown depends
 * on isRead() of the shared notification.
 */
#include "features/notifications/view/widgets/notification_actions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "features/notifications/domain/entities/option_notification_entity.h"
#include "features/notifications/view/state/notification_operations_bloc.h"
#include "features/notifications/view/widgets/notification_text_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/hex_color.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {
// Gives owner its layout, so owner must not have one yet. The stretch pushes the child to the
// trailing edge, which is the left one in a right-to-left layout.
QHBoxLayout* endAligned(QWidget* owner, QWidget* child) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(child);
    return row;
}
QString rgba(const QColor& c, double alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}
}  // namespace

// A text that does not parse, or parses to an invalid colour, gives the fallback, so callers can
// pass the notification's colour unchecked.
QColor notificationColor(const QString& hex, const QColor& fallback) {
    const std::optional<QColor> c = HexColor::tryFromHex(hex);
    return c && c->isValid() ? *c : fallback;
}

QString leadingGlyph(const BaseNotificationEntity& n) {
    // There is no default label, so a compiler can warn when a new kind is not listed; until then
    // such a kind gets the general glyph below.
    switch (n.kind()) {
        case NotificationKind::option: return QStringLiteral("click");
        case NotificationKind::uploadFiles: return QStringLiteral("file-upload");
        case NotificationKind::selection: return QStringLiteral("pointer");
        case NotificationKind::taskAssign: return QStringLiteral("clipboard-check");
        case NotificationKind::ticket: return QStringLiteral("headset");
        case NotificationKind::informative: break;
    }
    return QStringLiteral("message-dots");
}

Informative::Informative(NotificationRef notification, NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)), deps_(std::move(deps)) {
    button_ = new NotificationTextButton(QStringLiteral("markAsRead"), QStringLiteral("checkbox"), this);
    endAligned(this, button_);
    connect(button_, &QToolButton::clicked, this, [this] {
        // A click while this notification is being answered is dropped, which keeps one answer
        // from being sent twice.
        if (!deps_.operations || deps_.operations->isAnswering(notification_->notificationId)) return;
        // Set before the event so that the button reacts at once; from then on render() takes the
        // busy state from the bloc.
        button_->setBusy(true);
        deps_.operations->add(NotificationSendResponse{notification_->toParams(), notification_});
    });
    if (deps_.operations) {
        connect(deps_.operations.get(), &NotificationOperationsBloc::answeringChanged, this, [this] { render(); });
        connect(deps_.operations.get(), &BlocBase::stateChanged, this, [this] { render(); });
    }
    ThemeFollower::install(this, [this] { retranslate(); });
    // Called by hand, because retranslate() here sets only the text and does not end in render()
    // as it does in Options.
    render();
}

void Informative::retranslate() { button_->setText(ctx::tr2(this, QStringLiteral("Mark AS Read"), QStringLiteral("التمييز كمقروء"))); }

// Both facts are read afresh on each signal. The widget hides itself as soon as the shared
// notification counts as read.
void Informative::render() {
    setVisible(!notification_->isRead());
    button_->setBusy(deps_.operations && deps_.operations->isAnswering(notification_->notificationId));
}

// Makes both faces at once, the answer buttons and the sent response; render() shows one of them.
// collapse may be empty.
Options::Options(NotificationRef notification, NotificationScreenDeps deps, std::function<void()> collapse, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)), deps_(std::move(deps)), collapse_(std::move(collapse)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    divider_ = new QWidget(this);
    divider_->setFixedHeight(1);
    column->addWidget(divider_);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);
    // The cast is unchecked: the notification has to be of the option kind, which
    // showDynamicNotification() sees to before it builds this widget.
    auto* option = static_cast<DynamicOptionNotificationEntity*>(notification_.get());
    for (int i = 0; i < option->actions.size(); ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("optionAnswer%1").arg(i));
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button, 1);
        buttons_.append(button);
        // The index is held by value and checked against the list again at the click, since the
        // shared notification could hold fewer actions by then than when the buttons were made.
        connect(button, &QPushButton::clicked, this, [this, i] {
            auto* n = static_cast<DynamicOptionNotificationEntity*>(notification_.get());
            if (!deps_.operations || deps_.operations->isAnswering(n->notificationId) || i >= n->actions.size()) return;
            // All buttons go off, not just the one clicked, so a second option cannot be chosen
            // while the first is on its way.
            for (QPushButton* b : buttons_) b->setEnabled(false);
            // What the event needs is copied to locals first. Once collapse_() has run, this
            // widget and the lambda's captures may be gone, so the last line uses the locals
            // alone.
            const SendNotificationResponseParams params = n->toParams_(n->actions[i].value);
            const NotificationRef answered = notification_;
            const auto operations = deps_.operations;
            if (collapse_) collapse_();  // may delete this card
            operations->add(NotificationSendResponse{params, answered});
        });
    }
    auto* sent = new QHBoxLayout;
    sent->setSpacing(12);
    sentLabel_ = new KitText(QString(), TextRole::titleSmall, this);
    sentLabel_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    sentValue_ = new KitText(QString(), TextRole::titleSmall, this);
    sentValue_->setObjectName(QStringLiteral("sentResponse"));
    sent->addWidget(sentLabel_);
    sent->addWidget(sentValue_, 1);
    column->addLayout(sent);
    if (deps_.operations) {
        connect(deps_.operations.get(), &NotificationOperationsBloc::answeringChanged, this, [this] { render(); });
        connect(deps_.operations.get(), &BlocBase::stateChanged, this, [this] { render(); });
    }
    // No separate render() is needed, as retranslate() ends with it.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void Options::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    const QString lang = ctx::locale(this);
    auto* option = static_cast<DynamicOptionNotificationEntity*>(notification_.get());
    divider_->setStyleSheet(QStringLiteral("background: %1;").arg(s.primaryContainer.name()));
    // Bounded by both lists, because the buttons are made once while the actions are read from the
    // notification each time.
    for (int i = 0; i < buttons_.size() && i < option->actions.size(); ++i) {
        const OptionDetailEntity& action = option->actions[i];
        // One colour gives all the shades of a button: at 0.10 for the ground and at 0.5 while
        // pressed. An action without a usable colour takes the theme's primary.
        const QColor c = notificationColor(action.color, s.primary);
        buttons_[i]->setText(action.display.of(lang));
        buttons_[i]->setFont(ctx::font(this, TextRole::titleSmall, 600));
        buttons_[i]->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 8px 10px; }"
                                                  "QPushButton:pressed { background: %3; }"
                                                  "QPushButton:disabled { color: %4; }")
                                       .arg(rgba(c, 0.10), s.secondary.name(), rgba(c, 0.5), s.outline.name()));
    }
    sentLabel_->setText(ctx::tr2(this, QStringLiteral("  Sent Response"), QStringLiteral("  الرد المرسل :")));
    sentValue_->setText(option->sentResp().of(lang));
    sentValue_->setColor(notificationColor(option->sentRespColor(), s.primary));
    render();
}

// Unread shows the buttons, enabled unless an answer is on its way; read hides them and shows the
// response in their place.
void Options::render() {
    const bool read = notification_->isRead();
    const bool busy = deps_.operations && deps_.operations->isAnswering(notification_->notificationId);
    for (QPushButton* b : buttons_) {
        b->setVisible(!read);
        b->setEnabled(!busy);
    }
    sentLabel_->setVisible(read);
    sentValue_->setVisible(read);
    if (read) {
        auto* option = static_cast<DynamicOptionNotificationEntity*>(notification_.get());
        // Read again here and not only in retranslate(): an answer given while the card is open
        // changes the response without any change of theme or language.
        sentValue_->setText(option->sentResp().of(ctx::locale(this)));
    }
}

Selection::Selection(NotificationRef notification, NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)), deps_(std::move(deps)) {
    button_ = new NotificationTextButton(QStringLiteral("selectAvailability"), QStringLiteral("list-check"), this);
    endAligned(this, button_);
    connect(button_, &QToolButton::clicked, this, [this] {
        // The answer is given in the view this opens; the widget itself sends no event.
        if (deps_.openSelection) deps_.openSelection(this, notification_);
    });
    // Decided once, when the widget is built.
    setVisible(!notification_->isRead());
    ThemeFollower::install(this, [this] { retranslate(); });
}

void Selection::retranslate() {
    button_->setText(ctx::tr2(this, QStringLiteral("select availability"), QStringLiteral("تأكيد الكمية")));
}

// Stays visible for a read notification, unlike Informative and Selection, because the same opener
// then shows the files sent before.
Upload::Upload(NotificationRef notification, NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)), deps_(std::move(deps)) {
    button_ = new NotificationTextButton(QStringLiteral("uploadFiles"), QString(), this);
    endAligned(this, button_);
    connect(button_, &QToolButton::clicked, this, [this] {
        if (deps_.openUpload) deps_.openUpload(this, notification_);
    });
    ThemeFollower::install(this, [this] { retranslate(); });
}

void Upload::retranslate() {
    const bool read = notification_->isRead();
    // An empty glyph name leaves the review button with its text alone.
    button_->setGlyph(read ? QString() : QStringLiteral("upload"));
    button_->setText(read ? ctx::tr2(this, QStringLiteral("Review Uploaded Files"), QStringLiteral("عرض الملفات"))
                          : ctx::tr2(this, QStringLiteral("Upload Files"), QStringLiteral("رفع الملفات")));
}

// Makes the widget for the notification's kind as a child of parent; n must not be null. collapse
// is passed on to Options alone and dropped for the other kinds.
QWidget* showDynamicNotification(QWidget* parent, const NotificationRef& n, const NotificationScreenDeps& deps,
                                 std::function<void()> collapse) {
    switch (n->kind()) {
        case NotificationKind::selection:
            // A selection's details open on a clean answer state.
            if (deps.operations) deps.operations->add(NotificationOperationsStarted{});
            return new Selection(n, deps, parent);
        case NotificationKind::option: return new Options(n, deps, std::move(collapse), parent);
        case NotificationKind::uploadFiles: return new Upload(n, deps, parent);
        case NotificationKind::informative:
        case NotificationKind::taskAssign:
        case NotificationKind::ticket: break;
    }
    // Kinds without an answer form of their own, such as tasks and tickets, can just be marked as
    // read.
    return new Informative(n, deps, parent);
}
