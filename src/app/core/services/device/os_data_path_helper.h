#pragma once

#include <QString>
#include <optional>

// Where the application keeps its files.
class OSSpecificationHelper {
public:
    // The application's documents directory (created when missing), where the local database
    // file lives; none when the platform has no such directory.
    static std::optional<QString> getApplicationDataPath();
};
