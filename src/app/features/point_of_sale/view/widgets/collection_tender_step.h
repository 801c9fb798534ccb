#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "features/point_of_sale/domain/entities/tender_entity.h"

class AppDot;
class QVariantAnimation;

// One tender of a collection in the step list: an icon tile, the method, the amount and a status
// mark. Done, active and pending steps differ in fill, border, mark and opacity; a change of state
// blends over 300 ms and the active mark pulses, both without motion when reduced motion is asked.
class CollectionTenderStep : public QWidget {
public:
    enum class Look { pending, active, done };

    CollectionTenderStep(TenderEntity tender, bool isActive, bool isDone, QString amount,
                         std::optional<QString> subtitle = std::nullopt, QWidget* parent = nullptr);

    void setStep(TenderEntity tender, bool isActive, bool isDone, QString amount,
                 std::optional<QString> subtitle = std::nullopt);

    Look look() const { return look_; }
    const TenderEntity& tender() const { return tender_; }
    QString amountText() const { return amount_; }
    // The second line: the subtitle, else the method again for card tenders.
    std::optional<QString> secondLine() const;
    bool isPulsing() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Colors {
        QColor fill, border, icon, mark;
        double borderWidth = 1;
        double opacity = 1;
    };
    Colors colorsFor(Look look) const;
    void applyLook(Look look);
    void updatePulse();
    void placePulse();

    TenderEntity tender_;
    QString amount_;
    std::optional<QString> subtitle_;
    Look look_ = Look::pending;
    Look from_ = Look::pending;
    double blend_ = 1;  // 0: the previous look, 1: the current one
    QVariantAnimation* blendAnimation_ = nullptr;
    AppDot* pulseDot_ = nullptr;  // the active mark's pulsing dot
};

// The short line between two steps of the collection (the kit's stepper has its own connector):
// the success colour once the step below it is reached, outline-variant at 40 % before.
class CollectionStepConnector : public QWidget {
public:
    explicit CollectionStepConnector(bool reached, QWidget* parent = nullptr);
    void setReached(bool reached);
    bool reached() const { return reached_; }
    QColor lineColor() const;
    QSize sizeHint() const override { return {40, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool reached_;
};
