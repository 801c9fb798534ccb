#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>

#include "features/point_of_sale/domain/entities/keypad_key.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"

class QLabel;
class QListView;
class QPushButton;
class KitText;
class PosKeypad;
class PriceSlot;

// The shown lines of a tab, for the pane's list view.
class OrderLinesModel : public QAbstractListModel {
public:
    enum Role { lineRole = Qt::UserRole + 1, selectedRole, lockedRole };
    using QAbstractListModel::QAbstractListModel;

    void setLines(std::vector<PosCartLineEntity> lines, int selected, std::vector<bool> locked);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const PosCartLineEntity& line(int row) const { return lines_[std::size_t(row)]; }
    bool isLocked(int row) const { return locked_[std::size_t(row)]; }
    int selected() const { return selected_; }

private:
    std::vector<PosCartLineEntity> lines_;
    std::vector<bool> locked_;
    int selected_ = -1;
};

// The cashier's view of the shown cart tab: its lines, totals, customer, the order keypad and
// "Continue". The pane owns no order data; every touch becomes an event of the cart holder.
// In the drawer it has no header and always shows the totals; beside the scanner (catalog view
// off) it narrows to the selected line.
class OrderPane : public QWidget {
public:
    OrderPane(PosOrdersBloc& bloc, bool inDrawer = false, QWidget* parent = nullptr);

    // What the keypad's key does, read against the holder's current state.
    void onKeyTap(const KeypadKey& key);
    // Starts the customer selection; the POS shell sets it.
    void setOnSelectCustomer(std::function<void()> onSelectCustomer) { onSelectCustomer_ = std::move(onSelectCustomer); }

    bool inDrawer() const { return inDrawer_; }
    QListView* lineView() const { return lines_; }
    OrderLinesModel* lineModel() const { return model_; }
    PosKeypad* keypad() const { return keypad_; }
    QPushButton* continueButton() const { return continue_; }
    bool lockBannerShown() const;
    bool totalsShown() const;
    bool discountRowShown() const;
    QString titleText() const;
    QString inputText() const;
    QString totalText() const;
    // The remove button of a shown line, in the view's viewport.
    QRect removeRect(int row) const;
    // The line scrolled into view last, as (item id, index).
    std::optional<std::pair<qint64, int>> lastFocus() const { return lastFocusKey_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void focusSelectedLine(std::optional<qint64> itemId, int index);
    bool scannerFocus(const PosOrdersState& state) const;

    PosOrdersBloc& bloc_;
    bool inDrawer_;
    std::function<void()> onSelectCustomer_;
    QWidget* header_ = nullptr;
    KitText* title_ = nullptr;
    QPushButton* customer_ = nullptr;
    QLabel* lockBanner_ = nullptr;
    QListView* lines_ = nullptr;
    OrderLinesModel* model_ = nullptr;
    QWidget* totals_ = nullptr;
    PriceSlot* subtotal_ = nullptr;
    QWidget* discountRow_ = nullptr;
    PriceSlot* discount_ = nullptr;
    PriceSlot* tax_ = nullptr;
    PriceSlot* total_ = nullptr;
    QWidget* inputRow_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QLabel* input_ = nullptr;
    PosKeypad* keypad_ = nullptr;
    QPushButton* continue_ = nullptr;
    std::optional<std::pair<qint64, int>> lastFocusKey_;
    std::map<qint64, int> shownRefusals_;  // per tab id, the refused changes already said
    bool arabic_ = false;
};
