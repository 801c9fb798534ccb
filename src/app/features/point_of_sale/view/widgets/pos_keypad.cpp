/*
 * Draws a grid of keys in a single widget and reports taps through a callback. keyRect holds the
 * geometry that painting, pressing and keyAt share, so the drawn keys and their hit areas agree. A
 * press stores the key's column and row in `pressed_`; the release calls back only if it lands on
 * that same key. Rows may differ in length, since each divides the full width by its own key
 * count.
 */
#include "features/point_of_sale/view/widgets/pos_keypad.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

const QColor kAmber(0xFF, 0xC1, 0x07);
const QColor kAmberAccent(0xFF, 0xD7, 0x40);
const QColor kOrangeAccent(0xFF, 0xAB, 0x40);
const QColor kRedAccent(0xFF, 0x52, 0x52);
const QColor kWarmBorder(0xF3, 0xD5, 0x80);
constexpr int kGap = 3;

// Both the key's mode and the active mode must be set; two empty values do not count as a match.
bool isActiveField(const KeypadKey& key, std::optional<KeypadMode> active) {
    return key.type == KeypadKeyType::selectField && key.mode && active && *key.mode == *active;
}

QColor keyBackground(const QWidget* w, const KeypadKey& key, std::optional<KeypadMode> active) {
    // Checked before the type, so the selected field stands out in amber while the other field
    // keys fall to the neutral default.
    if (isActiveField(key, active)) return kAmber;
    switch (key.type) {
    case KeypadKeyType::quickAdd: return kAmber;
    case KeypadKeyType::toggleSign: return kAmberAccent;
    case KeypadKeyType::dot: return kOrangeAccent;
    case KeypadKeyType::backspace: return kRedAccent;
    default: return ctx::isDark(w) ? ctx::colorScheme(w).surfaceContainerLowest : QColor(Qt::white);
    }
}

QColor keyBorder(const QWidget* w, const KeypadKey& key) {
    switch (key.type) {
    case KeypadKeyType::quickAdd:
    case KeypadKeyType::toggleSign: return kWarmBorder;
    case KeypadKeyType::dot: return QColor(0xFD, 0xBA, 0x74);
    case KeypadKeyType::backspace: return QColor(0xFC, 0xA5, 0xA5);
    default: {
        if (!ctx::isDark(w)) return QColor(0xEC, 0xEE, 0xF2);
        QColor c = ctx::colorScheme(w).outlineVariant;
        c.setAlphaF(0.3f);
        return c;
    }
    }
}

}  // namespace

