#pragma once

#include <QWidget>
#include <optional>

#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "ui_kit/widgets/display/kit_text.h"

class KitText;

namespace delivery {

// An amount under an icon and a caption; a shimmer line stands in while the amount is absent.
class WalletAmountTile : public QWidget {
public:
    WalletAmountTile(QString icon, TextPair label, std::optional<QString> value, ThemeColor valueColor,
                     QWidget* context, QWidget* parent = nullptr);
    void setValue(std::optional<QString> value);
    std::optional<QString> value() const { return value_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    QString icon_;
    TextPair label_;
    std::optional<QString> value_;
    KitText* caption_;
    KitText* amount_;
    QWidget* shimmer_;
};

}  // namespace delivery
