#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// One receipt line of the order: how many, and what.
struct ThermalReceiptItem {
    int quantity = 0;
    QString name;
    bool operator==(const ThermalReceiptItem&) const = default;
};

// A labelled line of the receipt (customer, destination ...).
struct ThermalReceiptInfoRow {
    QString label;
    QString value;
    bool operator==(const ThermalReceiptInfoRow&) const = default;
};

// The content of one order receipt, built by the order screens.
struct ThermalReceiptData {
    std::optional<QString> title = std::nullopt;  // the store's name, first line
    QString reference = {};                       // printed large
    QString dateLine = {};
    std::vector<ThermalReceiptInfoRow> infoRows = {};
    QString itemsHeading = {};
    std::vector<ThermalReceiptItem> items = {};
    std::optional<QString> qrData = std::nullopt;
    std::optional<QString> qrCaption = std::nullopt;
    bool isRtl = false;

    bool operator==(const ThermalReceiptData&) const = default;
};
