#pragma once

#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"
#include "features/authenticate/data/models/otp_response.h"
#include "features/authenticate/data/models/user_response.h"
#include "features/authenticate/domain/otp_entity.h"
#include "features/authenticate/api/sign_in_records.h"
#include "features/authenticate/api/user_entity.h"

// The sign-in answer's records as domain entities. A tenant's solutions and function type arrive
// later with the access profile: empty and absent here.
UserEntity toEntity(const UserResponse& model);
TenantEntity toEntity(const auth_models::Tenant& model);
DepartmentEntity toEntity(const auth_models::Department& model);
OtpEntity toEntity(const OtpResponse& model);
