#pragma once

#include <QString>

// The key by which customers are matched by phone, one rule for the screens and the store:
// every decimal digit of any script read as its ASCII digit (a cashier typing Arabic-Indic
// digits finds the same customer), anything else dropped, then at most one leading "00", one
// "966" and one "0" dropped in that order.
QString normalizePhoneKey(const QString& phone);
