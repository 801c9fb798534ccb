#pragma once

#include <QHash>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;
class QScrollArea;
class QStyleOptionButton;

// A row of category chips drawn by one widget: a store's thousand categories cost a thousand
// widgets at every rebuild, so the chips are measured with font metrics and only those in view
// are painted. Each chip is drawn the way a push button named "categoryChip" with the property
// "selected" draws itself under the strip's style sheet (two hidden buttons lend their look), so
// the sheet's rules keep setting the looks. Chips are laid out from the start edge, `kSpacing`
// apart, each at least `kMinimumWidth` wide and as wide as its label needs.
//
// Measuring a label lays its text out (shaping it), a few microseconds a chip: in a scroll area
// the strip measures the chips it shows, and the rest in slices of later event-loop turns, then
// takes its full width; a box asked for (a key, a tap, assistive technology) is measured at once.
// Widths are kept per look and label while the strip's style and font stay, so new chips with
// known labels (a tap changes the selection) are not measured again.
//
// Mouse: a press and a release on the same chip tap it. Keyboard: the strip takes the focus
// (Tab, Backtab or a click); Tab and Backtab walk its chips before leaving it, the arrow keys
// move between them (left and right follow the reading direction), Space, Enter and Return tap
// the current one. A chip that gets the focus is scrolled into view in its scroll area.
// Assistive technology sees each chip as a button (its label, box, selected state and press).
class CategoryChipStrip : public QWidget {
public:
    static constexpr int kSpacing = 6;
    static constexpr int kMinimumWidth = 50;

    struct Chip {
        QString text;
        bool selected = false;
        bool operator==(const Chip&) const = default;
    };

    CategoryChipStrip(int chipHeight, std::function<void(int index)> onTap, QWidget* parent = nullptr);

    void setChips(std::vector<Chip> chips);
    int count() const { return int(chips_.size()); }
    const Chip& chip(int index) const { return chips_[std::size_t(index)]; }
    // A chip's box in the strip's coordinates (mirrored in right-to-left).
    QRect chipRect(int index) const;
    // The chip under a point, or -1.
    int chipAt(QPoint point) const;
    // The chip that has the keyboard focus while the strip has it, or -1.
    int currentChip() const { return current_; }
    // How many chips the last paint drew.
    int paintedLast() const { return paintedLast_; }
    // How many chips, from the first, have their boxes measured so far.
    int measuredCount() const { return measured_; }
    // A chip's tap, as a click on it makes.
    void tap(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPushButton* lookOf(bool selected) const { return selected ? selectedLook_ : idleLook_; }
    // Chips are measured once they are needed (a size, a box, a paint), so a strip made and
    // styled and placed measures its chips once.
    void remeasure();
    // Measures the chips up to `index`, or those that start before `x` from the start edge.
    void measureThrough(int index) const;
    void measureCovering(int x) const;
    void measureNext() const;
    void measureSlice();
    // The scroll area the strip is the widget of, if any: there the chips past its view wait for
    // later turns; elsewhere all are measured.
    QScrollArea* ownScrollArea() const;
    // Chips measured past the strip's width: it takes their width at once, before a box is shown.
    void settleGeometry();
    void setCurrent(int index);
    void showChip(int index);
    QStyleOptionButton optionFor(int index) const;

    int height_;
    std::function<void(int)> onTap_;
    QPushButton* selectedLook_;
    QPushButton* idleLook_;
    std::vector<Chip> chips_;
    mutable int measured_ = 0;
    mutable std::vector<int> starts_;  // each chip's left edge in reading order, from the start
    mutable std::vector<int> widths_;
    mutable int extent_ = 0;  // of the chips measured
    mutable QHash<QString, int> knownWidths_[2];  // idle and selected look, by label
    QTimer measureTimer_;
    int current_ = -1;
    int pressed_ = -1;
    bool spaceDown_ = false;
    int paintedLast_ = 0;
};
