#pragma once

#include <QDateTime>
#include <QListWidget>
#include <functional>
#include <optional>

#include "features/task_management/view/widget/modal/task_modification_modal.h"

class AppActionButton;

// An inline day wheel: year, month and day columns that snap to their rows, from a first
// allowed day on (no last one).
class DayWheel : public QWidget {
public:
    DayWheel(QDate first, QDate value, std::function<void(QDate)> onChange, QWidget* parent = nullptr);
    QDate value() const { return value_; }
    QDate firstAllowed() const { return first_; }
    void setValue(QDate value);
    QListWidget* column(int index) const { return columns_[index]; }

private:
    void fill();
    QDate first_;
    QDate value_;
    std::function<void(QDate)> onChange_;
    QListWidget* columns_[3];
    bool filling_ = false;
};

// The due date: the chosen day above the wheel and "Send", which hands on "yyyy-MM-dd HH:mm:ss".
class DateModalContent : public ModificationContent {
public:
    using Confirm = std::function<TaskEditRequest(const QString& dueDate)>;
    DateModalContent(TasksBloc& bloc, const QString& title, std::optional<QDateTime> dueDate, QDateTime now,
                     Confirm confirm, QWidget* parent = nullptr);

    QDateTime chosen() const { return chosen_; }
    DayWheel* wheel() const { return wheel_; }
    AppActionButton* sendButton() const { return send_; }
    void press();

protected:
    void onBusy(bool busy) override;

private:
    void retranslate();
    Confirm confirm_;
    QDateTime chosen_;
    KitText* dateLine_;
    DayWheel* wheel_;
    AppActionButton* send_;
};
