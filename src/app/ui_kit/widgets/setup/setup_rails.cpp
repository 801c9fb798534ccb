/*
 * Builds the setup wizard's step rails and the header of its sidebar. setupStepInfo() supplies a
 * title and an icon for each step, setupSteps() turns them into a numbered list, and both rails
 * feed that list to a stepper, one vertical and one horizontal. The header stacks a painted
 * eyebrow, a title and a body text. The texts are looked up during construction and stored as
 * plain strings, so a language change needs these widgets built anew.
 */
#include "ui_kit/widgets/setup/setup_rails.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/widgets/setup/setup_sections.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_stepper.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

std::vector<AppStepItem> setupSteps(const QWidget* context) {
    std::vector<AppStepItem> items;
    int position = 1;
    // The order of this list is the order on screen and also gives the numbers: tenant is "Step 1"
    // and device is "Step 4". A new step has to be added here as well as in the two switches
    // below.
    for (SetupStepId id : {SetupStepId::tenant, SetupStepId::userType, SetupStepId::location, SetupStepId::device}) {
        const SetupStepInfo info = setupStepInfo(context, id);
        const QString n = QString::number(position++);
        items.push_back(AppStepItem{info.icon, info.title,
                                    ctx::tr2(context, QStringLiteral("Step ") + n, QStringLiteral("الخطوة ") + n)});
    }
    return items;
}

// Installs the layout on `owner`, which then owns it; the result is returned only so that widgets
// can be added.
QVBoxLayout* bare(QWidget* owner) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The eyebrow: a short primary bar, then the caption in small bold primary type.
class Eyebrow : public QWidget {
public:
    explicit Eyebrow(QString text) : text_(std::move(text)) { setObjectName(QStringLiteral("setupEyebrow")); }
    QSize sizeHint() const override {
        const QFontMetrics metrics(ctx::font(this, TextRole::labelSmall, 700));
        // The caption starts 11 pixels in, 3 for the bar and 8 for the gap, with 2 spare at the
        // end: a caption 90 wide asks for 103. The height never falls below 16, so the 14-pixel
        // bar fits. The font must be the one used in paintEvent().
        return QSize(11 + metrics.horizontalAdvance(text_) + 2, std::max(16, metrics.height()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor primary = ctx::colorScheme(this).primary;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The bar stands at the leading edge, which is the right one in a right-to-left layout,
        // and is centred vertically: a height of 16 puts its top at 1.
        const QRectF bar(rtl ? width() - 3 : 0, (height() - 14) / 2.0, 3, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(primary);
        p.drawRoundedRect(bar, 1.5, 1.5);
        p.setPen(primary);
        p.setFont(ctx::font(this, TextRole::labelSmall, 700));
        // The 11 pixels are taken off on the bar's side, matching sizeHint().
        const QRect text = rtl ? rect().adjusted(0, 0, -11, 0) : rect().adjusted(11, 0, 0, 0);
        p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text_);
    }

private:
    QString text_;
};

}  // namespace

QString describe(SetupStepId id) {
    switch (id) {
    case SetupStepId::tenant: return QStringLiteral("SetupStepId.tenant");
    case SetupStepId::userType: return QStringLiteral("SetupStepId.userType");
    case SetupStepId::location: return QStringLiteral("SetupStepId.location");
    case SetupStepId::device: return QStringLiteral("SetupStepId.device");
    }
    // Reached only by a value outside the enumerators, which gives a null string. With no default
    // case, compilers can warn when a new step is left out of the switch.
    return {};
}

SetupStepInfo setupStepInfo(const QWidget* context, SetupStepId id) {
    switch (id) {
    case SetupStepId::tenant:
        return {ctx::tr2(context, QStringLiteral("Select tenant"), QStringLiteral("اختر الشركة")), QStringLiteral("building")};
    case SetupStepId::userType:
        return {ctx::tr2(context, QStringLiteral("Choose Setup Type"), QStringLiteral("اختر طريقة الإعداد")),
                QStringLiteral("settings-automation")};
    case SetupStepId::location:
        return {ctx::tr2(context, QStringLiteral("Pick a location"), QStringLiteral("اختر الموقع")), QStringLiteral("map-pin")};
    case SetupStepId::device:
        return {ctx::tr2(context, QStringLiteral("Name this device"), QStringLiteral("تسمية هذا الجهاز")),
                QStringLiteral("devices")};
    }
    // A value outside the enumerators yields an empty title and icon.
    return {};
}

SetupVerticalRail::SetupVerticalRail(int currentStep, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupVerticalRail"));
    auto* stepper = new AppStepper(setupSteps(this), currentStep, Qt::Vertical, false);
    stepper->setObjectName(QStringLiteral("setupStepper"));
    // The vertical stepper goes through the scroll area helper, while the horizontal one below is
    // placed straight into its column.
    bare(this)->addWidget(setup_sections::scrollArea(stepper, this));
}

SetupMobileRail::SetupMobileRail(int currentStep, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupMobileRail"));
    auto* stepper = new AppStepper(setupSteps(this), currentStep, Qt::Horizontal, false);
    // Both rails give their stepper the same object name, so a lookup by name works in either one.
    stepper->setObjectName(QStringLiteral("setupStepper"));
    bare(this)->addWidget(stepper);
}

SetupSidebarHeader::SetupSidebarHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupSidebarHeader"));
    auto* column = bare(this);
    // Replaces the zero spacing set by bare().
    column->setSpacing(8);
    column->addWidget(
        new Eyebrow(ctx::tr2(this, QStringLiteral("FIRST-TIME SETUP"), QStringLiteral("الإعداد الأولي"))), 0,
        Qt::AlignLeading);
    auto* title = new KitText(ctx::tr2(this, QStringLiteral("Bind this device to a location"),
                                       QStringLiteral("اربط هذا الجهاز بموقع")),
                              TextRole::titleMedium);
    title->setWeight(700);
    title->setMaxLines(0);
    column->addWidget(title);
    auto* body = new KitText(
        ctx::tr2(this,
                 QStringLiteral("Connect this terminal to your organisation. Takes less than 2 minutes — everything can "
                                "be changed later from Admin settings."),
                 QStringLiteral("اربط هذا الجهاز بمنظمتك. تستغرق العملية أقل من دقيقتين — يمكن تعديل كل شيء لاحقًا من "
                                "إعدادات المسؤول.")),
        TextRole::bodySmall);
    body->setMaxLines(0);
    // Given as a function of the widget, so the colour is not fixed here at construction.
    body->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    column->addWidget(body);
}
