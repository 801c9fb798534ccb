#pragma once

#include <QObject>
#include <optional>

#include "core/helpers/result.h"
#include "features/orders_management/domain/entities/order_entity.h"

// One order detail request that every asker of the same order awaits: `finished` is emitted
// once, with the result set.
class DetailRequest final : public QObject {
    Q_OBJECT
public:
    std::optional<Result<OrderDetailEntity>> result;

Q_SIGNALS:
    void finished();
};
