#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class ImageFileCache;

// A tenant's logo from its address through the tenant-logo cache, fitted in a square and
// clipped to a radius. Without an address it shows the fallback (the product logo unless one
// is given); while loading the product logo; on a failed load the fallback, clipped.
class TenantLogo : public QWidget {
public:
    TenantLogo(const QString& url, double size, double radius, QWidget* fallback = nullptr, QWidget* parent = nullptr);
    // The cache to load from (the shared tenant-logo cache unless set, for tests).
    static void setCache(ImageFileCache* cache);

    enum class Showing { fallback, productLogo, logo };
    Showing showing() const { return showing_; }
    bool clipsFallback() const { return clipFallback_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFallback(bool clipped);
    QString url_;
    double size_;
    double radius_;
    QPointer<QWidget> fallback_;
    Showing showing_ = Showing::productLogo;
    bool clipFallback_ = false;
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
