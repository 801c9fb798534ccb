#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/location/api/setup_records.h"

// The location step's choice cards, painted in one widget so a long list stays quick: each a
// selectable tile (map-pin badge, name, subtitle) in the setup accent, 16 apart, as many columns
// as fit cards at most `maxCardWidth` wide, each keeping `aspectRatio`. Only the cards in view
// are painted; a tap on a card reports its id.
class SetupLocationCards : public QWidget {
public:
    SetupLocationCards(QList<SetupLocation> locations, std::optional<QString> selectedId,
                       std::function<void(QString)> onSelect, double aspectRatio, double maxCardWidth,
                       QWidget* parent = nullptr);

    int count() const { return int(locations_.size()); }
    int columnsFor(double width) const;
    // The card's box for the current width (mirrored for right to left); empty for an unknown id.
    QRect cardRect(const QString& id) const;
    bool isSelected(const QString& id) const { return selectedId_ == id; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return QSize(600, heightForWidth(600)); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF rectAt(int index, double width) const;
    int indexAt(const QPoint& point) const;

    QList<SetupLocation> locations_;
    std::optional<QString> selectedId_;
    std::function<void(QString)> onSelect_;
    double aspectRatio_;
    double maxCardWidth_;
};
