#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "features/point_of_sale/domain/entities/keypad_key.h"

// A point-of-sale keypad: the rows share the height, a row's keys its width. A tap reports the
// key; the keypad keeps no input. The key of the active field is highlighted.
class PosKeypad : public QWidget {
public:
    PosKeypad(KeypadKey::Rows rows, std::function<void(const KeypadKey&)> onKeyTap,
              std::optional<KeypadMode> activeField = std::nullopt, QWidget* parent = nullptr);

    void setActiveField(std::optional<KeypadMode> field);
    void setRows(KeypadKey::Rows rows);
    const KeypadKey::Rows& rows() const { return rows_; }
    // The box of the key at row r, column c.
    QRect keyRect(int row, int column) const;
    // The key under a point, if any.
    const KeypadKey* keyAt(const QPoint& point) const;
    static QColor resolveTextColor(const QWidget* themed, const KeypadKey& key, std::optional<KeypadMode> activeField);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int keyHeight() const;
    KeypadKey::Rows rows_;
    std::function<void(const KeypadKey&)> onKeyTap_;
    std::optional<KeypadMode> activeField_;
    QPoint pressed_{-1, -1};
};
