/*
 * Offers two cards, personal login and shared device, and reports the tapped one to onSelect as
 * true or false. The cards sit in a scroll area below the step heading, stacked when compact and
 * side by side otherwise. The selection is drawn from the isPersonal value given at construction
 * and is not changed here by a tap.
 */
#include "features/location/view/widgets/setup/steps/user_type_pick_step.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/widgets/setup/setup_sections.h"
#include "features/location/view/widgets/setup/steps/setup_step_intro.h"
#include "ui_kit/widgets/cards/app_grid.h"
#include "ui_kit/widgets/cards/app_selectable_card.h"
#include "ui_kit/widgets/context_extension.h"

UserTypePickStep::UserTypePickStep(std::optional<bool> isPersonal, std::function<void(bool)> onSelect, bool compact,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("userTypePickStep"));
    auto* intro = new SetupStepIntro(
        ctx::tr2(this, QStringLiteral("Step 2 From 4"), QStringLiteral("الخطوة 2 من 4")),
        ctx::tr2(this, QStringLiteral("Choose Setup Type"), QStringLiteral("اختر نوع الإعداد")),
        ctx::tr2(this, QStringLiteral("Select whether this device will be assigned to an employee or a location."),
                 QStringLiteral("حدّد ما إذا كان هذا الجهاز سيُخصّص لموظف أو لموقع.")),
        this);
    // Makes the tap handler for one card: pick(true) returns a callback without arguments that
    // later calls onSelect(true). Both captures are copies, so the handler outlives this
    // constructor.
    auto pick = [onSelect](bool personal) {
        return [onSelect, personal] {
            if (onSelect) onSelect(personal);
        };
    };
    // Comparing the optional with true is also false when it is absent; testing the optional on
    // its own would only tell whether a choice exists.
    auto* personal = new AppIconChoiceCard(
        QStringLiteral("user"), ctx::tr2(this, QStringLiteral("Personal login"), QStringLiteral("تسجيل دخول شخصي")),
        ctx::tr2(this, QStringLiteral("Each person signs in with their own account on this device."),
                 QStringLiteral("يقوم كل شخص بتسجيل الدخول بحسابه الخاص على هذا الجهاز.")),
        isPersonal == true, pick(true), compact, this);
    personal->setObjectName(QStringLiteral("personalCard"));
    // The comparison with false is deliberate: for an absent value both this and the test above
    // are false, while a negated test of the first would select this card before any choice.
    auto* shared = new AppIconChoiceCard(
        QStringLiteral("users"), ctx::tr2(this, QStringLiteral("Shared store device"), QStringLiteral("جهاز متجر مشترك")),
        ctx::tr2(this, QStringLiteral("Device acts as the identity — anyone at the counter operates it."),
                 QStringLiteral(" يستخدمه أي شخص في الموقع")),
        isPersonal == false, pick(false), compact, this);
    shared->setObjectName(QStringLiteral("sharedCard"));

    // Has no parent yet; it is handed to the scroll area at the end, once its layout is filled.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(16);
    if (compact) {
        column->addWidget(personal);
        column->addWidget(shared);
    } else {
        // The wide layout puts the cards in two columns and caps the grid at 700, so they do not
        // stretch across a large window.
        AppGrid::Options options;
        options.crossAxisCount = 2;
        options.childAspectRatio = 1.9;
        auto* grid = new AppGrid({personal, shared}, options);
        grid->setMaximumWidth(700);
        column->addWidget(grid);
    }
    // The stretch takes up spare height, which keeps the cards at the top.
    column->addStretch(1);
    setupStepFrame(this, intro, setup_sections::scrollArea(content, this));
}
