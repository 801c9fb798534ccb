#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>

#include "features/point_of_sale/domain/entities/pos_item_entity.h"

class AppActionButton;
class KitText;
class QPlainTextEdit;
namespace pos {
class QuantityStepper;
}

// What the note modal hands over: the chosen quantity and the trimmed note ("" clears the note).
using PosNoteOnAdd = std::function<QCoro::Task<>(int quantity, QString note)>;

// The page of the product note modal: the product, a note, a quantity stepper and
// "Add to order". The compact layout (windows below 920) lets the quantity be typed.
class PosProductNotePage : public QWidget {
public:
    PosProductNotePage(int quantity, PosItemEntity item, QString note, PosNoteOnAdd onAdd, bool compact,
                       QWidget* parent = nullptr);

    int quantity() const { return quantity_; }
    bool isCompact() const { return compact_; }
    bool isSubmitting() const { return submitting_; }
    bool captionShown() const;
    QPlainTextEdit* noteField() const { return note_; }
    pos::QuantityStepper* stepper() const { return stepper_; }
    AppActionButton* addButton() const { return add_; }
    QCoro::Task<> handleAdd();

private:
    void refresh();

    PosItemEntity item_;
    PosNoteOnAdd onAdd_;
    int quantity_;
    bool submitting_ = false;
    bool compact_ = false;
    KitText* caption_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    pos::QuantityStepper* stepper_ = nullptr;
    AppActionButton* add_ = nullptr;
};

// Opens the product note modal (dismissible) over the context's window; completes when it closes.
struct PosProductNoteModal {
    static QCoro::Task<> show(QWidget* context, int quantity, PosItemEntity item, QString note, PosNoteOnAdd onAdd);
};
