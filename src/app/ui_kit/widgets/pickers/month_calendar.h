#pragma once

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

// A painted month of days, Sunday first: today ringed, the selected day or the range ends
// filled, days inside the range on a band; days outside the first and last day cannot be
// chosen. The title ("yMMMM" of the locale) and the chevrons sit above it.
class MonthCalendar : public QWidget {
public:
    struct Marks {
        std::optional<QDate> selected;
        std::optional<QDate> rangeStart;
        std::optional<QDate> rangeEnd;
    };
    struct Options {
        QDate firstDay;
        QDate lastDay;
        QDate today;
        std::function<void(const QDate&)> onDayTapped{};
        std::function<void(const QDate&)> onMonthChanged{};  // the new focused day
        std::function<void()> onTitleTapped{};
    };
    MonthCalendar(QDate focusedDay, Options options, QWidget* parent = nullptr);

    void setFocusedDay(const QDate& day);
    QDate focusedDay() const { return focused_; }
    void setMarks(Marks marks);
    QString title() const;
    bool isSelectable(const QDate& day) const;
    // Where a day is drawn (invalid when it is not in the month shown).
    QRect dayRect(const QDate& day) const;
    QRect titleRect() const;
    QRect previousRect() const;
    QRect nextRect() const;
    // The chevron glyphs, by reading direction: each points outwards.
    QString previousGlyph() const;
    QString nextGlyph() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QDate firstCell() const;
    QRect cellRect(int index) const;
    QLocale locale() const;

    QDate focused_;
    Options options_;
    Marks marks_;
};
