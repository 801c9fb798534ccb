#pragma once

#include <QWidget>

// An empty box of a fixed width and no height.
class MaterialSpacer : public QWidget {
    Q_OBJECT
public:
    explicit MaterialSpacer(double size, QWidget* parent = nullptr);
};

// An empty box of a fixed height and no width.
class VerticalSpacer : public QWidget {
    Q_OBJECT
public:
    explicit VerticalSpacer(double size, QWidget* parent = nullptr);
};
