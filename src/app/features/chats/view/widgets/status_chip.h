#pragma once

#include <QColor>
#include <QMarginsF>
#include <QString>

#include "ui_kit/widgets/chips/app_chip.h"

// The coloured status chip of the ticket screens, also the task details' priority chip: the
// label as given, in the tone colour, 20 at the sides when wide and 8 otherwise.
namespace StatusChip {

inline AppStatusChip* make(const QColor& tone, const QString& label, bool wide, QWidget* parent = nullptr) {
    AppStatusChip::Style style;
    style.padding = QMarginsF(wide ? 20 : 8, 4, wide ? 20 : 8, 4);
    return new AppStatusChip(label, tone, style, parent);
}

// The tone of a ticket status, compared exactly: "complete" teal, "open" blue accent,
// "processing" amber, anything else grey.
inline QColor ticketStatusColor(const QString& status) {
    if (status == u"complete") return QColor(0xFF009688);
    if (status == u"open") return QColor(0xFF448AFF);
    if (status == u"processing") return QColor(0xFFFFC107);
    return QColor(0xFF9E9E9E);
}

}  // namespace StatusChip
