#pragma once

#include <QStringList>

// Texts of the point-of-sale galleries that stand in either language: the samples' data as the
// tenant sends it in one language (descriptions, names), and the words the screens show alike in
// both (tender methods as stored, the compact card status, the narrow receipt subtitles).
inline const QStringList kServerTexts{
    QStringLiteral("Loose leaves"),    QStringLiteral("Butter"),       QStringLiteral("Sara"),
    QStringLiteral("Supervisor"),      QStringLiteral("Cash"),         QStringLiteral("Card"),
    QStringLiteral("Approved"),        QStringLiteral("Declined"),     QStringLiteral("Failed"),
    QStringLiteral("Thermal receipt"), QStringLiteral("A4 Tax"),       QStringLiteral("Digital Copy"),
};
