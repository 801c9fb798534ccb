#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <vector>

#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

// The customers of a list, one row each.
class CustomersListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setCustomers(std::vector<PosCustomerEntity> customers);
    const std::vector<PosCustomerEntity>& customers() const { return customers_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<PosCustomerEntity> customers_;
};

// One customer as a rounded card: the name in bold at the start and the display phone in the
// primary colour at the end; under them the e-mail (or "--"), at the end, left to right.
class CustomerCard : public QStyledItemDelegate {
public:
    static constexpr int kHeight = 72;
    static constexpr int kGap = 8;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The customer's shown texts: name, phone, e-mail.
    static QStringList texts(const PosCustomerEntity& customer);
};
