#pragma once

#include <QWidget>
#include <functional>

class QLabel;

// The palette's foot: "⏎ Jump", with a back action "Ctrl ↩ Commands", and "esc to close".
class PaletteBottomBar : public QWidget {
public:
    PaletteBottomBar(std::function<void()> jump, std::function<void()> back, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    QList<QLabel*> badges_;
    QList<QLabel*> faint_;
};
