#pragma once

#include <QCoroTask>
#include <QRect>
#include <memory>

#include "features/chats/view/pages/ticket_panel_services.h"

class FloatingSideSheetType;
class QWidget;

// Opens the ticket panel over the current route: 0.49 × 0.75 of the window, near its left edge
// in English and on its right half in Arabic, its top at about 10.7 % of the height; a tap on
// the barrier closes it.
struct ChatModal {
    static void show(QWidget* context, TicketPanelServices services);
    static QCoro::Task<> showAsync(QWidget* context, TicketPanelServices services);
    // The panel's sheet type for a window of that size.
    static std::unique_ptr<FloatingSideSheetType> panelType(QSize window, bool arabic);
};
