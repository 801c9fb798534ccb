#pragma once

// The empty base of response models decoded by HttpDelegate.
struct BaseToJsonModel {};
