#pragma once

#include <QWidget>

// A step's eyebrow: a status chip in the setup accent.
class SetupStepChip : public QWidget {
public:
    explicit SetupStepChip(const QString& label, QWidget* parent = nullptr);
};

// A step's heading: the chip, the two-tone title (its last word in the accent) and the subtitle.
class SetupStepIntro : public QWidget {
public:
    SetupStepIntro(const QString& eyebrow, const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};

// The frame every step screen shares: the heading, then the content taking the rest of the height.
QWidget* setupStepFrame(QWidget* owner, SetupStepIntro* intro, QWidget* content);
