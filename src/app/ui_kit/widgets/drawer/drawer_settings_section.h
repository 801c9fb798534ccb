#pragma once

#include <QWidget>

class QAbstractButton;

// The drawer's settings box: the theme mode (Light, Dark) and the language (English,
// العربية) as two single-choice segmented rows. In the system mode the platform's dark
// setting, read once at start, picks the segment.
class DrawerSettingsSection : public QWidget {
public:
    explicit DrawerSettingsSection(QWidget* parent = nullptr);
    // "light"/"dark" and "en"/"ar": the selected segments.
    QString selectedMode() const;
    QString selectedLanguage() const;
    QAbstractButton* segment(const QString& value) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
