/*
 * Makes the report in three awaited steps, from the builder to the PDF service to the print
 * platform, with a shared flag that admits one run at a time. The flag is set before the first
 * await and cleared after the steps finish or throw a standard exception.
 */
#include "features/point_of_sale/application/daily_sales_report.h"

#include <exception>

#include "core/services/printing/print_platform.h"
#include "features/point_of_sale/data/services/x_report_data_builder.h"
#include "features/point_of_sale/data/services/x_report_pdf_service.h"

DailySalesReport::DailySalesReport(std::shared_ptr<XReportDataBuilder> builder, std::shared_ptr<XReportPdfService> pdf,
                                   std::shared_ptr<OrdersDao> orders, std::shared_ptr<SessionDao> sessions,
                                   std::shared_ptr<PrintPlatform> platform)
    : builder_(std::move(builder)), pdf_(std::move(pdf)), orders_(std::move(orders)), sessions_(std::move(sessions)),
      platform_(std::move(platform)) {}

QCoro::Task<std::optional<QString>> DailySalesReport::generate(QWidget* parent, QString languageCode,
                                                               CloseSessionData data) {
    if (*generating_) co_return std::nullopt;
    *generating_ = true;
    // A share of the flag, so that the write after the awaits does not go through this object.
    const std::shared_ptr<bool> generating = generating_;
    // The widget may be deleted while the report is being built; the print call then gets null as
    // its owner.
    QPointer<QWidget> owner(parent);
    std::optional<QString> failure;
    try {
        XReportData report = co_await builder_->build(languageCode, orders_, sessions_, data);
        PrintableDocument document = co_await pdf_->generate(std::move(report));
        co_await platform_->printPagesWithDialog(owner.data(), document.paint, jobName(data.sessionId));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    *generating = false;
    co_return failure;
}
