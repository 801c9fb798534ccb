#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <memory>
#include <optional>

#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "ui_kit/widgets/painters/card_paint_cache.h"

class Clock;
class QPainter;
class QWidget;

namespace delivery {

// What a card paints with, taken from the widget it stands for (or the list view of a
// delegate) at paint time, so a theme or language switch shows at the next paint.
struct CardLook {
    bool arabic = false;
    bool rtl = false;
    bool dark = false;
    QColor surface, onSurface, muted, outline, primary, onPrimary;
    QFont title, body, small, label;
    QFont strong;  // the body at DemiBold (the destination), made once with the look
    // What the look adds to the keys of the pictures painted with it, worked out once by of().
    card_paint::Key key;
    static CardLook of(const QWidget* widget);
    bool operator==(const CardLook&) const = default;
};

// Where a press on a card lands.
struct CardHit {
    enum class Kind { none, card, header, subOrder };
    Kind kind = Kind::none;
    qint64 subOrderId = 0;
    bool operator==(const CardHit&) const = default;
};

// The delivery list's cards, each one painting routine over a rectangle with its hit regions,
// for a widget or a list delegate alike, through the paint cache of the view that shows them. Texts from the server are painted as plain text.
// A card's picture (all but its frame's edges and the count-down pill) is kept, opaque, by its
// content, state, size, look and device, and copied on the next paint; `keepPicture` false paints
// everything afresh.
class OrderCardPainter {
public:
    struct OrderInput {
        const Order* order = nullptr;
        const QList<SubOrder>* sections = nullptr;  // an on-site order's sub-orders
        bool selected = false;
        // What the card shows, as contentKey() gives it, where the caller keeps it for the row.
        const card_paint::Key* content = nullptr;
    };
    // The key of what an order's card shows in the look's language (its texts and statuses).
    static card_paint::Key contentKey(const OrderInput& input, const CardLook& look);
    static int height(card_paint::CardPaintCache& kept, const OrderInput& input, int width, const CardLook& look);
    static void paint(card_paint::CardPaintCache& kept, QPainter& painter, const QRect& rect, const OrderInput& input,
                      const CardLook& look, const Clock& clock, bool keepPicture = true);
    // The count-down pill's place (empty without one), repainted on each beat.
    static QRect pillRect(card_paint::CardPaintCache& kept, const QRect& rect, const OrderInput& input,
                          const CardLook& look, const Clock& clock);
    // The pill alone over the card's surface: what a beat repaints.
    static void paintPill(card_paint::CardPaintCache& kept, QPainter& painter, const QRect& rect,
                          const OrderInput& input, const CardLook& look, const Clock& clock);
    static CardHit hit(const QRect& rect, const OrderInput& input, const QPoint& point);
    // What the pictures of cards painted ahead share: the look, the target, and what keeps the
    // data the inputs point to alive while workers read it (null: each card's data is copied).
    struct AheadContext {
        CardLook look;
        card_paint::PictureTarget target;
        std::shared_ptr<const void> owner;
        // Null where pictures for the target can't be painted off the UI thread.
        static std::shared_ptr<const AheadContext> of(card_paint::CardPaintCache& kept, const CardLook& look,
                                                      const card_paint::PictureTarget& target,
                                                      std::shared_ptr<const void> owner = {});
    };
    // The pictures the card's paint at `rect` would keep (its inside and its pill as it reads
    // now), to paint ahead: at most kMostPicturesAhead.
    static constexpr int kMostPicturesAhead = 2;
    static QList<card_paint::AheadPicture> picturesAhead(card_paint::CardPaintCache& kept, const QRect& rect,
                                                         const OrderInput& input,
                                                         const std::shared_ptr<const AheadContext>& context,
                                                         const Clock& clock);

    struct GroupInput {
        const SubGroup* group = nullptr;
        std::optional<qint64> selectedSubOrderId;
        bool headerTappable = false;
    };
    static int height(card_paint::CardPaintCache& kept, const GroupInput& input, int width, const CardLook& look);
    static void paint(card_paint::CardPaintCache& kept, QPainter& painter, const QRect& rect, const GroupInput& input,
                      const CardLook& look, bool keepPicture = true);
    static CardHit hit(card_paint::CardPaintCache& kept, const QRect& rect, const GroupInput& input, const QPoint& point,
                       const CardLook& look);
    static QList<card_paint::AheadPicture> picturesAhead(const QRect& rect, const GroupInput& input,
                                                         const std::shared_ptr<const AheadContext>& context);

    // The texts a card shows, in paint order (for tests and accessibility).
    static QStringList texts(const OrderInput& input, const CardLook& look, const Clock& clock);
    static QStringList texts(const GroupInput& input, const CardLook& look);
    // Complete sections and all, "2/5"; the rows listed (at most three) and the rest ("+2").
    struct Tracker {
        int done = 0;
        int total = 0;
        int rows = 0;
        int more = 0;
    };
    static Tracker trackerOf(const QList<SubOrder>& sections);
    // Whether the order shows a count-down pill (a window, a readable end, not finished).
    static bool showsPill(const Order& order);
};

}  // namespace delivery
