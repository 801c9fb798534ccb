#pragma once

#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/view/widgets/detail/detail_section.h"

// "Client Information": the customer's name, phone (copyable) and address.
class DetailClientSection : public DetailSection {
public:
    DetailClientSection(CustomerEntity customer, bool modal = false, QWidget* parent = nullptr);
    void setCustomer(CustomerEntity customer);

protected:
    QWidget* build(bool wide, bool arabic) override;

private:
    CustomerEntity customer_;
    bool modal_;
};

// "Driver Information" and "Shipping Details": the driver's name and phone, and the locations
// the order goes from and to (their English names).
class DetailDriverSection : public DetailSection {
public:
    explicit DetailDriverSection(OrderPtr order, QWidget* parent = nullptr);
    void setOrder(OrderPtr order);

protected:
    QWidget* build(bool wide, bool arabic) override;

private:
    OrderPtr order_;
};
