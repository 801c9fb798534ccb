#pragma once

#include <memory>

class SessionDao;
class SyncEngine;

// The session layers the registry holds for the point of sale's later use; none has an operation
// yet: the gate reaches the session table and the server through its own repository.
class PosSessionLocalDataSource {
public:
    explicit PosSessionLocalDataSource(std::shared_ptr<SessionDao> sessions) : sessions_(std::move(sessions)) {}

private:
    std::shared_ptr<SessionDao> sessions_;
};

// The sync layer's view of sessions.
class PosSessionRepository {
public:
    PosSessionRepository(std::shared_ptr<SessionDao> sessions, std::shared_ptr<SyncEngine> engine)
        : sessions_(std::move(sessions)), engine_(std::move(engine)) {}

private:
    std::shared_ptr<SessionDao> sessions_;
    std::shared_ptr<SyncEngine> engine_;
};

class PosSessionRepositoryContract {
public:
    virtual ~PosSessionRepositoryContract() = default;
};

class PosSessionRepositoryImpl final : public PosSessionRepositoryContract {
public:
    PosSessionRepositoryImpl(std::shared_ptr<PosSessionLocalDataSource> local,
                             std::shared_ptr<PosSessionRepository> sync)
        : local_(std::move(local)), sync_(std::move(sync)) {}

private:
    std::shared_ptr<PosSessionLocalDataSource> local_;
    std::shared_ptr<PosSessionRepository> sync_;
};

class ManageSessionUseCase {
public:
    explicit ManageSessionUseCase(std::shared_ptr<PosSessionRepositoryContract> repository)
        : repository_(std::move(repository)) {}

private:
    std::shared_ptr<PosSessionRepositoryContract> repository_;
};
