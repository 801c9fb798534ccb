/*
 * Turns cell values into display text, independent of the system's locale for formatted numbers.
 */
#include "ui_kit/widgets/table/grid_column.h"

#include <QLocale>

QString formatGridNumber(double value, const QString& pattern) {
    const QString p = pattern.isEmpty() ? QStringLiteral("#,##0.##") : pattern;
    const qsizetype dot = p.indexOf(QLatin1Char('.'));
    // Zeros after the dot are required decimals and hashes optional ones: "0.0#" gives one of
    // each.
    const int fixed = dot < 0 ? 0 : int(p.mid(dot + 1).count(QLatin1Char('0')));
    const int optional = dot < 0 ? 0 : int(p.mid(dot + 1).count(QLatin1Char('#')));
    QLocale c = QLocale::c();
    c.setNumberOptions(p.contains(QLatin1Char(',')) ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    QString text = c.toString(value, 'f', fixed + optional);
    if (optional > 0) {
        // Trailing zeros beyond the fixed decimals go.
        const qsizetype at = text.indexOf(QLatin1Char('.'));
        qsizetype end = text.size();
        while (end > at + 1 + fixed && text[end - 1] == QLatin1Char('0')) --end;
        // With "#,##0.##", 1234.5 is first "1,234.50" and loses one zero; 1234 shrinks to "1,234."
        // and loses its dot here too.
        if (end == at + 1) --end;
        text.truncate(end);
    }
    return text;
}

QString gridCellText(const GridColumn& column, const GridRow& row) {
    // A renderer overrides the value and its format, even for a missing value.
    if (column.renderer) return column.renderer(row);
    const QVariant v = row.value(column.field);
    if (!v.isValid() || v.isNull()) return {};
    if (column.type == GridColumnType::number) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // A value that does not convert to a number is shown as its plain text.
        return ok ? formatGridNumber(d, column.numberFormat) : v.toString();
    }
    return v.toString();
}
