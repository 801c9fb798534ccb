/*
 * Supplies the look, the texts and the load step that tables share, keeping no state of its own.
 * Colours and language are read from the given widget at the moment of the call, so a later theme
 * or language change needs a new call. The load step sets the selection mode at once but leaves
 * the sizing to the event loop.
 */
#include "ui_kit/widgets/table/app_data_table_config.h"

#include <QPointer>
#include <QTimer>

#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/grid_controller.h"

// Both lists fill GridTexts by position: 24 strings in the order of its fields, then the weekdays
// from Sunday. Two swapped strings still compile and merely show up under the wrong label, so a
// new field needs its text at the same place in both languages.
GridTexts AppDataTableConfig::texts(bool english) {
    if (english)
        return GridTexts{"Unfreeze", "Freeze to start", "Freeze to end", "Auto fit", "Hide column", "Set columns",
                         "Set filter", "Reset filter", "Column title", "Column", "Type", "Value", "All columns",
                         "Contains", "Equals", "Starts with", "Ends with", "Greater than", "Greater than or equal to",
                         "Less than", "Less than or equal to", "Hour", "Minute", "Loading",
                         {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}};
    return GridTexts{QStringLiteral("إلغاء التثبيت"), QStringLiteral("تثبيت في البداية"), QStringLiteral("تثبيت في النهاية"),
                     QStringLiteral("ملاءمة تلقائية"), QStringLiteral("إخفاء العمود"), QStringLiteral("تعيين الأعمدة"),
                     QStringLiteral("تعيين فلتر"), QStringLiteral("إعادة تعيين الفلتر"), QStringLiteral("عنوان العمود"),
                     QStringLiteral("العمود"), QStringLiteral("النوع"), QStringLiteral("القيمة"), QStringLiteral("كل الأعمدة"),
                     QStringLiteral("يحتوي"), QStringLiteral("يساوي"), QStringLiteral("يبدأ بـ"), QStringLiteral("ينتهي بـ"),
                     QStringLiteral("أكبر من"), QStringLiteral("أكبر من أو يساوي"), QStringLiteral("أقل من"),
                     QStringLiteral("أقل من أو يساوي"), QStringLiteral("ساعة"), QStringLiteral("دقيقة"),
                     QStringLiteral("جاري التحميل"),
                     {QStringLiteral("ح"), QStringLiteral("ن"), QStringLiteral("ث"), QStringLiteral("ر"), QStringLiteral("خ"),
                      QStringLiteral("ج"), QStringLiteral("س")}};
}

// Sets colours and texts; sizes, border switches and the filter delay keep the defaults of
// GridConfiguration.
GridConfiguration AppDataTableConfig::configuration(const QWidget* context) {
    const ColorScheme& s = ctx::colorScheme(context);
    GridConfiguration c;
    c.rowColor = s.surface;
    c.oddRowColor = s.surfaceContainerLowest;
    c.activatedColor = withAlpha(s.primary, 0.08);
    c.cellColorInEditState = s.surfaceContainerHigh;
    c.cellColorInReadOnlyState = s.surfaceContainerLowest;
    c.gridBorderColor = withAlpha(s.outlineVariant, 0.35);
    c.borderColor = withAlpha(s.outlineVariant, 0.2);
    c.iconColor = s.primary;
    c.columnTextColor = s.primary;
    c.cellTextColor = s.onSurface;
    c.texts = texts(ctx::loc(context).isEnglish());
    return c;
}

void AppDataTableConfig::noTextScaling(const QWidget* context, AppDataGrid* grid) {
    // Pixel sizes: the grid's 12 never follows a larger text scale.
    QFont f = ctx::textTheme(context)[TextRole::bodySmall].toFont();
    // Replaces just the size; the rest of the font still comes from bodySmall.
    f.setPixelSize(12);
    grid->setGridFont(f);
}

void AppDataTableConfig::onLoaded(const QWidget*, GridController* controller) {
    if (!controller) return;
    controller->setSelectingNone();
    QPointer<GridController> c(controller);
    // With the controller as context the callback is dropped if the controller dies first, and
    // isMounted() covers a grid that is already gone.
    QTimer::singleShot(0, controller, [c] {
        if (!c || !c->isMounted()) return;
        c->fitColumnsToWidth();
        // Content widths replace those of the first pass, so without the pass that follows, narrow
        // content could leave a gap at the end of the grid. Hidden columns are skipped inside
        // autoFitColumn.
        for (const GridColumn& column : c->columns()) c->autoFitColumn(column.field);
        c->fitColumnsToWidth();  // the fitted columns share the width again
    });
}
