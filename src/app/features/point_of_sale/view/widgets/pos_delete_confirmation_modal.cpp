/*
 * Asks for confirmation in a sheet before a destructive action runs. The coroutine opens the sheet
 * and waits; the confirm button sets a shared flag and pops the route, while Cancel only pops it.
 * Once the sheet has closed, the coroutine reads the flag and awaits the action only if it is set.
 */
#include "features/point_of_sale/view/widgets/pos_delete_confirmation_modal.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/modal_route.h"

PosDeleteConfirmationContent::PosDeleteConfirmationContent(const QString& message, const QString& confirmLabel,
                                                           std::function<void()> onConfirmed, QWidget* context,
                                                           QWidget* parent)
    : QWidget(parent), onConfirmed_(std::move(onConfirmed)) {
    setObjectName(QStringLiteral("posDeleteConfirmation"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(20);
    auto* text = new KitText(message, TextRole::bodyLarge, this);
    text->setObjectName(QStringLiteral("posDeleteMessage"));
    text->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The language is read once here, so the Cancel label and its arrow stay as built. The arrow
    // points right in Arabic, where the text runs from right to left.
    const bool arabic = ctx::isAr(context);
    AppActionButton::Options outlined;
    // The scheme is looked up inside the function, so each call resolves the colours from the
    // theme of that moment.
    outlined.style = [](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        AppButtonStyles::ResolveOptions o;
        o.borderColor = s.outlineVariant;
        o.minHeight = 48;
        return AppButtonStyles::resolve(w, s.surface, s.onSurface, o);
    };
    outlined.icon = arabic ? QStringLiteral("circle-arrow-right") : QStringLiteral("circle-arrow-left");
    cancel_ = new AppActionButton(ctx::tr2(context, QStringLiteral("Cancel"), QStringLiteral("إلغاء")), [this] {
        if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
    }, outlined, this);
    cancel_->setObjectName(QStringLiteral("posDeleteCancel"));
    AppActionButton::Options destructive;
    destructive.style = [](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        AppButtonStyles::ResolveOptions o;
        o.minHeight = 48;
        return AppButtonStyles::resolve(w, s.error, s.onError, o);
    };
    confirm_ = new AppActionButton(confirmLabel, [this] { handleConfirm(); }, destructive, this);
    confirm_->setObjectName(QStringLiteral("posDeleteConfirm"));
    buttons->addWidget(cancel_, 1);
    buttons->addWidget(confirm_, 1);
    column->addLayout(buttons);
}

// `busy_` is never cleared, so repeated calls run the callback at most once. The callback must
// come before the pop: the caller reads its flag as soon as the sheet has closed.
void PosDeleteConfirmationContent::handleConfirm() {
    if (busy_) return;
    busy_ = true;
    cancel_->setActionEnabled(false);
    confirm_->setLoading(true);
    if (onConfirmed_) onConfirmed_();
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
}

// The strings and the callback are taken by value because the coroutine uses them across
// suspensions, when a caller's references could be gone.
QCoro::Task<> PosDeleteConfirmationModal(QWidget* context, QString title, QString message, QString confirmLabel,
                                         std::function<QCoro::Task<>()> onConfirm) {
    // Shared between this coroutine and the closures in the sheet, so it stays valid whichever of
    // them ends first. Closing without a confirm leaves it false.
    auto confirmed = std::make_shared<bool>(false);
    PosDialogModalSheetOptions options;
    options.stickyHeader = PosStickyHeaderConfig{true, title, std::nullopt, std::nullopt, QStringLiteral("trash")};
    options.childBuilder = [message, confirmLabel, confirmed](QWidget* c) -> QWidget* {
        return new PosDeleteConfirmationContent(message, confirmLabel, [confirmed] { *confirmed = true; }, c);
    };
    co_await showPosDialogModalSheet(context, std::move(options));
    if (*confirmed && onConfirm) co_await onConfirm();
}
