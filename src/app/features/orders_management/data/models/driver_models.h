/*
 * Plain value structs for a page of drivers as the server sends it, with mappers to and from JSON;
 * the optionals mark what the server may leave out.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/networking/bilingual_message.h"

// A driver who can take a sub-order.
struct DriverModel {
    int id = 0;
    QString name;
    std::optional<int> employeeId;
    std::optional<QString> phoneNumber;
    std::optional<BilingualMessage> firstName;
    std::optional<BilingualMessage> middleName;
    std::optional<BilingualMessage> lastName;
    bool operator==(const DriverModel&) const = default;
};

struct DriverPaginationModel {
    // The only paging information kept; without a value there is no next URL to follow.
    std::optional<QString> nextPageUrl;
    bool operator==(const DriverPaginationModel&) const = default;
};

struct DriversResponseModel {
    QString status;
    QList<DriverModel> data;
    DriverPaginationModel pagination;
    bool operator==(const DriversResponseModel&) const = default;

    // Entry point used as the request decoder; it delegates to
    // DriversResponseModelMapper::fromJson.
    static DriversResponseModel fromMap(const QJsonObject& json);
};

struct DriverModelMapper {
    static DriverModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const DriverModel& model);
};

struct DriversResponseModelMapper {
    static DriversResponseModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const DriversResponseModel& model);
};
