/*
 * Supplies short English and Arabic texts, picking one of each pair by the language of the widget
 * passed in. The same choice drives failure messages, while the tax text depends on the number
 * alone.
 */
#include "features/inventory/view/widgets/inventory_texts.h"

#include "core/networking/bilingual_message.h"
#include "core/routing/app_router.h"
#include "ui_kit/widgets/context_extension.h"

namespace inventory_texts {

QString noItemsFound(const QWidget* c) {
    return ctx::tr2(c, QStringLiteral("No Items Found"), QStringLiteral("لم يتم العثور على منتجات"));
}
QString noStockedItems(const QWidget* c) {
    return ctx::tr2(c, QStringLiteral("No stocked items yet"), QStringLiteral("لا توجد منتجات بالمخزون بعد"));
}
QString scanABarcode(const QWidget* c) { return ctx::tr2(c, QStringLiteral("Scan a barcode..."), QStringLiteral("امسح الباركود...")); }
QString cancel(const QWidget* c) { return ctx::tr2(c, QStringLiteral("Cancel"), QStringLiteral("إلغاء")); }
QString added(const QWidget* c) { return ctx::tr2(c, QStringLiteral("Added"), QStringLiteral("تم الإضافة")); }
QString pointTheScanner(const QWidget* c) {
    return ctx::tr2(c, QStringLiteral("Point the scanner at a product barcode"),
                    QStringLiteral("وجّه الماسح الضوئي نحو باركود المنتج"));
}

QString textLanguage(const QWidget* c) { return ctx::tr2(c, QStringLiteral("en"), QStringLiteral("ar")); }

QString failureText(const Failure& failure, const QWidget* context) {
    const bool ar = ctx::isAr(context);
    const QString& own = ar ? failure.ar : failure.en;
    // A text of nothing but spaces counts as missing, but one that is used is returned untrimmed.
    if (!own.trimmed().isEmpty()) return own;
    const QString& other = ar ? failure.en : failure.ar;
    if (!other.trimmed().isEmpty()) return other;
    return getFailure(FailureStrings::SERVER_ERROR).message(ar);
}

QString taxText(const std::optional<Money>& percent) {
    QString text = percent.value_or(Money()).roundedTo(2).text(2);
    // Zeros are cut only after a decimal point, so a plain 10 cannot shrink to 1. 7.50 becomes
    // 7.5; 15.00 loses both zeros and then the point.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text;
}

AppRouter* routerOf(const QWidget* widget) { return AppRouter::maybeOf(widget); }

}  // namespace inventory_texts
