/*
 * Provides the heading and outer layout shared by the setup steps: a chip, title and subtitle
 * stacked in one widget, and a function that places it above a step's content.
 */
#include "features/location/view/widgets/setup/steps/setup_step_intro.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui_kit/widgets/setup/setup_accent.h"
#include "ui_kit/widgets/cards/app_two_tone_heading.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/context_extension.h"

SetupStepChip::SetupStepChip(const QString& label, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupStepChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new AppStatusChip(label, setupAccent()));
    // Takes the spare width, so the chip keeps its natural size at the leading edge.
    row->addStretch(1);
}

SetupStepIntro::SetupStepIntro(const QString& eyebrow, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("setupStepIntro"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SetupStepChip(eyebrow, this));
    auto* heading = new AppTwoToneHeading(title);
    heading->setObjectName(QStringLiteral("setupStepTitle"));
    column->addWidget(heading);
    auto* body = new KitText(subtitle, TextRole::bodyMedium);
    body->setObjectName(QStringLiteral("setupStepSubtitle"));
    body->setMaxLines(0);
    body->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    column->addWidget(body);
}

// Installs the layout on owner, so call it once per step and only on a widget without a layout.
// Both widgets become children of owner, which then deletes them. The content alone has a stretch
// factor, so extra height goes to it and not to the intro.
QWidget* setupStepFrame(QWidget* owner, SetupStepIntro* intro, QWidget* content) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(intro);
    column->addWidget(content, 1);
    return owner;
}
