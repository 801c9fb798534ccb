/*
 * Generates the receipt document and turns whatever is thrown into a failed Result, so callers
 * need no try block.
 */
#include "features/point_of_sale/application/reprint_receipt_use_case.h"

#include "core/networking/failure_from_exception.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"

ReprintReceiptUseCase::ReprintReceiptUseCase(std::shared_ptr<ReceiptPdfService> pdf) : pdf_(std::move(pdf)) {}

QCoro::Task<Result<PrintableDocument>> ReprintReceiptUseCase::operator()(ReceiptData data) {
    // The local copy keeps the service alive if this object goes during the await.
    const std::shared_ptr<ReceiptPdfService> pdf = pdf_;
    try {
        co_return co_await pdf->generate(std::move(data));
    } catch (...) {
        co_return std::unexpected(failureFromError(std::current_exception()));
    }
}
