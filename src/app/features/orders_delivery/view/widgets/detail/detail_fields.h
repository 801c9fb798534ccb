#pragma once

#include <QWidget>
#include <QList>

#include "features/orders_delivery/domain/entities/delivery_order.h"

class KitText;

namespace delivery {

// A muted label above a value view.
class DeliveryDetailField : public QWidget {
public:
    DeliveryDetailField(const QString& label, QWidget* value, QWidget* parent = nullptr);
    // The value as text in the normal text colour.
    static DeliveryDetailField* text(const QString& label, const QString& value, QWidget* parent = nullptr);
    // The amount on one line (ellipsis, allowed to shrink) and the riyal glyph, always visible.
    static DeliveryDetailField* amount(const QString& label, const QString& amount, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    // The text of a text or amount field.
    void setValue(const QString& value);

private:
    KitText* label_;
    KitText* value_ = nullptr;
    bool amountValue_ = false;  // kept left to right
};

// A row split 3 : 5: the label, then the value (wrapping) and an optional trailing view.
class DetailInfoRow : public QWidget {
public:
    DetailInfoRow(const QString& label, const QString& value, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    QString label() const;
    QString value() const;

private:
    KitText* label_;
    KitText* value_;
};

// An outlined box: a header row (icon in primary, title), then its children in order.
class DetailSection : public QWidget {
public:
    DetailSection(QString icon, const QString& title, QList<QWidget*> children, QWidget* parent = nullptr);
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    KitText* title_;
};

// The items, one tile each (bag icon, name, "SKU: …", and "QTY" above the quantity); no taps.
class ItemsList : public QWidget {
public:
    explicit ItemsList(ItemList items, QWidget* parent = nullptr);
    int count() const { return int(items_.size()); }

private:
    void retranslate();
    ItemList items_;
    QList<KitText*> skus_;
    QList<KitText*> qtyCaptions_;
};

// One row of the desktop items table: name (4), copyable SKU (2), quantity end-aligned (2);
// striped rows have a faint tint.
class ItemRow : public QWidget {
public:
    ItemRow(std::shared_ptr<const Item> item, bool striped, QWidget* parent = nullptr);
    bool isStriped() const { return striped_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool striped_;
};

// Pick-up over drop-off on a two-stop timeline: name (2 lines), address when not empty, caption.
class DeliveryPoints : public QWidget {
public:
    DeliveryPoints(QString pickupName, QString dropoffName, QString pickupAddress, QString dropoffAddress,
                   QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    KitText* pickupCaption_;
    KitText* dropoffCaption_;
    QWidget* pickupStop_;
    QWidget* dropoffStop_;
};

}  // namespace delivery
