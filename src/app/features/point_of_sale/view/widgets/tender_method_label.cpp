/*
 * Translates a stored tender method by exact, case-sensitive match, so an unknown or empty one
 * comes back unchanged.
 */
#include "features/point_of_sale/view/widgets/tender_method_label.h"

#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"

QString tenderMethodLabel(const QWidget* widget, const QString& method) {
    if (method == QStringLiteral("Cash")) return ctx::loc(widget).pos_cash();
    if (method == QStringLiteral("Card")) return ctx::tr2(widget, QStringLiteral("Card"), QStringLiteral("بطاقة"));
    return method;
}
