#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

class AppSpinner;
class QVariantAnimation;

// The sign-in loading indicator: the product logo in a 64 x 64 box turning once every
// 1800 ms, centred, over an optional background; a small spinner when the picture cannot be
// loaded.
class TenantLogoLoader : public QWidget {
public:
    explicit TenantLogoLoader(std::optional<QColor> background = std::nullopt, QWidget* parent = nullptr,
                              QString picture = QStringLiteral(":/widgets/images/vanto_logo.svg"));
    bool showsSpinner() const { return spinner_ != nullptr; }
    AppSpinner* spinner() const { return spinner_; }
    double angle() const;
    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QColor> background_;
    QImage logo_;
    AppSpinner* spinner_ = nullptr;
    QVariantAnimation* turn_;
};
