#pragma once

#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/view/widgets/detail/detail_section.h"
#include "features/orders_management/view/widgets/shared/document_viewer.h"

class QrCodeView;

// "Pickup QR Code": the order's QR payload as sent, its reference, the scan hint and, with a
// document link, the link that opens the invoice or waybill. Nothing without a payload.
class OrderPickupQrSection : public DetailSection {
public:
    OrderPickupQrSection(OrderPtr order, DocumentViewerDeps viewer, QWidget* parent = nullptr);
    void setOrder(OrderPtr order);
    QrCodeView* code() const;
    // Opens the order's document in the viewer.
    DocumentView* openDocument();

protected:
    QWidget* build(bool wide, bool arabic) override;

private:
    OrderPtr order_;
    DocumentViewerDeps viewer_;
};

// "Waybill": a sub-order's waybill as a QR (the payload, else the link itself) whose square and
// link open it. Nothing without a waybill link.
class SubOrderWaybillSection : public DetailSection {
public:
    SubOrderWaybillSection(OrderPtr subOrder, DocumentViewerDeps viewer, QWidget* parent = nullptr);
    void setOrder(OrderPtr subOrder);
    QrCodeView* code() const;
    DocumentView* openDocument();

protected:
    QWidget* build(bool wide, bool arabic) override;

private:
    OrderPtr order_;
    DocumentViewerDeps viewer_;
};
