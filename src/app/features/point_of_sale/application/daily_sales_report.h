#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/point_of_sale/domain/entities/close_session_data.h"

class OrdersDao;
class PrintPlatform;
class SessionDao;
class XReportDataBuilder;
class XReportPdfService;

// The "Daily Sales" action: builds the session's X report and hands it to the system print
// dialog (opened, never run modally). One report at a time.
class DailySalesReport {
public:
    DailySalesReport(std::shared_ptr<XReportDataBuilder> builder, std::shared_ptr<XReportPdfService> pdf,
                     std::shared_ptr<OrdersDao> orders, std::shared_ptr<SessionDao> sessions,
                     std::shared_ptr<PrintPlatform> platform);

    bool generating() const { return *generating_; }
    // Nothing when the report went to the dialog or a report was already being made; else the
    // error's text.
    QCoro::Task<std::optional<QString>> generate(QWidget* parent, QString languageCode, CloseSessionData data);

    static QString jobName(qint64 sessionId) { return QStringLiteral("X_Report_POS_") + QString::number(sessionId); }

private:
    std::shared_ptr<XReportDataBuilder> builder_;
    std::shared_ptr<XReportPdfService> pdf_;
    std::shared_ptr<OrdersDao> orders_;
    std::shared_ptr<SessionDao> sessions_;
    std::shared_ptr<PrintPlatform> platform_;
    std::shared_ptr<bool> generating_ = std::make_shared<bool>(false);
};
