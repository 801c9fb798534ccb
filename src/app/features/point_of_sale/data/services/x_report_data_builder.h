#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

#include "features/point_of_sale/domain/entities/close_session_data.h"
#include "features/point_of_sale/domain/entities/x_report_data.h"

class Clock;
class OrdersDao;
class SessionDao;
class SessionSnapshotSource;
class TenantLogoCacheManager;

// Fills the daily sales report of the open session from the local database, the session
// snapshot and the close-session figures. Amounts are summed as the report prints them: each
// rounded to cents first, so a printed total equals the sum of its printed rows.
class XReportDataBuilder {
public:
    static constexpr std::chrono::milliseconds kLogoTimeout{3000};

    XReportDataBuilder(std::shared_ptr<const SessionSnapshotSource> snapshots,
                       std::shared_ptr<TenantLogoCacheManager> logos, Clock& clock);

    // A failing database query fails the build; a missing or slow logo leaves it out.
    QCoro::Task<XReportData> build(QString languageCode, std::shared_ptr<OrdersDao> orders,
                                   std::shared_ptr<SessionDao> sessions, CloseSessionData summary);

    // The entry of a JSON name map for the language, else "en", else the text itself.
    static QString displayName(const QString& name, const QString& languageCode);
    // "Disc: 12.5%" for a line's discount, none without one.
    static std::optional<QString> discountLabel(std::optional<double> subtotal, std::optional<double> discountAmount);

private:
    QCoro::Task<std::optional<QByteArray>> fetchLogo(QString url);

    std::shared_ptr<const SessionSnapshotSource> snapshots_;
    std::shared_ptr<TenantLogoCacheManager> logos_;
    Clock& clock_;
};
