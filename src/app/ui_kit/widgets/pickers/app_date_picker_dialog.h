#pragma once

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/pickers/app_date_mode.h"

class AppActionButton;
class Clock;
class MonthCalendar;
class QHBoxLayout;
class QVBoxLayout;
class YearGrid;

// Picks one date or a range from a month calendar, with a year grid for jumps. Confirm
// returns a DatePickerResult; closing returns nothing. Days run from 1 January 2020 to a
// year after today, both fixed when it opens. In range mode a tap with no start, or with
// both ends set, starts a new range; a tap before the start moves it; any other sets the end.
class AppDatePickerDialog : public QWidget {
public:
    struct Options {
        AppDateMode mode = AppDateMode::single;
        std::optional<QDate> initialStart{};
        std::optional<QDate> initialEnd{};
        bool embedded = false;
        std::function<void(std::optional<DatePickerResult>)> onClosed{};
        Clock* clock = nullptr;
    };
    explicit AppDatePickerDialog(Options options, QWidget* parent = nullptr);

    // Shows it centred over the window behind a barrier; a press on the barrier closes it.
    static AppDatePickerDialog* showIn(QWidget* window, Options options);

    QDate firstDay() const { return firstDay_; }
    QDate lastDay() const { return lastDay_; }
    QDate focusedDay() const { return focused_; }
    std::optional<QDate> rangeStart() const { return start_; }
    std::optional<QDate> rangeEnd() const { return end_; }
    std::optional<QDate> selectedDay() const { return selected_; }
    QString title() const;
    MonthCalendar* calendar() const { return calendar_; }
    YearGrid* yearGrid() const { return yearGrid_; }
    bool yearGridShown() const { return yearGrid_ != nullptr; }
    QString startPillText() const;
    QString endPillText() const;
    bool startPillActive() const { return !end_; }
    // The range chevron: right in left-to-right text, left in right-to-left.
    QString rangeChevron() const;
    // "05-03-2026"; empty for no date.
    static QString dateText(const std::optional<QDate>& date);

    void tapDay(const QDate& day);
    void showYearGrid();
    void pickYear(int year);
    void clear();
    void confirm();
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void finish(std::optional<DatePickerResult> result);

    Options options_;
    QDate today_, firstDay_, lastDay_, focused_;
    std::optional<QDate> selected_, start_, end_;
    QVBoxLayout* column_;
    QHBoxLayout* pills_ = nullptr;
    QWidget* pillsRow_ = nullptr;
    QWidget* body_;
    MonthCalendar* calendar_ = nullptr;
    YearGrid* yearGrid_ = nullptr;
    bool finished_ = false;
};
