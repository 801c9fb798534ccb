#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QWidget>

// A top-to-bottom wash behind a page. The kit's page form: primary mixed 80 % toward surface,
// fading into the page background within the top 14 %. The sign-in form: the given colours
// spread evenly, else the light brand wash (stops 0 and 0.3) or, dark, fully transparent.
class AppGradientBackground : public QWidget {
public:
    enum class Kind { page, signIn };
    AppGradientBackground(QWidget* child, Kind kind = Kind::page, QList<QColor> colors = {}, QWidget* parent = nullptr);
    QLinearGradient gradient() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QList<QColor> colors_;
};
