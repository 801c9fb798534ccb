#pragma once

#include <QWidget>

#include "ui_kit/widgets/inputs/input_decoration.h"

// The painted box around a form field: fill and a border by focus and error state.
class FramedFieldBox : public QWidget {
public:
    explicit FramedFieldBox(InputDecoration decoration, QWidget* parent = nullptr);
    void setFocused(bool focused);
    void setError(bool error);
    void setDecoration(InputDecoration decoration);
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InputDecoration decoration_;
    bool focused_ = false;
    bool error_ = false;
};
