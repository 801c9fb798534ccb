/*
 * Builds the summary of the choices made in setup: a shared intro above a scrollable card with one
 * row per value. The constructor does all the work and the class has no setters, so other values
 * need a new ConfirmStep.
 */
#include "features/location/view/widgets/setup/steps/confirm_step.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/widgets/setup/setup_sections.h"
#include "ui_kit/widgets/setup/setup_summary.h"
#include "features/location/view/widgets/setup/steps/setup_step_intro.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"

ConfirmStep::ConfirmStep(const QString& tenantName, const QString& locationName, const QString& deviceLabel,
                         const QString& modeLabel, bool isPersonal, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("confirmStep"));
    auto* intro = new SetupStepIntro(
        ctx::tr2(this, QStringLiteral("Review"), QStringLiteral("مراجعة")),
        ctx::tr2(this, QStringLiteral("Summary Confirmation"), QStringLiteral("تأكيد الملخص")),
        ctx::tr2(this, QStringLiteral("Please review and confirm the submitted data."),
                 QStringLiteral("يرجى مراجعة البيانات المُدخلة وتأكيدها.")),
        this);
    auto* rows = new QWidget(this);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The table keeps both languages of each label beside its icon and value, and the loop below
    // picks the language. The rows appear in table order. isPersonal only chooses the mode icon
    // while modeLabel is shown as given, so the caller must pass a matching pair.
    const struct {
        QString en, ar, icon, value;
    } lines[] = {{QStringLiteral("Tenant"), QStringLiteral("الشركة"), QStringLiteral("building"), tenantName},
                 {QStringLiteral("Location"), QStringLiteral("الموقع"), QStringLiteral("map-pin"), locationName},
                 {QStringLiteral("Device"), QStringLiteral("الجهاز"), QStringLiteral("devices"), deviceLabel},
                 {QStringLiteral("Mode"), QStringLiteral("الوضع"), setupModeIcon(isPersonal), modeLabel}};
    for (const auto& line : lines)
        column->addWidget(new SetupSummaryRow(new SetupIconCircle(line.icon), ctx::tr2(this, line.en, line.ar), line.value,
                                              nullptr, rows));
    AppSectionCard::Options options;
    options.tinted = true;
    options.bodyPadding = QMarginsF(16, 12, 16, 12);
    auto* card = new AppSectionCard(rows, options, this);
    card->setObjectName(QStringLiteral("confirmCard"));
    card->setMaximumWidth(768);
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 2, 0, 2);
    holderColumn->addWidget(card);
    // Takes the height left under the card, so that the card stays at the top instead of
    // stretching.
    holderColumn->addStretch(1);
    // Runs last because it installs the layout on this widget and places the finished parts in it.
    setupStepFrame(this, intro, setup_sections::scrollArea(holder, this));
}
