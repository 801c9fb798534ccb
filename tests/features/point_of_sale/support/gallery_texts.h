#pragma once

#include <QStringList>

#include "support/gallery_check.h"

// Texts of the point-of-sale galleries that stand in either language: the samples' data as the
// tenant sends it in one language (descriptions, names), and the words the screens show alike in
// both (the compact card status, the narrow receipt subtitles).
inline const QStringList kServerTexts{
    QStringLiteral("Loose leaves"),    QStringLiteral("Butter"),       QStringLiteral("Sara"),
    QStringLiteral("Supervisor"),
    QStringLiteral("Approved"),        QStringLiteral("Declined"),     QStringLiteral("Failed"),
    QStringLiteral("Thermal receipt"), QStringLiteral("A4 Tax"),       QStringLiteral("Digital Copy"),
};

// The tender methods as stored, shown in the picture's language.
inline const QList<test_support::BilingualName> kTenderNames{{QStringLiteral("Cash"), QStringLiteral("نقدي")},
                                                              {QStringLiteral("Card"), QStringLiteral("بطاقة")}};

// The tender methods as stored, where a screen shows them so (the order's own record).
inline const QStringList kStoredMethods{QStringLiteral("Cash"), QStringLiteral("Card")};
