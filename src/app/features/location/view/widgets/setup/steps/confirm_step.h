#pragma once

#include <QWidget>

// The summary: tenant, location, device and mode in a tinted card.
class ConfirmStep : public QWidget {
public:
    ConfirmStep(const QString& tenantName, const QString& locationName, const QString& deviceLabel,
                const QString& modeLabel, bool isPersonal, QWidget* parent = nullptr);
};

// The mode's glyph: one person for a personal device, a group otherwise.
inline QString setupModeIcon(bool isPersonal) { return isPersonal ? QStringLiteral("user") : QStringLiteral("users"); }
