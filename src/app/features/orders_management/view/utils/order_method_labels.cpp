/*
 * Turns the method and item type texts an order carries into labels in either language. The
 * shipping and payment functions share one row layout and one search, labelOf, each over its own
 * constant table, while item types go through the shared wireLabel helper. No state is kept
 * between calls, so the order of calls does not matter.
 */
#include "features/orders_management/view/utils/order_method_labels.h"

#include <array>

#include "core/constant/wire_label.h"

namespace order_method_labels {
namespace {

// Rows are filled by position, so reordering these fields without reordering the tables would
// compile and swap labels.
struct MethodLabel {
    const char16_t* wire;
    const char16_t* shortEn;
    const char16_t* shortAr;
    const char16_t* longEn;
    const char16_t* longAr;
};

// The methods' display names, then the codes some answers carry instead ("home_delivery",
// "cod"), with the same labels.
constexpr std::array<MethodLabel, 7> kShipping{{
    {u"Home Delivery", u"Home Del.", u"توصيل منزلي", u"Home Delivery", u"توصيل منزلي"},
    {u"Store Pickup", u"Pickup", u"استلام", u"Store Pickup", u"استلام من المتجر"},
    {u"On Site Delivery", u"On site del.", u"داخل الموقع", u"Onsite Delivery", u"توصيل داخل الموقع"},
    {u"Aramex", u"Aramex", u"أرامكس", u"Aramex", u"أرامكس"},
    {u"home_delivery", u"Home Del.", u"توصيل منزلي", u"Home Delivery", u"توصيل منزلي"},
    {u"store_pickup", u"Pickup", u"استلام", u"Store Pickup", u"استلام من المتجر"},
    {u"on_site_delivery", u"On site del.", u"داخل الموقع", u"Onsite Delivery", u"توصيل داخل الموقع"},
}};

// The count has to match the rows: a ninth row does not compile while it is 8, and a larger count
// leaves rows of null pointers at the end.
constexpr std::array<MethodLabel, 8> kPayment{{
    {u"Cash On Delivery", u"Cash On Del.", u"دفع عند الاستلام", u"Cash", u"نقدي"},
    {u"Pay At Location", u"Pay At Loc.", u"دفع بالموقع", u"Pay At Loc.", u"الدفع عند الاستلام"},
    {u"Online Payment", u"Online", u"إلكتروني", u"Online Payment", u"الدفع الإلكتروني"},
    {u"External Online Payment", u"Ext. Online", u"خارجي", u"External Online Payment", u"دفع إلكتروني خارجي"},
    {u"Paid with Tamara", u"Tamara", u"تمارا", u"Paid with Tamara", u"مدفوع عبر تمارا"},
    {u"cod", u"Cash On Del.", u"دفع عند الاستلام", u"Cash On Delivery", u"الدفع عند الاستلام"},
    {u"prepaid", u"Prepaid", u"مدفوع مسبقاً", u"Prepaid", u"مدفوع مسبقاً"},
    {u"online", u"Online", u"إلكتروني", u"Online Payment", u"الدفع الإلكتروني"},
}};

// Item types as the catalog names them.
constexpr WireLabel kItemTypes[] = {
    {u"simple", u"Simple", u"بسيط"},
    {u"configurable", u"Configurable", u"قابل للتخصيص"},
    {u"bundle", u"Bundle", u"حزمة"},
    {u"grouped", u"Grouped", u"مجموعة"},
    {u"virtual", u"Virtual", u"افتراضي"},
    {u"downloadable", u"Downloadable", u"قابل للتنزيل"},
};

// N is deduced from the table, which lets tables of different lengths share this search.
template <std::size_t N>
QString labelOf(const std::array<MethodLabel, N>& table, bool arabic, const QString& method, bool isShort) {
    const QString key = method.trimmed();
    for (const MethodLabel& row : table) {
        // The comparison is exact and case-sensitive, so " cod " finds its row after trimming but
        // "COD" does not.
        if (key != QStringView(row.wire)) continue;
        const char16_t* text = isShort ? (arabic ? row.shortAr : row.shortEn) : (arabic ? row.longAr : row.longEn);
        return QString::fromUtf16(text);
    }
    // The caller's own text goes back here, not the trimmed key, so outer spaces of an unknown
    // method survive.
    return method;
}

}  // namespace

QString shippingMethodLabel(bool arabic, const std::optional<QString>& method, bool isShort) {
    if (!method) return {};
    return labelOf(kShipping, arabic, *method, isShort);
}

QString paymentMethodLabel(bool arabic, const QString& method, bool isShort) {
    return labelOf(kPayment, arabic, method, isShort);
}

QString itemTypeLabel(bool arabic, const QString& type) { return wireLabel(kItemTypes, type, arabic); }

}  // namespace order_method_labels
