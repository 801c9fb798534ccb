/*
 * Builds the closing view of the setup as one vertical column: a painted badge, a centred title
 * and message, a card with four summary rows and the button that runs onContinue. All content is
 * set in the constructor, and afterwards only the button stays reachable, through button(). The
 * row labels are picked in English or Arabic while the view is built, whereas the values arrive as
 * finished text from the caller.
 */
#include "features/location/view/widgets/setup/steps/setup_success_view.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/setup/setup_summary.h"
#include "features/location/view/widgets/setup/steps/confirm_step.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// An 84 circle in a light tint of the success colour with a check mark.
class SuccessIcon : public QWidget {
public:
    // The fixed size matters because paintEvent places the check mark at fixed coordinates that
    // assume 84 by 84.
    SuccessIcon() { setFixedSize(84, 84); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colour is looked up on each paint rather than stored, so a repaint uses what the
        // theme gives at that moment.
        const QColor success = ctx::colors(this).success;
        p.setPen(QPen(withAlpha(success, 0.35), 1.5));
        p.setBrush(withAlpha(success, 0.12));
        // The pen is 1.5 wide and centred on the outline, so it reaches 0.75 outwards; the inset
        // of 1 keeps the ring from being cut off at the widget's edge.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The mark is centred: 24 before it, 36 for the icon and 24 after it add up to 84.
        KitIcons::paint(p, QRectF(24, 24, 36, 36), QStringLiteral("circle-check"), success, 1.8);
    }
};

}  // namespace

SetupSuccessView::SetupSuccessView(const QString& tenantName, const QString& tenantInitials,
                                   const QString& locationName, const QString& deviceLabel,
                                   std::function<void()> onContinue, const QString& modeLabel, bool isPersonal,
                                   const QString& title, const QString& message, const QString& buttonLabel,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("setupSuccessView"));
    setMaximumWidth(640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The icon is created without a parent; adding it to the installed layout makes this view its
    // parent.
    column->addWidget(new SuccessIcon, 0, Qt::AlignHCenter);
    auto* heading = new KitText(title, TextRole::headlineMedium, this);
    heading->setObjectName(QStringLiteral("successTitle"));
    heading->setWeight(700);
    heading->setMaxLines(0);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(heading);
    auto* body = new KitText(message, TextRole::bodyMedium, this);
    body->setObjectName(QStringLiteral("successMessage"));
    body->setMaxLines(0);
    body->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(body);
    // The mode icon follows isPersonal while the mode text is modeLabel, so the caller has to pass
    // a matching pair.
    std::vector<QWidget*> rows{
        new SetupSummaryRow(new SetupMonogram(tenantInitials), ctx::tr2(this, QStringLiteral("Tenant"), QStringLiteral("الشركة")),
                            tenantName),
        new SetupSummaryRow(new SetupIconCircle(QStringLiteral("map-pin")),
                            ctx::tr2(this, QStringLiteral("Location"), QStringLiteral("الموقع")), locationName),
        new SetupSummaryRow(new SetupIconCircle(QStringLiteral("devices")),
                            ctx::tr2(this, QStringLiteral("Device"), QStringLiteral("الجهاز")), deviceLabel),
        new SetupSummaryRow(new SetupIconCircle(setupModeIcon(isPersonal)),
                            ctx::tr2(this, QStringLiteral("Mode"), QStringLiteral("الوضع")), modeLabel)};
    column->addWidget(new SetupSummaryCard(std::move(rows), this));
    AppActionButton::Options options;
    options.style = AppButtonStyles::primaryStyle();
    button_ = new AppActionButton(buttonLabel, std::move(onContinue), options, this);
    button_->setObjectName(QStringLiteral("successContinue"));
    column->addWidget(button_);
}
