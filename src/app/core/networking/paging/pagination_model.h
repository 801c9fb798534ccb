#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The server's page block.
struct PaginationModel {
    int total = 0;
    int perPage = 0;
    int currentPage = 0;
    std::optional<QString> nextPageUrl;
    std::optional<QString> prevPageUrl;
    std::optional<int> from;
    std::optional<int> to;

    bool hasMore() const { return nextPageUrl.has_value(); }
    // Keys "total", "per_page", "current_page" (required), "next_page_url", "prev_page_url", "from", "to".
    static PaginationModel fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const PaginationModel&) const = default;
};

// The domain copy of the page block.
struct PaginationEntity {
    int total = 0;
    int perPage = 0;
    int currentPage = 0;
    std::optional<QString> nextPageUrl;
    std::optional<QString> prevPageUrl;
    std::optional<int> from;
    std::optional<int> to;

    bool hasMore() const { return nextPageUrl.has_value(); }
    bool operator==(const PaginationEntity&) const = default;
};

PaginationEntity toEntity(const PaginationModel& model);
