/*
 * Builds the title line in one pass: an outer column holds the row of accent bar, title, suffix
 * and close button, and the divider goes under that row. The compact flag is read from the
 * context's device class before the layout is built, so the margins and the button height stay as
 * first chosen even when the window is resized. The close button runs the caller's callback and
 * nothing else; closing the modal is the callback's work.
 */
#include "ui_kit/widgets/modals/app_modal_header.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/layout/device_class.h"
#include "ui_kit/widgets/buttons/app_close_button.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

class AccentBar : public QWidget {
public:
    AccentBar() { setFixedSize(3, 23); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ctx::colorScheme(this).primary);
        p.drawRoundedRect(QRectF(rect()), 1.5, 1.5);
    }
};

}  // namespace

AppModalHeader::AppModalHeader(const QString& title, std::function<void()> onClose, std::optional<TitleSuffix> suffix,
                               bool headerDivider, const QWidget* context)
    : compact_(isCompactSize(deviceClassWith(context))) {
    setObjectName(QStringLiteral("appModalHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(compact_ ? QMargins(20, 2, 20, 8) : QMargins(24, 14, 24, 14));
    row->addWidget(new AccentBar, 0, Qt::AlignVCenter);
    row->addSpacing(10);
    title_ = new KitText(title, TextRole::titleMedium);
    title_->setObjectName(QStringLiteral("modalHeaderTitle"));
    title_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    title_->setMinimumWidth(0);
    // Ignored drops the text's own width from the layout, so a long title takes the room left over
    // instead of widening the modal.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(title_, 1);
    if (suffix && !suffix->text.isEmpty()) {
        auto* s = new KitText(suffix->text, TextRole::titleMedium);
        s->setObjectName(QStringLiteral("modalHeaderSuffix"));
        if (suffix->color) s->setColor(suffix->color);
        if (suffix->weight) s->setWeight(suffix->weight);
        titleRow->addWidget(s, 0);
        // The title shrinks first; it is as wide as its text otherwise.
        title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        titleRow->addStretch(1);
        // The title gives up its stretch to the spacer just added, so the suffix follows the
        // title's text instead of being pushed to the far end.
        titleRow->setStretch(0, 0);
    }
    row->addLayout(titleRow, 1);
    close_ = new AppCloseButton(AppCloseButton::Look::circle, QSize(44, compact_ ? 24 : 44));
    close_->setObjectName(QStringLiteral("modalHeaderClose"));
    connect(close_, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        // Calling an empty std::function would throw, so a header without a callback ignores the
        // click.
        if (onClose) onClose();
    });
    row->addWidget(close_, 0, Qt::AlignVCenter);
    column->addLayout(row);
    if (headerDivider) column->addWidget(new AppDivider(AppDivider::Options{.thickness = 1, .vertical = false, .opacity = 1, .color = {}, .indent = 0, .endIndent = 0}));
}
