/*
 * Shows an amount with two decimals through one SarPrice child, which is replaced, not updated.
 * The constructor sets a default Money, so a price is present from the start.
 */
#pragma once

#include <QHBoxLayout>
#include <QWidget>

#include "core/helpers/money.h"
#include "ui_kit/widgets/display/sar_price.h"

// A SarPrice that follows an amount: the price view is made again only when its text changes.
class PriceSlot : public QWidget {
public:
    explicit PriceSlot(SarPrice::Style style, QString prefix = {}, QWidget* parent = nullptr)
        : QWidget(parent), style_(style), prefix_(std::move(prefix)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        setAmount(Money());
    }
    void setAmount(Money amount) {
        const QString text = amount.text(2);
        if (price_ && text == text_) return;
        text_ = text;
        // Deleting the child also removes it from the layout, so prices never pile up; on the
        // first call the pointer is null and delete does nothing.
        delete price_;
        price_ = new SarPrice(text, style_, prefix_, this);
        layout()->addWidget(price_);
    }
    QString amountText() const { return text_; }

private:
    SarPrice::Style style_;
    QString prefix_;
    QString text_;
    SarPrice* price_ = nullptr;
};
