#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class AppActionButton;
class KitText;

namespace delivery {

// The dialog that says the driver's attendance is not registered, with one button that closes
// it and calls `startAttendance` (the registration replaces the page with the attendance screen).
class AttendanceTrackerModalPageContent : public QWidget {
public:
    AttendanceTrackerModalPageContent(std::function<void()> startAttendance, QWidget* context, QWidget* parent = nullptr);
    AppActionButton* startButton() const { return button_; }

private:
    void retranslate();
    void start();

    std::function<void()> startAttendance_;
    KitText* title_ = nullptr;
    KitText* message_ = nullptr;
    AppActionButton* button_ = nullptr;
};

class AttendanceTrackerModal {
public:
    // Opens the dialog (not dismissed by a tap outside) and calls `closed` once it has closed,
    // however that happened.
    static void show(QWidget* context, std::function<void()> startAttendance, std::function<void()> closed);
};

// One for the run: opens the attendance dialog only while none is open, however often the
// delivery list fails with status 400.
class AttendanceTrackerModalManager {
public:
    explicit AttendanceTrackerModalManager(std::function<void()> startAttendance);

    void showModal(QWidget* context);
    bool isModalVisible() const { return *visible_; }
    void setIsModalVisible() { *visible_ = false; }

private:
    std::function<void()> startAttendance_;
    // Shared with the open dialog, which may close after the manager is gone.
    std::shared_ptr<bool> visible_ = std::make_shared<bool>(false);
};

}  // namespace delivery
