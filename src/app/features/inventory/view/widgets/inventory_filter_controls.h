#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/state/inventory_filter.h"
#include "features/inventory/view/state/inventory_state.h"
#include "ui_kit/widgets/buttons/app_filter_button.h"
#include "ui_kit/widgets/pickers/anchored_popup.h"

class AnchoredPopup;
class AppLabeledDropdown;
class AppTextLink;
class Clock;
class FlowLayout;
class KitText;
class QScrollArea;
class QVBoxLayout;

// The kit's filter button (its icon form) on the inventory's applied filter: it counts the
// applied criteria and opens the filter sheet.
class InventoryFilterButton : public AppFilterButton {
public:
    InventoryFilterButton(InventoryBloc& bloc, Clock& clock, QWidget* parent = nullptr);
    // The side sheet (from 920 wide, a third of the window) or the bottom sheet with the panel.
    void openSheet();

private:
    QPointer<InventoryBloc> bloc_;
    Clock& clock_;
};

// One choice of the multi-choice field: a key the owner knows it by and its label.
struct InventoryFilterChoice {
    QString key;
    QString label;
    bool operator==(const InventoryFilterChoice&) const = default;
};

// A caption over a box holding the chosen choices as removable chips (or the placeholder) and
// a chevron; a tap opens a menu of the choices left, in the window, under the box and as wide.
class InventoryMultiSelectDropdown : public QWidget {
public:
    InventoryMultiSelectDropdown(QString label, QList<InventoryFilterChoice> options, QList<InventoryFilterChoice> selected,
                                 std::function<void(const QString& key)> onToggle, QString placeholder,
                                 QWidget* parent = nullptr);
    QList<InventoryFilterChoice> remaining() const;
    QWidget* box() const { return box_; }
    AnchoredPopup* menu() const { return menu_; }
    // The tap on the box.
    void openMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<InventoryFilterChoice> options_;
    QList<InventoryFilterChoice> selected_;
    std::function<void(const QString&)> onToggle_;
    QWidget* box_;
    QPointer<AnchoredPopup> menu_;
};

// The draft's count of criteria with a link that clears the draft.
class InventoryFilterDraftSummary : public QWidget {
public:
    InventoryFilterDraftSummary(int count, std::function<void()> onClearAll, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The filter sheet's content: edits a copy of the applied filter; "Apply filters" sends it,
// "Reset" clears the applied one, each closing the sheet 100 ms later.
class InventoryFilterPanel : public QWidget {
public:
    InventoryFilterPanel(InventoryBloc& bloc, Clock& clock, QWidget* parent = nullptr);
    const InventoryFilter& draft() const { return draft_; }
    void setDraft(InventoryFilter draft);
    void toggleType(const ItemTypeEntity& type);
    void toggleCategory(const InventoryCategoryEntity& category);
    void apply();
    void reset();
    // The status choices: "All", then the server's statuses (or "Active" and "Inactive").
    QList<InventoryActiveFilter> statusChoices() const;

private:
    void rebuildBody();
    void closeLater();

    QPointer<InventoryBloc> bloc_;
    Clock& clock_;
    InventoryFilter draft_;
    InventoryFilterListsState lists_;
    QString frameLanguage_;
    QPointer<QWidget> frame_;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
};

// The applied criteria as removable chips under a heading, with "Clear all" when there are
// more than one; nothing while the filter is empty.
class InventoryActiveFiltersBar : public QWidget {
public:
    explicit InventoryActiveFiltersBar(InventoryBloc& bloc, QWidget* parent = nullptr);
    QStringList chipLabels() const;
    // Removes one part of the applied filter (an empty result clears it).
    void clearSlot(InventoryFilterSlot slot);
    void removeChip(int index);
    bool hasClearAll() const;
    void clearAll();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    QPointer<InventoryBloc> bloc_;
    InventoryFilter shown_;
    bool shownWide_ = false;
    bool built_ = false;
    std::vector<std::function<void()>> removers_;
    QStringList labels_;
    QWidget* content_ = nullptr;
    AppTextLink* clearAll_ = nullptr;
};

namespace inventory_filter_labels {
QString typeName(const ItemTypeEntity& type, const QWidget* context);
QString categoryName(const InventoryCategoryEntity& category, const QWidget* context);
QString statusName(InventoryActiveFilter status, const QWidget* context);
}  // namespace inventory_filter_labels
