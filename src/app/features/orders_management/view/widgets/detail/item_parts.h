#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "features/orders_management/domain/entities/order_item_entity.h"

class QPainter;

// The small pieces of the item rows and cards.
namespace item_parts {
// The avatar's start colour: grey for no seed, else a soft hue from the seed's first letter.
QColor avatarBase(const QString& seed);
// A 24 x 24 square (radius 6) with a diagonal gradient from the base to a pale grey.
void paintAvatar(QPainter& painter, const QRectF& rect, const QString& seed, bool rtl);
// A 22 x 22 box (radius 4) with a check when checked, centred in the rect.
void paintCheckbox(QPainter& painter, const QRectF& rect, bool checked, const QWidget* context);
// The name for the language code, empty when absent.
QString itemName(const OrderItemEntity& item, const QString& languageCode);
}  // namespace item_parts

class ItemAvatar : public QWidget {
public:
    explicit ItemAvatar(QString seed, QWidget* parent = nullptr);
    QString seed() const { return seed_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString seed_;
};

// A compact check box in a round 44 x 44 tap area; a tap reports the inverted value.
class ItemCheckbox : public QWidget {
public:
    ItemCheckbox(bool checked, std::function<void(bool)> onChanged, QWidget* parent = nullptr);
    void setChecked(bool checked);
    bool isChecked() const { return checked_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool checked_;
    std::function<void(bool)> onChanged_;
};

// The product picture of an item card (44 x 44, radius 10): the image view link, else the image
// link, through the item image cache; the grey avatar without a link, the type's avatar when
// the picture fails.
class ItemImage : public QWidget {
public:
    explicit ItemImage(const OrderItemEntity& item, QWidget* parent = nullptr);
    QString link() const { return link_; }
    bool hasPicture() const { return !picture_.isNull(); }
    bool failed() const { return failed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString link_;
    QString type_;
    qint64 itemId_;
    QImage picture_;
    bool failed_ = false;
    bool loadStarted_ = false;
};

// The revert link: "Cancel" with an undo arrow.
QWidget* revertLink(bool arabic, std::function<void()> onRevert);
