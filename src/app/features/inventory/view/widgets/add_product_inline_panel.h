#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/domain/entities/inventory_item_entity.h"
#include "features/inventory/view/state/inventory_state.h"

class AppActionButton;
class KitText;
class QLabel;
class QuantityStepper;

// The quantity of one catalog item to add and the button that sends it. The panel answers only
// to the outcome of its own add, for its own item; quantity errors show under the stepper and
// send nothing.
class AddProductInlinePanel : public QWidget {
public:
    static constexpr int kMaxQuantity = 1073741824;

    AddProductInlinePanel(InventoryBloc& bloc, InventoryItemEntity item, int initialQuantity,
                          std::function<void(qint64 quantity)> onCompleted, QWidget* parent = nullptr);

    int quantity() const { return qty_; }
    void setQuantity(int quantity);
    bool isSubmitting() const { return submitting_; }
    std::optional<QString> errorText() const { return error_; }
    QString buttonText() const;
    QuantityStepper* stepper() const { return stepper_; }
    AppActionButton* addButton() const { return button_; }
    void submit();
    // Told each time the panel sends its add.
    void setOnSent(std::function<void()> onSent) { onSent_ = std::move(onSent); }

private:
    void retranslate();
    void onState();
    void showError(std::optional<QString> text);

    QPointer<InventoryBloc> bloc_;
    InventoryItemEntity item_;
    std::function<void(qint64)> onCompleted_;
    std::function<void()> onSent_;
    InventoryAddProductState lastAction_;
    int qty_;
    bool submitting_ = false;
    bool awaitingResult_ = false;
    std::optional<QString> error_;
    enum class ErrorKind { none, zero, exceeds, server } errorKind_ = ErrorKind::none;
    std::optional<Failure> failure_;
    KitText* label_;
    QuantityStepper* stepper_;
    QWidget* errorRow_;
    QLabel* errorIcon_;
    KitText* errorLabel_;
    AppActionButton* button_;
};
