/*
 * Builds an inline error strip and a loading placeholder out of small kit widgets in box layouts.
 * The banner paints its own fill and border beneath its children. Colours are looked up in the
 * scheme through the widget and not stored, so they can follow the theme.
 */
#include "ui_kit/widgets/feedback/vanto_banner.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {
class BannerGlyph : public QWidget {
public:
    BannerGlyph() { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(p, QRectF(rect()), QStringLiteral("alert-triangle"), ctx::colorScheme(this).error);
    }
};
}  // namespace

VantoBanner::VantoBanner(const QString& message, AppTextLink* action, VantoBannerTone, QWidget* parent)
    : QWidget(parent), action_(action) {
    setObjectName(QStringLiteral("vantoBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(0);
    // Top alignment keeps the glyph beside the first line when the message wraps.
    row->addWidget(new BannerGlyph, 0, Qt::AlignTop);
    row->addSpacing(8);
    auto* text = new KitText(message, TextRole::bodySmall);
    text->setObjectName(QStringLiteral("bannerMessage"));
    text->setMaxLines(0);
    text->setLineHeight(1.4);
    // Takes the container colour first and the plain error one when it is unset, the same step
    // that paintEvent() takes for the fill.
    text->setColor([](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        return s.onErrorContainer.isValid() ? s.onErrorContainer : s.onError;
    });
    row->addWidget(text, 1, Qt::AlignTop);
    // Adding the link to the row makes the banner its parent, so it is deleted with the banner.
    // Without a link its gap is left out too.
    if (action) {
        row->addSpacing(8);
        row->addWidget(action, 0, Qt::AlignTop);
    }
}

void VantoBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const QColor fill = s.errorContainer.isValid() ? s.errorContainer : s.error;
    p.setPen(QPen(withAlpha(s.error, 0.35), 1));
    p.setBrush(withAlpha(fill, 0.35));
    // Half the pen's width is taken off each side so the border is not clipped: in a strip 300
    // wide it runs from 0.5 to 299.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

SetupSectionLoading::SetupSectionLoading(double height, QWidget* parent) : QWidget(parent) {
    // The cast drops any fraction, so 120.7 gives 120.
    setFixedHeight(int(height));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new AppSpinner(24, 2.5), 0, Qt::AlignCenter);
}