PosKeypad::PosKeypad(KeypadKey::Rows rows, std::function<void(const KeypadKey&)> onKeyTap,
                     std::optional<KeypadMode> activeField, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)), onKeyTap_(std::move(onKeyTap)), activeField_(activeField) {
    setObjectName(QStringLiteral("posKeypad"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PosKeypad::setActiveField(std::optional<KeypadMode> field) {
    if (field == activeField_) return;
    activeField_ = field;
    update();
}

void PosKeypad::setRows(KeypadKey::Rows rows) {
    if (rows == rows_) return;
    rows_ = std::move(rows);
    update();
}

// 5.3% of the device height, but at least 40: a height of 900 gives 47, while 700 gives 37 and is
// raised to 40.
int PosKeypad::keyHeight() const { return std::max(40, int(ctx::deviceSizeHeight(this) * 0.053)); }

QSize PosKeypad::sizeHint() const { return {320, int(rows_.size()) * (keyHeight() + 2 * kGap)}; }

// Each key gets an equal share of its row, less 3 px per side. With 4 keys in 320 px, column 1
// spans 80 to 160 and its key starts at 83 and is 74 wide. An index out of range gives an empty
// rect, which contains no point; the checks also keep the divisions from meeting zero.
QRect PosKeypad::keyRect(int row, int column) const {
    if (row < 0 || row >= int(rows_.size())) return {};
    const int count = int(rows_[std::size_t(row)].size());
    if (column < 0 || column >= count) return {};
    const double rowHeight = double(height()) / double(rows_.size());
    const double keyWidth = double(width()) / double(count);
    // A digit keypad reads 1 2 3 from left to right in both languages: it is not mirrored.
    return QRectF(column * keyWidth, row * rowHeight, keyWidth, rowHeight).toAlignedRect().adjusted(kGap, kGap, -kGap, -kGap);
}

// Gives null for a point in the gaps between keys. The pointer leads into `rows_`, so it must not
// be kept across setRows.
const KeypadKey* PosKeypad::keyAt(const QPoint& point) const {
    for (int r = 0; r < int(rows_.size()); ++r) {
        for (int c = 0; c < int(rows_[std::size_t(r)].size()); ++c) {
            if (keyRect(r, c).contains(point)) return &rows_[std::size_t(r)][std::size_t(c)];
        }
    }
    return nullptr;
}

QColor PosKeypad::resolveTextColor(const QWidget* w, const KeypadKey& key, std::optional<KeypadMode> activeField) {
    const ColorScheme& scheme = ctx::colorScheme(w);
    if (ctx::isDark(w)) {
        // In the dark theme these keys have light, warm fills, so their text takes a dark surface
        // colour instead of the usual light one.
        const bool onAccent = isActiveField(key, activeField) || key.type == KeypadKeyType::dot ||
                              key.type == KeypadKeyType::quickAdd || key.type == KeypadKeyType::toggleSign;
        return onAccent ? scheme.surfaceContainerLowest : scheme.onSurface;
    }
    return scheme.onPrimaryContainer.isValid() ? scheme.onPrimaryContainer : scheme.onPrimary;
}

void PosKeypad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int r = 0; r < int(rows_.size()); ++r) {
        for (int c = 0; c < int(rows_[std::size_t(r)].size()); ++c) {
            const KeypadKey& key = rows_[std::size_t(r)][std::size_t(c)];
            const QRectF box = QRectF(keyRect(r, c)).adjusted(0.5, 0.5, -0.5, -0.5);
            p.setPen(QPen(keyBorder(this, key), 1));
            QColor fill = keyBackground(this, key, activeField_);
            // `pressed_` keeps the column in x and the row in y.
            if (pressed_ == QPoint(c, r)) fill = fill.darker(110);
            p.setBrush(fill);
            p.drawRoundedRect(box, 8, 8);
            const QColor text = resolveTextColor(this, key, activeField_);
            // An icon wins over the label, which is then not drawn.
            if (!key.icon.isEmpty()) {
                const QRectF glyph(box.center().x() - 9, box.center().y() - 9, 18, 18);
                KitIcons::paint(p, glyph, key.icon, text, 1.75);
                continue;
            }
            const double size = key.type == KeypadKeyType::dot ? 30 : key.type == KeypadKeyType::toggleSign ? 14 : 12;
            p.setFont(ctx::font(this, TextRole::labelLarge, 600, key.type == KeypadKeyType::number ? 16 : size));
            p.setPen(text);
            p.drawText(box, Qt::AlignCenter, bidi::ltr(key.label));  // "+30", "+/-" read left to right
        }
    }
}

void PosKeypad::mousePressEvent(QMouseEvent* event) {
    // A press in a gap leaves this value, and its negative row makes the release do nothing.
    pressed_ = {-1, -1};
    for (int r = 0; r < int(rows_.size()); ++r) {
        for (int c = 0; c < int(rows_[std::size_t(r)].size()); ++c) {
            if (keyRect(r, c).contains(event->position().toPoint())) pressed_ = {c, r};
        }
    }
    update();
}

void PosKeypad::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pressed = pressed_;
    pressed_ = {-1, -1};
    update();
    if (pressed.y() < 0) return;
    // Sliding off the key cancels the tap. If setRows has removed the key since the press, its
    // rect is empty and the lookup below is not reached.
    if (!keyRect(pressed.y(), pressed.x()).contains(event->position().toPoint())) return;
    // Copied because the callback may call setRows, which would invalidate a reference into
    // `rows_`.
    const KeypadKey key = rows_[std::size_t(pressed.y())][std::size_t(pressed.x())];
    if (onKeyTap_) onKeyTap_(key);
}
