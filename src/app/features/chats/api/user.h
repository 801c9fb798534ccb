#pragma once

#include <QString>
#include <memory>
#include <optional>

// A person reference (reporter, assignee, department member). Shared by pointer and compared
// by identity: two decodings of one person are two users; sets that must not hold one person
// twice key them by id.
struct User {
    std::optional<qint64> id;
    QString name;
};

using UserRef = std::shared_ptr<const User>;
