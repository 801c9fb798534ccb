#include "ui_kit/widgets/setup/setup_sections.h"

#include "ui_kit/widgets/holder_layout.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>

#include "ui_kit/widgets/setup/setup_summary.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/kit_icons.h"

namespace setup_sections {

QScrollArea* scrollArea(QWidget* content, QWidget* parent) {
    QScrollArea* scroll = seeThroughScrollArea(content, parent);
    // The card or page behind shows through, not the window colour.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget#qt_scrollarea_viewport, "
                                         "QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}

QWidget* listState(bool loading, const std::optional<QString>& errorMessage, const std::function<void()>& onRetry,
                   QWidget* owner) {
    if (loading) return new SetupSectionLoading(120, owner);
    if (errorMessage)
        return new SetupSectionError(*errorMessage, onRetry,
                                     ctx::tr2(owner, QStringLiteral("Retry"), QStringLiteral("إعادة المحاولة")), owner);
    return nullptr;
}

void replace(QPointer<QWidget>& slot, QWidget* next, QBoxLayout* holder) {
    if (slot) {
        slot->hide();
        slot->deleteLater();
    }
    slot = next;
    holder->addWidget(next);
}

TintBadge::TintBadge(QString icon, QString text, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), text_(std::move(text)) {
    if (!icon_.isEmpty()) setFixedSize(56, 56);
}

TintBadge* TintBadge::glyph(const QString& icon, QWidget* parent) { return new TintBadge(icon, {}, parent); }

TintBadge* TintBadge::count(int value, QWidget* parent) {
    auto* badge = new TintBadge({}, QString::number(value), parent);
    badge->setObjectName(QStringLiteral("registeredCount"));
    return badge;
}

QSize TintBadge::sizeHint() const {
    if (!icon_.isEmpty()) return QSize(56, 56);
    const QFontMetrics m(ctx::font(this, TextRole::labelSmall, 700));
    return QSize(std::max(24, m.horizontalAdvance(text_) + 16), 22);
}

void TintBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(s.primary, 0.12));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    if (!icon_.isEmpty()) {
        KitIcons::paint(p, QRectF(16, 16, 24, 24), icon_, s.primary);
        return;
    }
    p.setPen(s.primary);
    p.setFont(ctx::font(this, TextRole::labelSmall, 700));
    p.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace setup_sections
