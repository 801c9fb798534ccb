/*
 * Declares a stock screen that owns its search text and layout state but takes its data from a
 * shared bloc. The widgets inside the body are short-lived: a change of width class or of
 * listening replaces them, so pointers from the getters should be fetched again instead of stored.
 * The scan and add methods are public and may be called directly as well as from the buttons.
 */
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/pages/inventory_page_services.h"
#include "features/inventory/view/state/inventory_state.h"

class AppFeedbackState;
class AppPageFrame;
class AppSearchBar;
class AppToolbarIconButton;
class InventoryHeaderRow;
class InventorySinglePaneBody;
class InventoryTwoPaneBody;
class InvetoryView;
class TextController;

// The location's stock: a table card from 920 wide, stock cards below; the search with inline
// keyboard scanning, the filters, and the header's "Add item" and "Create order".
class InventoryScreen : public QWidget {
public:
    InventoryScreen(InventoryPageServices services, std::optional<QString> initialQuery, QWidget* parent = nullptr);
    ~InventoryScreen() override;

    // False also before the first show, when no layout has been chosen.
    bool isWide() const { return wide_.value_or(false); }
    bool isListening() const { return bool(stopListening_); }
    TextController* searchText() const { return search_; }
    AppSearchBar* searchBar() const { return searchBar_; }
    AppToolbarIconButton* scanButton() const { return scanButton_; }
    InventoryHeaderRow* header() const { return header_; }
    InventoryTwoPaneBody* wideBody() const { return twoPane_; }
    InventorySinglePaneBody* narrowBody() const { return singlePane_; }
    InvetoryView* list() const { return list_; }
    // Null in the wide layout.
    QWidget* narrowContent() const;

    void scanBarcode();
    void applyScannedBarcode(std::optional<QString> code);
    void startInlineListening();
    void stopInlineListening();
    void onAdd();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutChanged();
    void buildBody();
    void buildSearchBar();
    void buildHeader();
    QWidget* scanBanner();
    void renderNarrow();
    bool permission(bool addProduct) const;

    InventoryPageServices services_;
    QPointer<InventoryBloc> bloc_;
    Clock& clock_;
    TextController* search_;
    bool searchIsEmpty_ = true;
    // Empty until the first layout, which keeps "not built" apart from "narrow".
    std::optional<bool> wide_;
    // Set exactly while inline listening is on; calling it ends the listening.
    std::function<void()> stopListening_;
    AppPageFrame* frame_;
    QWidget* body_;
    // From here to list_ these do not own their widgets. At most one of twoPane_ and singlePane_
    // is set, and list_ is set only while the narrow pane shows items.
    AppSearchBar* searchBar_ = nullptr;
    AppToolbarIconButton* scanButton_ = nullptr;
    InventoryHeaderRow* header_ = nullptr;
    InventoryTwoPaneBody* twoPane_ = nullptr;
    InventorySinglePaneBody* singlePane_ = nullptr;
    InvetoryView* list_ = nullptr;
    // The stock and language last drawn in the narrow pane, compared by renderNarrow() to skip
    // needless redraws.
    InventoryScopeState shownStock_;
    QString shownLanguage_;
    bool shownOnce_ = false;
};
