#pragma once

#include <QWidget>

#include "app_setup/initialization/composition_result.h"

// The application root over the composed state holders. It provides the settings, the session
// and the image caches to every screen below it; the routed screens take its place in a later step.
class App : public QWidget {
    Q_OBJECT
public:
    explicit App(CompositionResult composition, QWidget* parent = nullptr);
    ~App() override;

    const CompositionResult& composition() const { return composition_; }

private:
    CompositionResult composition_;
};
