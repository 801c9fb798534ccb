#pragma once

#include <QWidget>
#include <vector>

#include "ui_kit/widgets/display/app_icon_badge.h"

// A 38 square with a glyph: the success colour on its tint, else the primary colour on the
// primary container's tint.
class SetupIconCircle : public AppIconBadge {
public:
    SetupIconCircle(const QString& icon, bool success = false, QWidget* parent = nullptr);
    QString icon() const { return options().icon; }
};

// A 38 square in the primary container with the initials in small bold primary type.
class SetupMonogram : public QWidget {
public:
    explicit SetupMonogram(const QString& initials, QWidget* parent = nullptr);
    QString initials() const { return initials_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initials_;
};

// One summary line: the leading view, the label in small muted capitals over the value, and the
// trailing view when given.
class SetupSummaryRow : public QWidget {
public:
    SetupSummaryRow(QWidget* leading, const QString& label, const QString& value, QWidget* trailing = nullptr,
                    QWidget* parent = nullptr);
};

// A rounded box with a faint outline and no fill, stacking its rows.
class SetupSummaryCard : public QWidget {
public:
    explicit SetupSummaryCard(std::vector<QWidget*> rows, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The error banner of a list with a retry link in the error colour.
class SetupSectionError : public QWidget {
public:
    SetupSectionError(const QString& message, std::function<void()> onRetry, const QString& retryLabel,
                      QWidget* parent = nullptr);
};
