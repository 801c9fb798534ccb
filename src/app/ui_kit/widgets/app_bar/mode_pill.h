#pragma once

#include <QWidget>

#include "core/app_session/domain/app_session_snapshot.h"

class KitText;

// The device mode in a small rounded pill: "Personal" (primary), "Location" (tertiary) or
// "Store" (secondary), upper-cased; nothing at all without a snapshot or for an unclaimed device.
class ModePill : public QWidget {
public:
    explicit ModePill(AppSessionSnapshotPtr snapshot, QWidget* parent = nullptr);
    bool isShown() const { return shown_; }
    QString label() const;
    QColor toneColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppSessionSnapshotPtr snapshot_;
    bool shown_;
    KitText* text_ = nullptr;
};
