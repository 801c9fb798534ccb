#pragma once

#include <QString>

// A noun counted in each language: English singular and plural; Arabic forms for one, two,
// three to ten, eleven to ninety-nine (in the hundred) and the rest.
struct CountNoun {
    const char16_t* enOne;
    const char16_t* enOther;
    const char16_t* arOne;
    const char16_t* arTwo;
    const char16_t* arFew;
    const char16_t* arMany;
    const char16_t* arOther;
};

// The count in Western digits, a blank and the noun in the form the count takes: "1 Item",
// "3 Items", "2 عنصران", "5 عناصر".
QString countText(qint64 count, const CountNoun& noun, bool arabic);
// Only the noun's form for the count.
QString countNoun(qint64 count, const CountNoun& noun, bool arabic);

namespace count_nouns {
inline constexpr CountNoun items{u"Item", u"Items", u"عنصر", u"عنصران", u"عناصر", u"عنصرًا", u"عنصر"};
inline constexpr CountNoun lowerItems{u"item", u"items", u"صنف", u"صنفان", u"أصناف", u"صنفًا", u"صنف"};
inline constexpr CountNoun orders{u"Order", u"Orders", u"طلب", u"طلبان", u"طلبات", u"طلبًا", u"طلب"};
inline constexpr CountNoun lowerOrders{u"order", u"orders", u"طلب", u"طلبان", u"طلبات", u"طلبًا", u"طلب"};
inline constexpr CountNoun subOrders{u"Sub Order", u"Sub Orders", u"طلب فرعي", u"طلبان فرعيان", u"طلبات فرعية",
                                     u"طلبًا فرعيًا", u"طلب فرعي"};
}  // namespace count_nouns
