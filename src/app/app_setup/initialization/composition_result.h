#pragma once

#include <QString>
#include <memory>

class AppSessionBloc;
class SettingsBloc;

// The app-wide state holders the application root is built with.
struct Dependencies {
    std::shared_ptr<SettingsBloc> settingsBloc;
    std::shared_ptr<AppSessionBloc> appSessionBloc;

    QString describe() const;
};

// What composing produced, and how long it took.
struct CompositionResult {
    Dependencies dependencies;
    qint64 msSpent = 0;

    // "CompositionResult(dependencies: Dependencies(...), msSpent: 3)"
    QString describe() const;
};
