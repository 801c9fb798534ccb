#pragma once

#include <QWidget>

// The placeholder of the employee view until a month exists: the sidebar (QR card, summary,
// colleagues) on the left and the calendar on the right, left to right in both languages,
// under one shimmer.
class EmployeeAttShimmer : public QWidget {
public:
    static constexpr int kSidebarWidth = 264;
    static constexpr int kCells = 35;

    explicit EmployeeAttShimmer(QWidget* parent = nullptr);
};
