/*
 * Generates the decoding, encoding, hash and text form of ChangeEntry.
 */
#include "core/sync/dtos/change_entry.h"

VANTO_SYNC_DEFINE_RECORD(ChangeEntry, VANTO_SYNC_CHANGE_ENTRY_FIELDS)

