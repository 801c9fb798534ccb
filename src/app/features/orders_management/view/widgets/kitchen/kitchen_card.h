#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QFont>
#include <QWidget>
#include <functional>
#include <vector>

#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/view/widgets/shared/order_action_buttons.h"

class AppActionButton;
class AppSpinner;
class Clock;

namespace kitchen {

// How long an order has waited: under 15 minutes, 15 to 29, 30 and more. A creation time in
// the future counts as no wait.
enum class Urgency { fresh, waiting, late };
Urgency urgencyOf(const QDateTime& createdAt, const QDateTime& now);

// The header band's colours of an urgency: the info, warning or error container family.
struct UrgencyTone {
    QColor foreground;
    QColor background;
    bool operator==(const UrgencyTone&) const = default;
};
UrgencyTone urgencyTone(const QWidget* context, const QDateTime& createdAt, const QDateTime& now);

// What a card paints with, taken from the theme where it stands on each theme or language
// change, so a paint reads no theme.
struct CardLook {
    bool arabic = false;
    bool rtl = false;
    QFont reference, elapsed, parent, name, quantity;
    QColor card, outline, badge, onBadge;
    UrgencyTone tones[3];
    QString parentLabel;
    static CardLook of(const QWidget* context);
    const UrgencyTone& toneOf(Urgency urgency) const { return tones[int(urgency)]; }
};

}  // namespace kitchen

// One item line of a kitchen card: a quantity badge (at least 26 x 26, bold) and the item's
// name in the language, else its English name. Laid out and painted, not a widget.
class KitchenItemRow {
public:
    static constexpr double kBadge = 26;
    static constexpr double kGap = 10;

    static QString nameOf(bool arabic, const OrderItemEntity& item);
    static double height(const OrderItemEntity& item, double width, const kitchen::CardLook& look);
    static void paint(QPainter& painter, const QRectF& rect, const OrderItemEntity& item, const kitchen::CardLook& look);
};

// The ticket print of a kitchen card: a printer glyph in the band's colour, a spinner and
// disabled while its print runs, so a second press prints nothing.
class KitchenPrintButton : public QAbstractButton {
public:
    KitchenPrintButton(OrderPtr order, OrderTicketPrinter printer, QWidget* parent = nullptr);

    void setOrder(OrderPtr order) { order_ = std::move(order); }
    void setColor(const QColor& color);
    bool isBusy() const { return busy_; }
    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> print();
    void setBusy(bool busy);

    OrderPtr order_;
    OrderTicketPrinter printer_;
    QColor color_;
    bool busy_ = false;
    AppSpinner* spinner_;
};

// A card of the kitchen board: the band in the order's urgency tone (reference, time waiting,
// print button, the parent of a sub-order), the item lines and "Ready For Pickup". Its texts
// and tone are read when it paints, so a repaint moves them on.
class KitchenCard : public QWidget {
public:
    struct Deps {
        Clock* clock = nullptr;
        OrderTicketPrinter printer;
        std::function<void(OrderPtr)> onMarkReady;
    };
    KitchenCard(OrderPtr order, Deps deps, QWidget* parent = nullptr);

    // A new copy of the same order: its lines and height are laid out again.
    void setOrder(OrderPtr order);
    const OrderPtr& order() const { return order_; }
    // `marking`: this card's request runs (its button spins); `blocked`: any request runs.
    void setMarking(bool marking, bool blocked);
    bool isMarking() const { return marking_; }

    // The card's height at a width (kept until the order, language or font changes).
    int heightAt(int width) const;
    // The band's tone now.
    kitchen::UrgencyTone tone() const;
    // The tone and time waiting the card paints, taken again here (on the board's beat, a new
    // copy, a theme or language change); the print glyph follows the tone.
    void refreshTone();
    const kitchen::UrgencyTone& shownTone() const { return shownTone_; }
    const QString& shownElapsed() const { return shownElapsed_; }
    QString referenceText() const;
    QString elapsedText() const;
    QString parentText() const;  // empty without a parent
    AppActionButton* readyButton() const { return ready_; }
    KitchenPrintButton* printButton() const { return print_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Geometry {
        double band = 0;     // the band's height
        double parentLine = 0;
        double items = 0;    // the item lines with their gaps
        double total = 0;
        std::vector<double> rows;  // each item line's height
    };
    Geometry geometryAt(double width) const;
    // The geometry at the card's width, kept until the width, order or look changes.
    const Geometry& laidOut() const;
    void retranslate();
    void place();
    QDateTime now() const;

    OrderPtr order_;
    Deps deps_;
    bool marking_ = false;
    bool blocked_ = false;
    KitchenPrintButton* print_;
    AppActionButton* ready_;
    kitchen::CardLook look_;
    mutable Geometry laidOut_;
    mutable int geometryWidth_ = -1;
    kitchen::UrgencyTone shownTone_;
    QString shownElapsed_;
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};
