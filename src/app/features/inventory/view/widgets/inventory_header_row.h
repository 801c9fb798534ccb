#pragma once

#include <QWidget>
#include <functional>

class AppActionButton;
class AppCircleAction;
class AppPageHeader;

// The inventory's actions: wide, the page header (the title) with "Add item" (outlined) and "Create order"
// (filled); narrow, two round actions, muted without their permission. Every action stays
// pressable; a missing permission shows the no-permission message.
class InventoryHeaderRow : public QWidget {
public:
    struct Options {
        bool isWide = true;
        bool canAddProduct = false;
        bool canCreateOrder = false;
        std::function<void()> onAdd{};
        std::function<void()> onCreateOrder{};
    };
    explicit InventoryHeaderRow(Options options, QWidget* parent = nullptr);

    void pressAdd();
    void pressCreateOrder();
    AppActionButton* addButton() const { return add_; }
    AppActionButton* createButton() const { return create_; }

    static QString noPermissionText(const QWidget* context);

private:
    void retranslate();
    void notifyNoPermission();

    Options options_;
    AppPageHeader* header_ = nullptr;
    AppActionButton* add_ = nullptr;
    AppActionButton* create_ = nullptr;
    AppCircleAction* addCircle_ = nullptr;
    AppCircleAction* createCircle_ = nullptr;
};
