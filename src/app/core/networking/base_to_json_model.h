#pragma once

// The empty base of response models decoded by HttpDelegate.
struct BaseToJsonModel {
    bool operator==(const BaseToJsonModel&) const = default;  // so a model's defaulted == holds
};
