#pragma once

#include <QWidget>
#include <functional>

class KitText;
class QLabel;
class QPushButton;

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
