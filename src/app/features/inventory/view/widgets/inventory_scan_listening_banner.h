#pragma once

#include <QWidget>
#include <functional>

class KitText;
class QLabel;
class QPushButton;
class QVariantAnimation;

// A dot that grows and brightens, 900 ms each way, looping (still under reduce motion).
class PulseDot : public QWidget {
public:
    explicit PulseDot(QWidget* parent = nullptr);
    double phase() const { return phase_; }
    QSize sizeHint() const override { return QSize(12, 12); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* pulse_;
    double phase_ = 0;
};

// The bar shown while scan mode is on: the pulsing dot, a barcode glyph, the text and "Cancel".
class InventoryScanListeningBanner : public QWidget {
public:
    explicit InventoryScanListeningBanner(std::function<void()> onCancel, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    std::function<void()> onCancel_;
    QLabel* glyph_;
    KitText* text_;
    QPushButton* cancel_;
};
