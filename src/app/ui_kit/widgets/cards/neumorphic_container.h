#pragma once

#include <QWidget>

// A soft-shadow surface: light from the top left.
class NeumorphicContainer : public QWidget {
public:
    explicit NeumorphicContainer(QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The page sheet: a 5 px coloured band above a surface sheet with rounded top corners.
class DecorationContainer : public QWidget {
public:
    explicit DecorationContainer(QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
