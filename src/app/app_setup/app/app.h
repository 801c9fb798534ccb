#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>

#include "app_setup/initialization/composition_result.h"

// The application root over the composed state holders. It provides the settings, the session
// and the image caches to every screen below it; the routed screens take its place in a later step.
// The program's manual update check, when it has one, is what the settings menu's runs.
class App : public QWidget {
    Q_OBJECT
public:
    explicit App(CompositionResult composition, std::function<QCoro::Task<>()> checkForUpdates = {},
                 QWidget* parent = nullptr);
    ~App() override;

    const CompositionResult& composition() const { return composition_; }

private:
    CompositionResult composition_;
};
