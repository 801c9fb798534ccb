#pragma once

#include <QCoroTask>
#include <memory>

#include "core/helpers/result.h"
#include "core/services/printing/printable_document.h"
#include "features/point_of_sale/domain/entities/receipt_data.h"

class ReceiptPdfService;

// Makes the receipt document of a stored sale again, for the receipt printer.
class ReprintReceiptUseCase {
public:
    explicit ReprintReceiptUseCase(std::shared_ptr<ReceiptPdfService> pdf);

    QCoro::Task<Result<PrintableDocument>> operator()(ReceiptData data);

private:
    std::shared_ptr<ReceiptPdfService> pdf_;
};
