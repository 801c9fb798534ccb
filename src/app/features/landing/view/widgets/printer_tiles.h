#pragma once

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <optional>
#include <vector>

#include "core/services/printing/discovered_printer.h"

// The printer tiles' rows: name, kind label and whether it is the selected one.
class PrinterListModel : public QAbstractListModel {
public:
    enum Role { kindRole = Qt::UserRole + 1, selectedRole, labelRole };
    using QAbstractListModel::QAbstractListModel;

    void setPrinters(const std::vector<DiscoveredPrinter>& printers, const std::optional<QString>& selectedUrl,
                     bool arabic);
    const DiscoveredPrinter& printerAt(int row) const { return printers_.at(std::size_t(row)); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(printers_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

    // "Built-in", "System", "Network", else "USB".
    static QString connectionLabel(const QString& kind, bool arabic);
    // A printer for "builtin" and "system", Wi-Fi for "network", USB otherwise.
    static QString connectionIcon(const QString& kind);

private:
    std::vector<DiscoveredPrinter> printers_;
    std::optional<QString> selected_;
    bool arabic_ = false;
};

// Paints one printer tile: kind icon, name, connection label, check mark or empty circle.
class PrinterTileDelegate : public QStyledItemDelegate {
public:
    static constexpr int kTileHeight = 60;
    static constexpr int kGap = 8;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The auto-print switch.
class PrinterSwitch : public QAbstractButton {
public:
    explicit PrinterSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {44, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
