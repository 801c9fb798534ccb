/*
 * Builds the heading parts that admin sections share. The widgets are created without a parent,
 * and the layout they are added to hands them to its own widget.
 */
#include "features/admin/view/widgets/sections/section_header.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "features/admin/view/widgets/shared/admin_accent_heading.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"


// Appends to the end of the column, so call it before adding the section's content. No space is
// added after the description; the caller chooses that gap.
void addSectionHeader(QVBoxLayout* column, const QStringList& trail, const QString& title, const QString& description) {
    column->addWidget(new AdminBreadcrumb(trail));
    column->addSpacing(14);
    auto* headline = new KitText(title, TextRole::headlineSmall);
    headline->setObjectName(QStringLiteral("sectionHeadline"));
    headline->setWeight(700);
    column->addWidget(headline);
    column->addSpacing(6);
    auto* text = new KitText(description, TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("sectionDescription"));
    text->setMaxLines(0);
    text->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    column->addWidget(text);
}

// The caller must add the returned heading to a layout. The false leaves out the rule, so only the
// accent bar is painted.
QWidget* sectionSubheading(const QString& text) {
    auto* heading = new AdminAccentHeading(text, [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; },
                                           false, TextRole::labelMedium);
    heading->setObjectName(QStringLiteral("sectionSubheading"));
    return heading;
}
