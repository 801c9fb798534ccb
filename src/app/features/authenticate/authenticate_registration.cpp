#include "features/authenticate/authenticate_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/auth/bearer_tokens.h"
#include "core/cache/secure_storage.h"
#include "core/networking/rest_client_http.h"
#include "core/services/device/biometric_service.h"
#include "features/authenticate/application/cache_credentials_use_case.h"
#include "features/authenticate/application/clear_credentials_use_case.h"
#include "features/authenticate/application/has_cached_credentials_use_case.h"
#include "features/authenticate/application/load_credentials_use_case.h"
#include "features/authenticate/application/log_in_use_case.h"
#include "features/authenticate/application/request_otp_send_usecase.h"
#include "features/authenticate/application/set_new_password_use_case.h"
#include "features/authenticate/application/sign_out_use_case.h"
#include "features/authenticate/application/verify_otp_usecase.h"
#include "features/authenticate/data/auth_cache_repository_impl.h"
#include "features/authenticate/api/auth_remote_data_source.h"
#include "features/authenticate/data/auth_repository_impl.h"
#include "features/authenticate/api/auth_bloc.h"
#include "core/helpers/service_locator.h"

namespace {

template <class UseCase, class Repository>
void registerUseCase(ServiceLocator& l) {
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<Repository>()); });
}

}  // namespace

void registerAuthenticate(ServiceLocator& l) {
    l.registerLazySingleton<AuthRemoteDataSource>(
        [&l] { return std::make_shared<AuthRemoteDataSourceImpl>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<AuthRepository>([&l] {
        auto remote = l.get<AuthRemoteDataSource>();
        return std::make_shared<AuthRepositoryImpl>(std::move(remote), l.get<AppSessionBloc>());
    });
    l.registerLazySingleton<AuthCacheRepository>(
        [&l] { return std::make_shared<AuthCacheRepositoryImpl>(l.get<SecureStorage>()); });
    registerUseCase<LogInUseCase, AuthRepository>(l);
    registerUseCase<RequestOtpSendUsecase, AuthRepository>(l);
    registerUseCase<VerifyOtpUsecase, AuthRepository>(l);
    registerUseCase<SetNewPasswordUseCase, AuthRepository>(l);
    registerUseCase<SignOutUseCase, AuthRepository>(l);
    registerUseCase<CacheCredentialsUseCase, AuthCacheRepository>(l);
    registerUseCase<LoadCredentialsUseCase, AuthCacheRepository>(l);
    registerUseCase<ClearCredentialsUseCase, AuthCacheRepository>(l);
    registerUseCase<HasCachedCredentialsUseCase, AuthCacheRepository>(l);
    if (!l.isRegistered<BiometricService>())
        l.registerLazySingleton<BiometricService>([] { return std::make_shared<BiometricService>(); });
    // A new state holder per lookup; the application root keeps one for the run.
    l.registerFactory<AuthBloc>([&l] {
        AuthBloc::UseCases useCases{l.get<LogInUseCase>(),           l.get<RequestOtpSendUsecase>(),
                                    l.get<VerifyOtpUsecase>(),       l.get<SetNewPasswordUseCase>(),
                                    l.get<SignOutUseCase>(),         l.get<CacheCredentialsUseCase>(),
                                    l.get<LoadCredentialsUseCase>(), l.get<ClearCredentialsUseCase>(),
                                    l.get<HasCachedCredentialsUseCase>()};
        AuthBloc::Session session{l.get<AppSessionBloc>(), l.get<AppSessionPrefs>(), l.get<BearerTokens>(),
                                  l.get<BiometricService>()};
        return std::make_shared<AuthBloc>(std::move(useCases), std::move(session));
    });
}
