#pragma once

#include <QMarginsF>
#include <QWidget>
#include <functional>

// A plain card: surface fill, a faint border, radius 12, 35 padding; the content is clipped to
// the rounded shape only when asked.
class AppSurfaceCard : public QWidget {
public:
    AppSurfaceCard(QWidget* child, QMarginsF margin = {}, bool clip = false, QWidget* parent = nullptr);
    bool clips() const { return clip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMarginsF margin_;
    bool clip_;
    QWidget* holder_;
};

