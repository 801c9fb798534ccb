#pragma once

#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"
#include "features/authenticate/api/otp_response.h"
#include "features/authenticate/api/user_response.h"
#include "features/authenticate/api/otp_entity.h"
#include "features/authenticate/api/user_entity.h"

// The sign-in answer's records as domain entities. A tenant's solutions and function type arrive
// later with the access profile: empty and absent here.
UserEntity toEntity(const UserResponse& model);
UserInfo toEntity(const auth_models::User& model);
TenantEntity toEntity(const auth_models::Tenant& model);
DepartmentEntity toEntity(const auth_models::Department& model);
OtpEntity toEntity(const OtpResponse& model);
