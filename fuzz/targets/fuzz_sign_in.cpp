// The sign-in, password-reset and permissions answers (the tenant's permissions, solutions and
// function type), decoded into the session's entities.
#include "core/app_session/domain/access_profile.h"
#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/data/models/otp_response.h"
#include "features/authenticate/data/models/user_response.h"
#include "fuzz_support.h"

// Offers each object that forEachObject finds to all the decoders, not only to the one whose shape
// it has, so a decoder also meets objects that lack its keys or hold other types under them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonValue value = fuzz::json(data, size);
    fuzz::forEachObject(value, [](const QJsonObject& o) {
        // Each decoder stands in a lambda of its own: with two in one lambda, a throw from the
        // first would skip the second.
        fuzz::decodes([&] { (void)toEntity(UserResponseMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(TenantMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(SignInUserMapper::fromJson(o)); });
        // The location stops at the model, while the other mappers' results go on through
        // toEntity.
        fuzz::decodes([&] { (void)SignInLocationMapper::fromJson(o); });
        fuzz::decodes([&] { (void)toEntity(OtpResponseMapper::fromJson(o)); });
        // From here on the entities read the map themselves, with no response model between.
        fuzz::decodes([&] { (void)TenantEntity::fromMap(o); });
        fuzz::decodes([&] { (void)LocationEntity::fromMap(o); });
        fuzz::decodes([&] { (void)UserInfo::fromMap(o); });
        fuzz::decodes([&] { (void)TenantSolution::fromMap(o); });
        fuzz::decodes([&] { (void)FunctionTypeOption::fromMap(o); });
        fuzz::decodes([&] { (void)FunctionTypeFeatures::fromMap(o); });
        fuzz::decodes([&] { (void)ShippingMethodsAvailability::fromMap(o); });
    });
    return 0;
}
