#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "features/point_of_sale/domain/entities/pos_orders_state.h"

class QHBoxLayout;
class QVBoxLayout;
class KitText;

namespace pos_tabs {

// "Order #42" / "طلب #42".
QString label(const QWidget* context, qint64 orderId);
// One tab may go when its cart has a line; of several, any may.
bool deletableRule(const PosOrdersState& state);
// A delete control: the rule holds, the tab is not collecting and holds no receipt nor an approved card.
bool offersDelete(const SectionState& tab, bool deletable);

}  // namespace pos_tabs

// What the compact tabs menu closed with.
struct OrderTabMenuAction {
    int index = 0;
    bool isDelete = false;
    static OrderTabMenuAction select(int index) { return {index, false}; }
    static OrderTabMenuAction deletion(int index) { return {index, true}; }
    bool operator==(const OrderTabMenuAction&) const = default;
};

// One entry of the compact tabs menu.
struct OrderTabPopupItem {
    QString label;
    bool isSelected = false;
    OrderTabMenuAction onSelect;
    std::optional<OrderTabMenuAction> onDelete;
};

// One chip of the wide strip: filled with the primary colour when active, else outlined; a close
// icon after the label when the tab may be deleted.
class OrderTabChip : public QWidget {
public:
    static constexpr int kMinWidth = 140;
    static constexpr int kMaxWidth = 180;
    explicit OrderTabChip(QWidget* parent = nullptr);
    void set(const QString& label, bool active, bool closable);
    QString label() const { return label_; }
    bool isActive() const { return active_; }
    bool hasClose() const { return closable_; }
    QRect closeRect() const;
    std::function<void()> onTap;
    std::function<void()> onClose;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString label_;
    bool active_ = false;
    bool closable_ = false;
    bool hovered_ = false;
};

// The tab chips in list order, in one row that scrolls sideways; updated in place from each cart state.
class PosOrderTabStrip : public QScrollArea {
public:
    PosOrderTabStrip(std::function<void(int)> onSelect, std::function<void(qint64)> onDelete, QWidget* parent = nullptr);
    void setState(const PosOrdersState& state);
    const std::vector<OrderTabChip*>& chips() const { return chips_; }
    QSize sizeHint() const override;

private:
    std::function<void(int)> onSelect_;
    std::function<void(qint64)> onDelete_;
    QWidget* row_;
    QHBoxLayout* layout_;
    std::vector<OrderTabChip*> chips_;
    int shownActive_ = -1;  // the chip last scrolled into view
};

// The compact selector: the active tab's label and a down arrow in a box half the window wide.
class PosOrderTabSelector : public QWidget {
public:
    PosOrderTabSelector(std::function<void()> onTap, QWidget* parent = nullptr);
    void setState(const PosOrdersState& state);
    QString label() const { return label_; }
    bool isEmptyBox() const { return label_.isEmpty(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
    QString label_;
};

// The compact tabs menu: opened under the selector, exactly as wide, at most 30 % of the window
// high; a tap outside closes it with nothing, an entry 16 ms after its tap with its action.
class PosOrderTabsMenu : public QWidget {
public:
    using Done = std::function<void(std::optional<OrderTabMenuAction>)>;
    static PosOrderTabsMenu* open(QWidget* anchor, std::vector<OrderTabPopupItem> items, Done done);
    ~PosOrderTabsMenu() override;

    QRect panelGeometry() const;
    int entryCount() const { return int(entries_.size()); }
    QWidget* entry(int index) const { return entries_.at(std::size_t(index)); }
    QWidget* deleteButton(int index) const;
    const std::vector<OrderTabPopupItem>& items() const { return items_; }
    void closeWithAction(std::optional<OrderTabMenuAction> action);
    bool isClosing() const { return closing_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PosOrderTabsMenu(QWidget* window, QWidget* opener, QRect anchor, std::vector<OrderTabPopupItem> items, Done done);
    void finish(std::optional<OrderTabMenuAction> action);

    QRect anchor_;
    std::vector<OrderTabPopupItem> items_;
    Done done_;
    QScrollArea* panel_ = nullptr;
    std::vector<QWidget*> entries_;
    std::vector<QWidget*> deleteButtons_;
    bool closing_ = false;
    bool finished_ = false;
};
