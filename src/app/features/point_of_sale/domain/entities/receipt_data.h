#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "core/helpers/money.h"

// One sold line as printed: prices include VAT.
struct ReceiptLineItem {
    QString name;
    qint64 quantity = 0;
    Money unitPrice;
    Money lineTotal;
};

// One payment as printed.
struct ReceiptTender {
    QString method;  // as stored: "Cash" or "Card" from the POS
    Money amount;
    std::optional<QString> cardScheme;
    std::optional<QString> approvalCode;
};

// The simplified tax invoice of one sale. Holders compare it by identity.
struct ReceiptData {
    QString sellerNameAr;
    QString sellerNameEn;
    std::optional<QString> vatNumber;
    std::optional<QString> crNumber;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> branch;
    QString invoiceNumber;
    QDateTime dateTime;  // local time
    std::vector<ReceiptLineItem> items;
    Money subtotal;
    Money discount;
    Money taxableAmount;
    Money vatAmount;
    Money total;
    std::vector<ReceiptTender> tenders;
    Money change;  // never negative
    QString qrData;
    std::optional<QString> cashierName;
};
