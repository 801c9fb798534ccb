/*
 * Lays out and paints the customer's contact row and passes button clicks to the shared links
 * object. A ContactButton runs the callback it was given; the card's callbacks lead to call() and
 * openWhatsapp(), which hand over the stored phone number. Only the WhatsApp path reports a
 * failure to the user. Colours are looked up while painting, so a repaint follows the theme, and
 * the tooltips are reset through retranslate().
 */
#include "features/orders_delivery/view/widgets/detail/customer_contact_card.h"

#include <QHBoxLayout>
#include <QPainter>

#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// A 44 px circle of primary at 12 % with the user icon inset by 10 on each side, which leaves a 24
// px icon.
class Avatar : public QWidget {
public:
    Avatar() { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(s.primary, 0.12));
        p.drawEllipse(QRectF(rect()));
        KitIcons::paint(p, QRectF(rect()).adjusted(10, 10, -10, -10), QStringLiteral("user-circle"), s.primary);
    }
};

}  // namespace

// The background is a function, asked at each paint with the button itself, so it gives the
// current theme's colour. It must not be empty, since paintEvent() calls it unchecked; onTap may
// be empty, and a click then does nothing.
ContactButton::ContactButton(QString icon, std::function<QColor(const QWidget*)> background,
                             std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), background_(std::move(background)) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(40, 40);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

void ContactButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background_(this));
    p.drawEllipse(QRectF(rect()));
    // An inset of 10 on each side of the 40 px button leaves a 20 px icon.
    KitIcons::paint(p, QRectF(rect()).adjusted(10, 10, -10, -10), icon_, ctx::colorScheme(this).primary);
}

// links may be null: the row still shows, and both actions then do nothing.
CustomerContactCard::CustomerContactCard(QString name, QString phone, bool showContactButtons, bool onSite,
                                         std::shared_ptr<const CustomerContactLinks> links, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), phone_(std::move(phone)), onSite_(onSite), links_(std::move(links)) {
    setObjectName(QStringLiteral("customerContactCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // Widgets made without a parent become children of the card when added, because the row is
    // already its layout.
    row->addWidget(new Avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    nameText_ = new KitText(name_, TextRole::titleSmall);
    nameText_->setObjectName(QStringLiteral("customerName"));
    nameText_->setWeight(600);
    // Only the label gets the text from bidi::ltr(); phone_ stays as stored, and that is what the
    // links receive.
    phoneText_ = new KitText(bidi::ltr(phone_), TextRole::bodySmall);
    phoneText_->setObjectName(QStringLiteral("customerPhone"));
    phoneText_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    texts->addWidget(nameText_);
    texts->addWidget(phoneText_);
    // The stretch gives the texts the spare width, which keeps the buttons at the row's far end.
    row->addLayout(texts, 1);
    // Without buttons both pointers stay null, which is why retranslate() tests them.
    if (showContactButtons) {
        whatsapp_ = new ContactButton(QStringLiteral("brand-whatsapp"),
                                      [](const QWidget* w) { return ctx::colors(w).successContainer; },
                                      [this] { openWhatsapp(); });
        whatsapp_->setObjectName(QStringLiteral("customerWhatsapp"));
        call_ = new ContactButton(QStringLiteral("phone-call"),
                                  [](const QWidget* w) {
                                      const ColorScheme& s = ctx::colorScheme(w);
                                      // Falls back to the plain surface colour when the scheme has
                                      // no valid surfaceContainerLow.
                                      return s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface;
                                  },
                                  [this] { call(); });
        call_->setObjectName(QStringLiteral("customerCall"));
        row->addWidget(whatsapp_);
        row->addWidget(call_);
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

void CustomerContactCard::retranslate() {
    if (whatsapp_) whatsapp_->setToolTip(QStringLiteral("WhatsApp"));
    if (call_) call_->setToolTip(ctx::tr2(this, QStringLiteral("Call"), QStringLiteral("اتصال")));
}

void CustomerContactCard::call() {
    if (links_) links_->call(phone_);
}

void CustomerContactCard::openWhatsapp() {
    // Without links it ends silently; the message below is for a link that was refused or could
    // not be opened.
    if (!links_) return;
    if (links_->whatsapp(phone_, onSite_)) return;
    ctx::showSnackBarMessage(this, QStringLiteral("alert-circle"),
                             ctx::tr2(this, QStringLiteral("WhatsApp is not installed"), QStringLiteral("واتساب غير مثبت")),
                             true);
}

void CustomerContactCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(s.outlineVariant.isValid() ? s.outlineVariant : s.outline, 1));
    p.setBrush(s.surface);
    // The 1 px pen is centred on the outline, so moving it in by half a pixel keeps the whole
    // stroke inside the widget instead of clipping its outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace delivery
