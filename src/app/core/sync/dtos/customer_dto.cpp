/*
 * Defines the generated CustomerDto members and maps the record onto the customers companion,
 * field by field.
 */
#include "core/sync/dtos/customer_dto.h"

VANTO_SYNC_DEFINE_RECORD(CustomerDto, VANTO_SYNC_CUSTOMER_FIELDS)

db::CustomersCompanion CustomerDto::toCompanion() const {
    const CustomerDto& dto = *this;
    db::CustomersCompanion values;
    VANTO_SYNC_CUSTOMER_FIELDS(VANTO_SYNC_CONVERT)
    return values;
}
