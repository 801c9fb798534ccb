#pragma once

#include <QString>
#include <exception>
#include <memory>

class BlocBase;

// One state change as the observer sees it.
struct BlocTransition {
    QString eventType;
    QString currentStateType;
    QString nextStateType;
    QString nextStateText;
};

// Sees every event, transition and handler error of every state holder.
class BlocObserver {
public:
    virtual ~BlocObserver() = default;
    virtual void onEvent(const BlocBase& bloc, const QString& eventType, const QString& eventText);
    virtual void onTransition(const BlocBase& bloc, const BlocTransition& transition);
    virtual void onError(const BlocBase& bloc, const QString& error);

    // The global observer; none until the boot installs one.
    static BlocObserver* global();
    static void setGlobal(std::shared_ptr<BlocObserver> observer);
};
