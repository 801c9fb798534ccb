/*
 * Builds the navigation side of the device setup wizard: a vertical rail, a horizontal rail and a
 * sidebar heading, with texts in English and Arabic. Both rails draw the same step list from
 * setupSteps, which asks setupStepInfo for each title and icon, so a step is changed in one place
 * for both layouts. Each rail constructor hands the current step straight to its stepper. The
 * widgets are created without a parent and get one when they are added to a layout or scroll area.
 */
#include "features/location/view/widgets/setup/shell/setup_rails.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_stepper.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

// The order of the ids in the loop is the order of the wizard and gives the numbers: tenant is
// step 1, userType 2, location 3 and device 4. A new step must be added here as well as in the two
// switches below.
std::vector<AppStepItem> setupSteps(const QWidget* context) {
    std::vector<AppStepItem> items;
    int position = 1;
    for (SetupStepId id : {SetupStepId::tenant, SetupStepId::userType, SetupStepId::location, SetupStepId::device}) {
        const SetupStepInfo info = setupStepInfo(context, id);
        // The post-increment hands out the old value, so the first item reads "Step 1" and the
        // last "Step 4".
        const QString n = QString::number(position++);
        items.push_back(AppStepItem{info.icon, info.title,
                                    ctx::tr2(context, QStringLiteral("Step ") + n, QStringLiteral("الخطوة ") + n)});
    }
    return items;
}

// Passing the owner to the constructor installs the layout on it, so the owner must not have a
// layout yet. Callers may change the zero spacing afterwards, as the sidebar header does.
QVBoxLayout* bare(QWidget* owner) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The eyebrow's short bar in the primary colour.
class EyebrowBar : public QWidget {
public:
    EyebrowBar() { setFixedSize(3, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colour is read on every paint, so a repaint after a theme change picks up the new
        // primary.
        p.setBrush(ctx::colorScheme(this).primary);
        // The radius of 1.5 is half the fixed width of 3, which makes both ends fully round.
        p.drawRoundedRect(QRectF(rect()), 1.5, 1.5);
    }
};

}  // namespace

// Gives the enumerator's name, untranslated, unlike setupStepInfo. A value outside the four cases
// yields an empty string.
QString describe(SetupStepId id) {
    switch (id) {
    case SetupStepId::tenant: return QStringLiteral("SetupStepId.tenant");
    case SetupStepId::userType: return QStringLiteral("SetupStepId.userType");
    case SetupStepId::location: return QStringLiteral("SetupStepId.location");
    case SetupStepId::device: return QStringLiteral("SetupStepId.device");
    }
    return {};
}

// The braces fill the title first and the icon name second. The context decides the language at
// the time of the call, so a stored result keeps the language it was made in.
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
    return {};
}

SetupVerticalRail::SetupVerticalRail(int currentStep, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupVerticalRail"));
    auto* scroll = new QScrollArea;
    // Lets the stepper grow with the viewport instead of staying at its size hint. With the
    // horizontal bar off, a long rail scrolls only vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stops the viewport from filling itself with its own palette colour.
    scroll->viewport()->setAutoFillBackground(false);
    auto* stepper = new AppStepper(setupSteps(this), currentStep, Qt::Vertical, false);
    stepper->setObjectName(QStringLiteral("setupStepper"));
    scroll->setWidget(stepper);
    bare(this)->addWidget(scroll);
}

SetupMobileRail::SetupMobileRail(int currentStep, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupMobileRail"));
    // Same steps as the vertical rail, but laid out directly in the widget, with no scroll area
    // around them.
    auto* stepper = new AppStepper(setupSteps(this), currentStep, Qt::Horizontal, false);
    stepper->setObjectName(QStringLiteral("setupStepper"));
    bare(this)->addWidget(stepper);
}

SetupSidebarHeader::SetupSidebarHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupSidebarHeader"));
    auto* column = bare(this);
    column->setSpacing(8);
    auto* eyebrowRow = new QHBoxLayout;
    eyebrowRow->setSpacing(8);
    eyebrowRow->addWidget(new EyebrowBar);
    auto* eyebrow = new KitText(ctx::tr2(this, QStringLiteral("FIRST-TIME SETUP"), QStringLiteral("الإعداد الأولي")),
                                TextRole::labelSmall);
    eyebrow->setWeight(700);
    // The colour is given as a function of the widget rather than a fixed value, so the scheme
    // isn't read here.
    eyebrow->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    eyebrowRow->addWidget(eyebrow);
    // The stretch takes the spare width and keeps the bar and its text together at the leading
    // edge.
    eyebrowRow->addStretch(1);
    column->addLayout(eyebrowRow);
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
    body->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    column->addWidget(body);
}
