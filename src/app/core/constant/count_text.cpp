/*
 * Chooses the noun form that agrees with a count in English or Arabic and, in countText, puts the
 * figure before it.
 */
#include "core/constant/count_text.h"

QString countNoun(qint64 count, const CountNoun& noun, bool arabic) {
    if (!arabic) return QString::fromUtf16(count == 1 ? noun.enOne : noun.enOther);
    // The last two digits decide from 3 upwards: 103 leaves 3 and takes arFew, 111 leaves 11 and
    // takes arMany, 100 and 102 leave 0 and 2 and take arOther. The forms for one and two need the
    // exact count.
    const qint64 inHundred = count % 100;
    if (count == 1) return QString::fromUtf16(noun.arOne);
    if (count == 2) return QString::fromUtf16(noun.arTwo);
    if (inHundred >= 3 && inHundred <= 10) return QString::fromUtf16(noun.arFew);
    if (inHundred >= 11) return QString::fromUtf16(noun.arMany);
    return QString::fromUtf16(noun.arOther);
}

QString countText(qint64 count, const CountNoun& noun, bool arabic) {
    return QString::number(count) + QLatin1Char(' ') + countNoun(count, noun, arabic);
}
