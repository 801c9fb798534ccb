/*
 * Stacks the sign-in layers for a test: repositories over the network client and secure store of a
 * SignInWorld, and on top a bloc built on demand. A test constructs the world, calls makeBloc(),
 * then passes events to run(), which drives the event loop until a wanted state is reported.
 * Requests go down from the bloc through the use cases and repositories to the world's server, and
 * results come back as bloc states. run() needs makeBloc() first, since the bloc is null until
 * then.
 */
#pragma once

#include <gtest/gtest.h>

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
#include "features/authenticate/view/auth_bloc.h"
#include "support/fake_biometrics.h"
#include "support/sign_in_world.h"

// The sign-in stack over the real session (SignInWorld): the data source on the central loopback
// server, the repositories, the nine use cases and an AuthBloc with a fake biometric service.
class AuthWorld {
public:
    // Builds only the lower layers, from the world that is already constructed. The remote source
    // is shared with the repository, and the cache works on the world's secure store, so a test
    // can inspect either one behind the bloc's back.
    explicit AuthWorld(bool biometricsAvailable = true) : biometrics(biometricsAvailable) {
        remote = std::make_shared<AuthRemoteDataSourceImpl>(world.client);
        repository = std::make_shared<AuthRepositoryImpl>(remote, world.snapshots);
        cache = std::make_shared<AuthCacheRepositoryImpl>(world.store.secure);
    }
    // Closes the bloc while the session, stores and tokens it was given still exist.
    ~AuthWorld() {
        if (bloc) bloc->close();
    }

    // Starts a session only when the test has not started one, so a test can prepare its own
    // beforehand.
    AuthBloc& makeBloc() {
        if (!world.session) world.startSession();
        AuthBloc::UseCases useCases{std::make_shared<LogInUseCase>(repository),
                                    std::make_shared<RequestOtpSendUsecase>(repository),
                                    std::make_shared<VerifyOtpUsecase>(repository),
                                    std::make_shared<SetNewPasswordUseCase>(repository),
                                    std::make_shared<SignOutUseCase>(repository),
                                    std::make_shared<CacheCredentialsUseCase>(cache),
                                    std::make_shared<LoadCredentialsUseCase>(cache),
                                    std::make_shared<ClearCredentialsUseCase>(cache),
                                    std::make_shared<HasCachedCredentialsUseCase>(cache)};
        bloc = std::make_shared<AuthBloc>(std::move(useCases),
                                          AuthBloc::Session{world.session, world.store.prefs, world.tokens, biometrics.service});
        return *bloc;
    }

    // Adds the event and waits for a new state that `done` accepts.
    const AuthFeatureState& run(AuthEvent event, std::function<bool(const AuthFeatureState&)> done) {
        // Latched inside the signal handler, so a state that passes by quickly still counts. A
        // state that was already acceptable before the event does not.
        bool accepted = false;
        const auto connection = QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
            if (done(bloc->state())) accepted = true;
        });
        bloc->add(std::move(event));
        EXPECT_TRUE(test_support::waitUntil([&] { return accepted; })) << bloc->state().describe().toStdString();
        // The handler refers to locals of this call and must not outlive it.
        QObject::disconnect(connection);
        return bloc->state();
    }
    static bool accessSettled(const AuthFeatureState& s) {
        return !s.accessState.flow.isLoading() && !s.accessState.flow.isIdle();
    }

    std::optional<QString> cacheEntry() { return world.keyringItem(AuthCacheRepositoryImpl::kKey); }

    // Declared first, so it is destroyed last, after everything built on its client and stores.
    test_support::SignInWorld world;
    test_support::FakeBiometrics biometrics;
    std::shared_ptr<AuthRemoteDataSourceImpl> remote;
    std::shared_ptr<AuthRepositoryImpl> repository;
    std::shared_ptr<AuthCacheRepositoryImpl> cache;
    std::shared_ptr<AuthBloc> bloc;
};
