#pragma once

#include <QString>
#include <optional>

// Where the binding requests read the admin's token: the admin session provides it while it is
// active, none otherwise.
class AdminTokenSource {
public:
    virtual ~AdminTokenSource() = default;
    virtual std::optional<QString> adminToken() const = 0;
};
