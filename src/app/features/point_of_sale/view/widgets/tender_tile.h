#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_enums.h"

class QVariantAnimation;

// One tender of the tender entry pane: its method, a card's status, the amount and the remove
// button (a spinner while a card is pending, a lock once it is approved). A tap selects it.
// The regular tile is a row; the compact one adds a method badge and a short status line.
class TenderTile : public QWidget {
public:
    struct Data {
        QString method;  // as stored: "Cash" or "Card"
        Money amount;
        bool isSelected = false;
        TenderStatus status = TenderStatus::idle;
        std::optional<QString> cardScheme;
        bool operator==(const Data&) const = default;
    };

    TenderTile(int tileHeight, bool compact, std::function<void()> onTap, std::function<void()> onRemove,
               QWidget* parent = nullptr);

    void setData(Data data);
    const Data& data() const { return data_; }
    bool isCompact() const { return compact_; }
    bool isCard() const { return data_.method == QStringLiteral("Card"); }
    // The remove button shows: cash always; a card while idle, declined or failed.
    bool canRemove() const;
    QRect removeRect() const;
    // What the tile says of a card's status: "Payment Declined", "Declined", the scheme...
    QString statusText() const;
    QColor backgroundColor() const;
    QColor borderColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int tileHeight_;
    bool compact_;
    std::function<void()> onTap_;
    std::function<void()> onRemove_;
    Data data_;
    bool hasData_ = false;
    QColor fromBackground_, fromBorder_;
    double blend_ = 1;
    QVariantAnimation* decoration_ = nullptr;
    QVariantAnimation* spin_ = nullptr;
};
