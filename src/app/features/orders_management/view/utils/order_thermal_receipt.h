#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <optional>

#include "core/app_session/domain/tenant_entity.h"
#include "core/services/printing/thermal_receipt_data.h"
#include "features/orders_management/domain/entities/order_entity.h"

class QWidget;

// The ticket of an order for the receipt printer, in the language given: the tenant's company
// name, the reference and date, the parent (sub-orders), customer and destination rows, the
// item lines and the pickup QR.
ThermalReceiptData orderReceiptData(bool arabic, const OrderEntity& order, const std::optional<TenantEntity>& tenant,
                                    const QDateTime& now);

// Prints the order's ticket through ThermalPrintService. A failed print shows "Print failed"
// while the context still lives; a cancelled printer choice ends silently. The date line reads
// "now" from the context's clock (widgetClock).
QCoro::Task<> printOrderThermalReceipt(QWidget* context, OrderPtr order);
