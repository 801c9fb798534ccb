/*
 * Lists the phone countries and checks or reformats numbers through libphonenumber's shared
 * PhoneNumberUtil. The country lists, one per language, are built once, sorted by name and then
 * searched from front to back. Number checks first parse the text against a region, and the mobile
 * check builds on the validity check. Failures come back as plain values (false, or a fallback
 * country or number) rather than as errors.
 */
#include "ui_kit/widgets/inputs/phone_number_rules.h"

#include <QLocale>
#include <algorithm>
#include <memory>
#include <set>

#include <phonenumbers/phonenumberutil.h>

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

QString PhoneCountry::flag() const {
    QString out;
    for (QChar c : regionCode.toUpper()) {
        // One character outside A to Z leaves the whole flag empty, so a code such as "001" has
        // none.
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return {};
        // Each letter is moved by its distance from 'A': "SA" gives U+1F1F8 (S is 18 on) and
        // U+1F1E6.
        const char32_t symbol = 0x1F1E6 + (c.unicode() - 'A');
        out += QString::fromUcs4(&symbol, 1);
    }
    return out;
}

namespace {
QString nameOf(const QString& region, bool arabic) {
    const QLocale::Territory t = QLocale::codeToTerritory(region);
    // A code Qt has no territory for serves as its own name, so the entry is never nameless.
    if (t == QLocale::AnyTerritory) return region;
    if (!arabic) return QLocale::territoryToString(t);
    // The territory's own name in Arabic, from the Arabic locale of that territory when there is one.
    const QLocale ar(QLocale::Arabic, t);
    // QLocale falls back to another territory when it has no Arabic data for this one. Without
    // this comparison the fallback's name would be shown, so such territories keep their English
    // name.
    if (ar.territory() == t) return ar.nativeTerritoryName();
    return QLocale::territoryToString(t);
}

QList<PhoneCountry> load(bool arabic) {
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util->GetSupportedRegions(&regions);
    QList<PhoneCountry> out;
    for (const std::string& r : regions) {
        const QString code = QString::fromStdString(r);
        out.append(PhoneCountry{code, util->GetCountryCodeForRegion(r), nameOf(code, arabic)});
    }
    std::sort(out.begin(), out.end(), [](const PhoneCountry& a, const PhoneCountry& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return out;
}
}  // namespace

const QList<PhoneCountry>& PhoneNumberRules::countries(bool arabic) {
    // Both lists are built on the first call, whichever language it asks for, and the returned
    // reference stays valid while the program runs.
    static const QList<PhoneCountry> en = load(false);
    static const QList<PhoneCountry> ar = load(true);
    return arabic ? ar : en;
}

PhoneCountry PhoneNumberRules::country(const QString& regionCode, bool arabic) {
    for (const PhoneCountry& c : countries(arabic))
        if (c.regionCode == regionCode) return c;
    // An unknown region still gives a usable entry, with dial code 0 and the code as its name.
    return PhoneCountry{regionCode, 0, regionCode};
}

bool PhoneNumberRules::isValidNumber(const QString& nationalNumber, const QString& regionCode) {
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    if (util->Parse(nationalNumber.toStdString(), regionCode.toStdString(), &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    // A number typed with "+" and another country's code also parses, so the region has to be
    // checked again here.
    return util->IsValidNumberForRegion(number, regionCode.toStdString());
}

bool PhoneNumberRules::isValidMobile(const QString& nationalNumber, const QString& regionCode) {
    if (!isValidNumber(nationalNumber, regionCode)) return false;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // The result needs no check, because the same text has just parsed in isValidNumber.
    util->Parse(nationalNumber.toStdString(), regionCode.toStdString(), &number);
    const PhoneNumberUtil::PhoneNumberType type = util->GetNumberType(number);
    // Some numbering plans, such as that of the US, do not tell mobile from fixed lines; their
    // numbers have to pass too.
    return type == PhoneNumberUtil::MOBILE || type == PhoneNumberUtil::FIXED_LINE_OR_MOBILE;
}

QString PhoneNumberRules::internationalForm(const QString& number, const QString& regionCode) {
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    if (util->Parse(number.trimmed().toStdString(), regionCode.toStdString(), &parsed) == PhoneNumberUtil::NO_PARSING_ERROR) {
        std::string out;
        util->Format(parsed, PhoneNumberUtil::E164, &out);
        return QString::fromStdString(out);
    }
    QString digits;
    for (QChar c : number)
        if (c.isDigit()) digits += c;
    // Text with a "+" gets no region code and keeps its zeros. Without one, "0" for a region with
    // code 966 ends as "+966".
    if (number.trimmed().startsWith(QLatin1Char('+'))) return QStringLiteral("+") + digits;
    while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    return QStringLiteral("+%1%2").arg(util->GetCountryCodeForRegion(regionCode.toStdString())).arg(digits);
}
