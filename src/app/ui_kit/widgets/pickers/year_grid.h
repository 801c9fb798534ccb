#pragma once

#include <QScrollArea>
#include <functional>

// The years from the first to the last, four to a row (48 apart) in a 280-high scrolling
// area opened at the focused year's row.
class YearGrid : public QScrollArea {
public:
    YearGrid(int firstYear, int lastYear, int focusedYear, int currentYear, std::function<void(int)> onPicked,
             QWidget* parent = nullptr);
    QList<int> years() const;
    int scrollOffset() const;
    QRect yearRect(int year) const;  // in the grid's content
    QWidget* content() const { return widget(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int first_, last_, focused_;
};
