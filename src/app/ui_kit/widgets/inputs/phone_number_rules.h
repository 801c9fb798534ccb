#pragma once

#include <QList>
#include <QString>

// One country of the phone field: its region code ("SA"), dial code (966) and name.
struct PhoneCountry {
    QString regionCode;
    int dialCode = 0;
    QString name;
    // The flag as regional indicator symbols.
    QString flag() const;
    bool operator==(const PhoneCountry&) const = default;
};

// Phone number rules of the numbering plan library.
struct PhoneNumberRules {
    // Every region the library knows, by name in the given language.
    static const QList<PhoneCountry>& countries(bool arabic);
    static PhoneCountry country(const QString& regionCode, bool arabic = false);
    // A national number (digits, spaces and dashes) that is a mobile number of the region.
    // A national number that is a valid number of the region, of any type.
    static bool isValidNumber(const QString& nationalNumber, const QString& regionCode);
    static bool isValidMobile(const QString& nationalNumber, const QString& regionCode);
    // The international form: "+", the country code and the national significant number, no
    // separators. A number starting with "+" keeps its own country code; any other is read as a
    // national number of the region. Text the library cannot read keeps its digits after the
    // region's code (leading zeros dropped).
    static QString internationalForm(const QString& number, const QString& regionCode);
};
