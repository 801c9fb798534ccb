#pragma once

#include <QFrame>
#include <QMargins>
#include <QPointer>
#include <functional>

#include "ui_kit/widgets/display/kit_text.h"

// A panel shown inside the window over its content, anchored below a widget; a press outside
// it or Escape closes it (Escape closes the panel only, not the sheet or dialog beneath it). It
// closes when its anchor is hidden (the sheet holding the anchor closed) and goes with its anchor.
class AnchoredPopup : public QFrame {
public:
    struct Look {
        ThemeColor fill{};  // surface-container-high when absent
        double radius = 12;
        bool border = true;
    };
    AnchoredPopup(QWidget* window, Look look);
    // Where a panel for the anchor stands: the widget its theme is provided on (so the panel takes
    // the screen's theme and language), else the anchor's window.
    static QWidget* hostFor(const QWidget* anchor);

    // Under the anchor, centred on it or starting at its left edge, shifted by `margin`,
    // kept inside the window (centred in it when there is no room below).
    void openBelow(const QWidget* anchor, QSize size, bool centred = false, QMargins margin = {});
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow(const QWidget* anchor);

    Look look_;
    QPointer<QWidget> anchor_;
    std::function<void()> onClosed_;
};
