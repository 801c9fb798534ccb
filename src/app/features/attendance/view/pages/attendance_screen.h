#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/app_session/domain/app_session_snapshot.h"

class AttendanceBloc;
class AttendanceQrTokenService;
class Clock;
class KitText;
class QAbstractButton;
class QStackedLayout;

// The attendance page: the location view (today's active attendees and the history) on a store
// or unclaimed device, the employee view (the QR card and the month) on a personal one. The view
// is chosen again at every snapshot; each view asks for its first pages when it appears.
class AttendanceScreen : public QWidget {
public:
    struct Services {
        std::shared_ptr<AttendanceBloc> bloc;
        std::shared_ptr<AttendanceQrTokenService> tokens;
        Clock* clock = nullptr;
        std::function<void()> back;  // to the landing page
    };
    enum class View { none, location, employee };

    explicit AttendanceScreen(Services services, QWidget* parent = nullptr);
    ~AttendanceScreen() override;

    // The view a device mode asks for: the employee's on a personal device.
    static View viewFor(const AppSessionSnapshotPtr& snapshot);
    View view() const { return view_; }
    // Shows the view of the snapshot; a change of view loads its first data.
    void applySnapshot(const AppSessionSnapshotPtr& snapshot);
    // Asks the shown view's data again from its first page.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void load(View view);

    Services services_;
    View view_ = View::none;
    bool followed_ = false;
    QAbstractButton* backButton_ = nullptr;
    KitText* title_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* location_ = nullptr;
    QWidget* employee_ = nullptr;
};
