/*
 * Wires the sign-in feature into the service locator and the route table. Data sources feed the
 * repositories, these feed the use cases, and a factory assembles an AuthBloc from the use cases
 * and the session services. The sign-in pages do not use that factory directly: they read the
 * AuthBloc held by the root, so that pages and LocalSignOut act on the same one. The makers
 * capture the locator by reference, so it must outlive everything registered here.
 */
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
#include "features/authenticate/data/auth_remote_data_source.h"
#include "features/authenticate/data/auth_repository_impl.h"
#include "features/authenticate/data/sign_in_check_impl.h"
#include "features/authenticate/api/local_sign_out.h"
#include "features/authenticate/view/auth_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/app_session/domain/device_reactivation.h"
#include "core/routing/route_table.h"
#include "core/state/root_holders.h"
#include "features/authenticate/view/pages/login_screen.h"
#include "features/authenticate/view/pages/mode_choice_page.h"
#include "features/authenticate/view/pages/reset_password_page.h"
#include "features/authenticate/view/pages/splash_view.h"

namespace {

// Covers the use cases whose constructor takes just one repository. Repository must be the
// interface type under which the repository is registered, not its Impl class.
template <class UseCase, class Repository>
void registerUseCase(ServiceLocator& l) {
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<Repository>()); });
}

// The sign-in pages over the root's sign-in state holder, the run's session and the root's
// realtime start.
void addSignInRoutes(ServiceLocator& l) {
    RouteTable::of(l).add([&l](const RouteContext& c) {
        // These are functions, not objects: each is called inside a page builder, so the lookup
        // waits until a page is built.
        const std::function<std::shared_ptr<AuthBloc>()> auth = c.holders.reader<AuthBloc>();
        const std::function<std::shared_ptr<AppSessionBloc>()> session = makerOf<AppSessionBloc>(l);
        const std::function<std::shared_ptr<AppSessionPrefs>()> prefs = makerOf<AppSessionPrefs>(l);
        const std::function<std::shared_ptr<BiometricService>()> biometrics = makerOf<BiometricService>(l);
        const std::function<std::shared_ptr<DeviceReactivation>()> binding = c.holders.reader<DeviceReactivation>();
        // The clock stays a reference in the builders below and has to outlive them.
        Clock& clock = c.clock;
        const std::function<void()> startRealtime = c.startRealtime;
        c.router.setPageBuilder(AppRoute::splash, [auth, prefs, startRealtime, &clock](const RouteMatch&) -> QWidget* {
            // The page receives a raw pointer and the shared_ptr from auth() ends with this
            // statement, so the root must keep the AuthBloc alive while the page exists. The
            // stored sign-in is passed as a function and is looked up when the page asks for it.
            return new SplashView(auth().get(), clock, [prefs] { return prefs()->hasStoredSignIn(); }, startRealtime);
        });
        // The clock is named separately because a plain copy capture of a reference would copy the
        // Clock object itself.
        c.router.setPageBuilder(AppRoute::logIn, [=, &clock](const RouteMatch&) -> QWidget* {
            return new LoginScreen(auth().get(), LoginScreen::Services{
                                                     .clock = clock,
                                                     .biometrics = biometrics(),
                                                     .startRealtime = startRealtime,
                                                     .session = session(),
                                                     .binding = binding,
                                                 });
        });
        c.router.setPageBuilder(AppRoute::resetPassword, [auth, &clock](const RouteMatch&) -> QWidget* {
            return new ResetPasswordPage(auth().get(), clock);
        });
        // Here too only a raw pointer reaches the page, so the session needs an owner that
        // outlives it.
        c.router.setPageBuilder(AppRoute::modeChoice,
                                [session](const RouteMatch&) -> QWidget* { return new ModeChoicePage(session().get()); });
    });
}

}  // namespace

void registerAuthenticate(ServiceLocator& l) {
    l.registerLazySingleton<AuthRemoteDataSource>(
        [&l] { return std::make_shared<AuthRemoteDataSourceImpl>(l.get<RestClientHttp>()); });
    // The AppSessionBloc is passed as the repository's SessionSnapshotSource, from which signIn
    // reads the device mode and the active tenant.
    l.registerLazySingleton<AuthRepository>([&l] {
        auto remote = l.get<AuthRemoteDataSource>();
        return std::make_shared<AuthRepositoryImpl>(std::move(remote), l.get<AppSessionBloc>());
    });
    // Built on the data source rather than on AuthRepository, whose signIn also demands the
    // device's tenant.
    l.registerLazySingleton<SignInCheck>([&l] { return std::make_shared<SignInCheckImpl>(l.get<AuthRemoteDataSource>()); });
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
    // An already registered BiometricService is kept, so a caller can supply its own by
    // registering it before this function runs.
    if (!l.isRegistered<BiometricService>())
        l.registerLazySingleton<BiometricService>([] { return std::make_shared<BiometricService>(); });
    // A new state holder per lookup; the application root keeps one for the run.
    l.registerFactory<AuthBloc>([&l] {
        // The values are matched by position, so their order must follow the declaration of
        // UseCases; the same holds for Session below.
        AuthBloc::UseCases useCases{l.get<LogInUseCase>(),           l.get<RequestOtpSendUsecase>(),
                                    l.get<VerifyOtpUsecase>(),       l.get<SetNewPasswordUseCase>(),
                                    l.get<SignOutUseCase>(),         l.get<CacheCredentialsUseCase>(),
                                    l.get<LoadCredentialsUseCase>(), l.get<ClearCredentialsUseCase>(),
                                    l.get<HasCachedCredentialsUseCase>()};
        AuthBloc::Session session{l.get<AppSessionBloc>(), l.get<AppSessionPrefs>(), l.get<BearerTokens>(),
                                  l.get<BiometricService>()};
        return std::make_shared<AuthBloc>(std::move(useCases), std::move(session));
    });
    // The sign-in the router follows is the root's own.
    l.registerLazySingleton<LocalSignOut>([] {
        // The holders come in as an argument at the time of the call. Asking the locator for an
        // AuthBloc instead would run the factory and send the logout to a new object that no page
        // watches.
        return std::make_shared<LocalSignOut>(
            LocalSignOut{[](RootHolders& holders) { holders.get<AuthBloc>()->add(AuthLogoutRequest{true}); }});
    });
    addSignInRoutes(l);
}
