#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

// A tenant's logo from its address through the tenant-logo cache, fitted in a square and
// clipped to a radius. Without an address it shows the fallback (the product logo unless one
// is given); while loading the product logo; on a failed load the fallback, clipped. The logo
// comes through the TenantLogoCacheManager an ancestor provides (Scope).
class TenantLogo : public QWidget {
public:
    TenantLogo(const QString& url, double size, double radius, QWidget* fallback = nullptr, QWidget* parent = nullptr);

    enum class Showing { fallback, productLogo, logo };
    Showing showing() const { return showing_; }
    bool clipsFallback() const { return clipFallback_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void showFallback(bool clipped);
    QString url_;
    double size_;
    double radius_;
    QPointer<QWidget> fallback_;
    Showing showing_ = Showing::productLogo;
    bool clipFallback_ = false;
    bool loadStarted_ = false;
    QImage logo_;
};

// The product logo picture at a size.
class ProductLogo : public QWidget {
public:
    explicit ProductLogo(double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
};
