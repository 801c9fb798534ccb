#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "core/helpers/result.h"

// One page of remote options.
struct RemoteOptionsPage {
    QList<DynamicFilterOption> options;
    bool hasMore = false;
    bool operator==(const RemoteOptionsPage&) const = default;
};

// Loads one page of a remote source: `page` from 1, `search` trimmed ("" for none).
using RemoteOptionsFetcher =
    std::function<QCoro::Task<Result<RemoteOptionsPage>>(DynamicFilterRemote remote, int page, QString search)>;
