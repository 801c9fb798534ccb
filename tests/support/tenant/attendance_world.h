#pragma once

#include <QDate>
#include <QDateTime>
#include <mutex>
#include <optional>
#include <vector>

#include "support/tenant/tenant_module.h"

// The development tenant's attendance: the location's attendance records (history and who is in
// today), each person's month with its schedule, statuses and holiday, the end of an open
// attendance, the tenant's employee list, and the reading of an attendance QR token.
class AttendanceWorld : public TenantModule {
public:
    // Someone who works at the location.
    struct Person {
        qint64 userId = 0;
        QString employeeId;
        QString name;
        QString role;
        QString email;
        QString contact;
    };
    // One day of one person: a check-in (maybe with its check-out), an absence, a day off or a holiday.
    struct Shift {
        qint64 id = 0;
        qint64 userId = 0;
        QDate day;
        QString dayStatus;  // complete, incomplete, absent, missing-checkout, holiday, time-off
        QString status;     // on-time, late, absent, time-off, holiday
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        int lateByMin = 0;
        QString scannedFrom;
    };
    // What an attendance QR token holds.
    struct QrReading {
        qint64 locationId = 0;
        QDateTime issuedAt;  // UTC
        QString date;        // as written in the token
    };

    explicit AttendanceWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    std::optional<Response> control(const QString& what, const QJsonObject& body) override;
    QJsonObject records() const override;
    QString name() const override { return QStringLiteral("attendance"); }

    // The token decrypted with the deployment's QR key: its location and time; none when it does not
    // decrypt or holds no such object.
    std::optional<QrReading> decodeAttendanceQr(const QString& token);
    std::vector<Person> people() const;
    std::vector<Shift> shiftsOf(qint64 userId) const;
    // Today's open check-ins (the location's active attendees).
    std::vector<Shift> activeToday() const;

    static constexpr int kQrValiditySeconds = 60;

private:
    Response locationList(const Request& request, const QJsonObject& body, const TenantCaller& caller) const;
    Response employeeMonth(const QJsonObject& body, const TenantCaller& caller) const;
    Response endAttendance(const TenantCaller& caller);
    Response employees(const Request& request, const QJsonObject& body, const TenantCaller& caller) const;
    QJsonObject recordJson(const Shift& shift) const;
    QJsonObject dayJson(const QDate& day, const std::vector<const Shift*>& shifts) const;
    const Person* personOf(qint64 userId) const;
    void seed();

    mutable std::mutex mutex_;
    std::vector<Person> people_;
    std::vector<Shift> shifts_;  // by day, then person
    qint64 nextShiftId_ = 1;
    int qrDecoded_ = 0;
    int ended_ = 0;
};
