#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "features/orders_delivery/view/state/orders_delivery_state.h"

class AppActionButton;
class AppPageFrame;
class AppPaginationScrollController;
class AppPullToRefresh;
class Clock;
class KitText;
class QHBoxLayout;
class QVBoxLayout;

namespace delivery {

class OrdersDeliveryBloc;
class WalletAmountTile;
class WalletBalanceLine;
class WalletHeader;
class WalletTransactionList;

// What the wallet page works with; the route builder hands it in.
struct WalletPageDeps {
    OrdersDeliveryBloc* bloc = nullptr;
    Clock* clock = nullptr;
    std::function<void()> pop;           // leaves the page
    std::function<void()> openTransfer;  // pushes the transfer page
};

// The collection tracker's texts from the cash figures: "<collected>" "of <total>", "<n>%" and
// "Remaining Amount: <rest>" (two decimals; the percent is the whole part, 0 without a total).
struct WalletTrackerText {
    QString collected;
    QString ofTotal;
    QString percent;
    QString remaining;
    int percentValue = 0;
    static WalletTrackerText of(const WalletBalance& balance, bool arabic);
};

// The wallet page's content: balance, card and cash amounts, the collection tracker (wide) and
// the paged history of the delivery state holder, which it asks for the first page and the
// totals when opened, on pull and on "Re-try", and for further pages as the history scrolls to
// its end (or, when it cannot scroll, once per page shown while more exist). From 920 wide two
// columns under the wide bar; below, the collapsing header over the history.
class WalletView : public QWidget {
public:
    explicit WalletView(WalletPageDeps deps, QWidget* parent = nullptr);
    ~WalletView() override;

    bool isWideLayout() const { return wide_; }
    WalletTransactionList* list() const { return list_; }
    AppPaginationScrollController* pagination() const { return pagination_; }
    // The history's placeholder, empty or error state when one shows.
    QWidget* skeleton() const { return skeleton_; }
    QWidget* feedback() const { return feedback_; }
    WalletHeader* header() const { return header_; }
    QWidget* body() const { return body_; }
    AppActionButton* transferButton() const { return transfer_; }
    KitText* balanceText() const;
    WalletAmountTile* cardTile() const { return card_; }
    WalletAmountTile* cashTile() const { return cash_; }
    KitText* trackerPercent() const { return percent_; }
    KitText* trackerRemaining() const { return remaining_; }
    KitText* trackerTotal() const { return total_; }
    // The history's first page and the totals again (pull to refresh, "Re-try").
    void reload();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build(bool wide);
    QWidget* buildWideColumn();
    QWidget* buildHistoryPane();
    void retranslate();
    void onState();
    void render(bool force);
    void renderHistory();
    void renderCards();
    void askIfUnscrollable();

    WalletPageDeps deps_;
    QPointer<OrdersDeliveryBloc> bloc_;
    bool wide_ = false;
    bool built_ = false;
    WalletSection shownWallet_;
    WalletBalance shownBalance_;
    bool rendered_ = false;
    int askedAtCount_ = 0;
    bool askQueued_ = false;

    AppPageFrame* frame_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* paneColumn_ = nullptr;
    WalletTransactionList* list_ = nullptr;
    AppPaginationScrollController* pagination_ = nullptr;
    QWidget* skeleton_ = nullptr;
    QWidget* feedback_ = nullptr;
    WalletHeader* header_ = nullptr;
    AppActionButton* transfer_ = nullptr;
    KitText* balanceCaption_ = nullptr;
    WalletBalanceLine* balance_ = nullptr;
    WalletAmountTile* card_ = nullptr;
    WalletAmountTile* cash_ = nullptr;
    KitText* collected_ = nullptr;
    KitText* total_ = nullptr;
    QHBoxLayout* barSlot_ = nullptr;
    QWidget* bar_ = nullptr;
    KitText* percent_ = nullptr;
    KitText* remaining_ = nullptr;
};

// The routed wallet page (no extra).
class WalletPage : public QWidget {
public:
    explicit WalletPage(WalletPageDeps deps, QWidget* parent = nullptr);
    WalletView* content() const { return content_; }

private:
    WalletView* content_;
};

}  // namespace delivery
