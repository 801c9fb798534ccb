#pragma once

#include <QString>
#include <optional>
#include <vector>

// One catalog category; a root category carries its active children once they are known.
// Equal over every field, so a renamed category reaches the chips.
struct PosCategoryEntity {
    qint64 id = 0;
    QString name;  // as stored: as a rule a JSON object of names by language code
    std::optional<QString> image;
    std::optional<qint64> parentId;
    bool isActive = true;
    std::vector<PosCategoryEntity> subcategories;

    PosCategoryEntity copyWith(std::vector<PosCategoryEntity> newSubcategories) const {
        PosCategoryEntity copy = *this;
        copy.subcategories = std::move(newSubcategories);
        return copy;
    }
    bool operator==(const PosCategoryEntity&) const = default;
    QString describe() const;
};
