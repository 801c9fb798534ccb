#pragma once

#include <QString>
#include <vector>

#include "features/point_of_sale/domain/entities/tender_entity.h"

class QDialog;
class QWidget;

// The tender's status as shown: a cash tender is always "Completed"; a card tender by its status.
QString localizedTenderStatus(const QWidget* context, TenderStatus status, bool isCard);

// Opens the tenders of an order with their total (whatever their status).
void showTenderDetailsModal(QWidget* context, std::vector<TenderEntity> tenders);
