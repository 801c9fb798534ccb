#pragma once

#include <QWidget>

#include "ui_kit/widgets/display/kit_enums.h"

class AppTextLink;

// An inline error strip: a warning glyph, the message and an optional action link.
class VantoBanner : public QWidget {
public:
    VantoBanner(const QString& message, AppTextLink* action = nullptr, VantoBannerTone tone = VantoBannerTone::error,
                QWidget* parent = nullptr);
    AppTextLink* action() const { return action_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppTextLink* action_;
};

class VantoErrorBanner : public VantoBanner {
public:
    explicit VantoErrorBanner(const QString& message, AppTextLink* action = nullptr, QWidget* parent = nullptr)
        : VantoBanner(message, action, VantoBannerTone::error, parent) {}
};

// A fixed-height placeholder of the setup pages: a 24 spinner, stroke 2.5, centred.
class SetupSectionLoading : public QWidget {
public:
    explicit SetupSectionLoading(double height, QWidget* parent = nullptr);
};
