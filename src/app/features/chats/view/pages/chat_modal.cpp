/*
 * Opens the ticket page as a floating sheet over a faint barrier. show starts showAsync without
 * waiting for it; showAsync reads the theme, window size and language from the context, then
 * awaits the modal.
 */
#include "features/chats/view/pages/chat_modal.h"

#include "core/helpers/detached.h"
#include "features/chats/view/pages/ticket_page.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/floating_side_sheet_type.h"

std::unique_ptr<FloatingSideSheetType> ChatModal::panelType(QSize window, bool arabic) {
    const double w = window.width();
    const double h = window.height();
    // In a 1000 × 800 window the panel is 490 × 600. The offsets fit the documented place when
    // counted from the right and bottom edges: in English the left edge is 1000 − 990 = 10 and the
    // top 800 − 714 = 86.
    return std::make_unique<FloatingSideSheetType>(QPointF(arabic ? 0.5 * w : 0.99 * w, h / 1.12), 0.49 * w, 0.75 * h);
}

void ChatModal::show(QWidget* context, TicketPanelServices services) { detached(showAsync(context, std::move(services))); }

QCoro::Task<> ChatModal::showAsync(QWidget* context, TicketPanelServices services) {
    QColor barrier = ctx::colorScheme(context).scrim;
    // The fallback comes before the alpha, so black is also thinned to 10 %.
    if (!barrier.isValid()) barrier = Qt::black;
    barrier.setAlphaF(0.1);
    const QSize window(ctx::deviceSizeWidth(context), ctx::deviceSizeHeight(context));
    const bool arabic = ctx::isAr(context);
    AppModal::ModalTypeBuilder type = [window, arabic](QWidget*) -> std::unique_ptr<ModalPresentation> {
        return panelType(window, arabic);
    };
    std::function<QWidget*(QWidget*)> page = [services](QWidget* parent) { return TicketPage::build(services, parent); };
    co_await AppModal::layeredSheetPage(context, barrier, std::move(type), std::move(page));
}
