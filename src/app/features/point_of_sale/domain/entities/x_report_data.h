#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "core/helpers/money.h"

// One product line of the daily sales report.
struct XReportLineItem {
    QString code;  // SKU or standard code; empty when none
    QString name;
    qint64 qty = 0;
    Money amount;  // including VAT
    std::optional<QString> discountLabel;  // "Disc: 12.5%"
    bool operator==(const XReportLineItem&) const = default;
};

// The sales of one category ("Misc" for products without one).
struct XReportCategorySection {
    QString name;
    qint64 qty = 0;
    Money total;
    std::vector<XReportLineItem> items;
    bool operator==(const XReportCategorySection&) const = default;
};

struct XReportPaymentLine {
    QString label;
    Money total;
    bool operator==(const XReportPaymentLine&) const = default;
};

// The daily sales (X) report of the open session.
struct XReportData {
    QString sessionLabel;  // location / device / session id
    QString cashierName;
    QString employeeId;
    QDateTime openedAt;
    QDateTime generatedAt;
    std::optional<QByteArray> logo;
    std::vector<XReportCategorySection> categories;
    qint64 totalQty = 0;
    Money totalSales;
    double vatRate = 0;  // percent
    Money vatAmount;
    std::vector<XReportPaymentLine> payments;
    Money paymentsTotal;
    qint64 discountCount = 0;
    Money discountTotal;
    qint64 transactionCount = 0;
    Money grossSales;
    Money vatTotal;
    Money cashTotal;
    Money cardTotal;
    bool operator==(const XReportData&) const = default;
};
