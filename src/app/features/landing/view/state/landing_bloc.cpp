/*
 * Sends the running version to the server through the use case and turns the outcome into states.
 * LandingStarted only queues a LandingUpdateVersion; handling that one emits loading, awaits the
 * answer and ends in loaded or error.
 */
#include "features/landing/view/state/landing_bloc.h"

#include "core/networking/bilingual_message.h"
#include "features/landing/application/update_version_usecase.h"

LandingBloc::LandingBloc(std::shared_ptr<UpdateVersionUseCase> updateVersion, QObject* parent)
    : Bloc(LandingState::initial(), parent), updateVersion_(std::move(updateVersion)) {}

QCoro::Task<> LandingBloc::onEvent(LandingEvent event, Emitter emit) {
    if (std::holds_alternative<LandingStarted>(event)) {
        add(LandingUpdateVersion{});
        co_return;
    }
    co_await onUpdateVersion(emit);
}

QCoro::Task<> LandingBloc::onUpdateVersion(Emitter emit) {
    emit(LandingState::loading());
    // The bloc may be destroyed during the await, so self is checked before reportError or emit is
    // used.
    QPointer<LandingBloc> self(this);
    // Stays empty only when the await threw; an ordinary failure arrives inside the Result and is
    // passed on below.
    std::optional<Result<ApiResponse>> answer;
    QString unexpected;
    try {
        answer = co_await (*updateVersion_)(UpdateVersionParams{});
    } catch (const std::exception& e) {
        unexpected = QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    if (!answer) {
        // An undecodable answer or a failed read ends the report too, with the server-error text.
        reportError(QStringLiteral("The version report failed: ") + unexpected);
        const BilingualMessage text = getFailure(FailureStrings::SERVER_ERROR);
        Failure failure = Failure::of(text.en, text.ar);
        failure.icon = FailureIcons::error;
        emit(LandingState::error(std::move(failure)));
        co_return;
    }
    if (*answer) emit(LandingState::loaded());
    else emit(LandingState::error(answer->error()));
}
