/*
 * Builds the content pane of one admin section and gives a section without an editor of its own a
 * placeholder view. AdminSectionDetail picks its single child once, in the constructor, so showing
 * another section takes a new instance. The context widget supplies the language before the new
 * widgets are attached anywhere. The placeholder's texts are therefore fixed when it is built,
 * while colours are looked up later, during painting or through functions that receive a widget.
 */
#include "features/admin/view/widgets/admin_section_detail.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "features/admin/view/widgets/sections/device_naming_section.h"
#include "features/admin/view/widgets/sections/location_binding_section.h"
#include "features/admin/view/widgets/sections/section_header.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "features/admin/view/widgets/shared/admin_icon.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

QColor muted(const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }

// The card of the coming-soon view.
class ComingSoonCard : public QWidget {
public:
    ComingSoonCard() { setObjectName(QStringLiteral("comingSoonCard")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(QPen(withAlpha(s.outlineVariant, 0.6), 1));
        p.setBrush(s.surface);
        // The border is centred on its path, so the rectangle is pulled in by half a pixel: a card
        // 300 wide is outlined from 0.5 to 299.5 and the stroke stays inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

// The round badge with the wrench and screwdriver.
AppIconBadge* toolsBadge() {
    // Uses primary when the scheme has no valid tertiary colour. The scheme is read from the
    // widget passed in, not fixed here.
    const auto tone = [](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        return s.tertiary.isValid() ? s.tertiary : s.primary;
    };
    AppIconBadge::Options options;
    options.icon = QStringLiteral("tools");
    options.side = 64;
    options.margin = 0.5;
    options.inset = 18;
    options.ink = tone;
    // Captures tone by value, because the options are handed to the badge and outlive the locals
    // of this function.
    options.border = [tone](const QWidget* w) { return withAlpha(tone(w), 0.25); };
    options.fill = [](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        return withAlpha(s.tertiaryContainer.isValid() ? s.tertiaryContainer : s.primary, 0.7);
    };
    return new AppIconBadge(std::move(options));
}

}  // namespace

// The title is fetched in the language of the words around it, and the fixed parts carry the
// blanks at the joints.
QString AdminComingSoonView::sentence(AdminSection section, bool arabic) {
    const QString title = admin_sections::title(section, arabic);
    if (arabic) return QStringLiteral("ستتمكّن من إعداد ") + title + QStringLiteral(" من هنا في إصدار قادم.");
    return title + QStringLiteral(" will be configurable from here in an upcoming release.");
}

AdminComingSoonView::AdminComingSoonView(AdminSection section, QWidget* context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("adminComingSoon"));
    const bool ar = admin_ui::arabicLabels(context);
    const QString title = admin_sections::title(section, ar);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    addSectionHeader(column, {title}, title, admin_sections::description(section, ar));
    column->addSpacing(20);

    auto* card = new ComingSoonCard;
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(24, 36, 24, 36);
    inner->setSpacing(0);
    inner->addWidget(toolsBadge(), 0, Qt::AlignHCenter);
    inner->addSpacing(16);
    auto* soon = new KitText(admin_ui::tr(context, "Coming soon", "قريباً"), TextRole::titleMedium);
    soon->setObjectName(QStringLiteral("comingSoonTitle"));
    soon->setWeight(700);
    soon->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    inner->addWidget(soon, 0, Qt::AlignHCenter);
    inner->addSpacing(8);
    auto* text = new KitText(sentence(section, ar), TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("comingSoonSentence"));
    // Zero sets no line limit, so a long title makes the sentence wrap instead of being cut.
    text->setMaxLines(0);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text->setColor(muted);
    text->setMaximumWidth(420);
    // The stretches 1, 10 and 1 divide the width: of 360 the text gets about 300. Once its share
    // would pass 420 the maximum holds it, and the two sides take the rest evenly.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(text, 10);
    centred->addStretch(1);
    inner->addLayout(centred);
    inner->addSpacing(16);
    VantoBadge::Options o;
    o.size = VantoBadgeSize::md;
    o.uppercase = true;
    auto* badge = new VantoBadge(VantoBadgeTone::tertiary, admin_ui::tr(context, "IN ACTIVE DEVELOPMENT", "قيد التطوير الفعلي"), o);
    badge->setObjectName(QStringLiteral("inDevelopmentBadge"));
    inner->addWidget(badge, 0, Qt::AlignHCenter);
    column->addWidget(card);
    // Takes the spare height, so the card stays at the top instead of growing with the pane.
    column->addStretch(1);
}

AdminSectionDetail::AdminSectionDetail(AdminSection section, QWidget* context, const AdminPanelServices& services,
                                       QWidget* parent)
    : QWidget(parent), section_(section) {
    setObjectName(QStringLiteral("adminSectionDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* content = nullptr;
    // Both tests ask isComingSoon first, so a section flagged there shows the placeholder even
    // though it has an editor. A section with no branch of its own also ends there, so content is
    // set on every path before addWidget, which makes it a child of this widget.
    if (!admin_sections::isComingSoon(section) && section == AdminSection::locationBinding)
        content = new LocationBindingSection(context, services);
    else if (!admin_sections::isComingSoon(section) && section == AdminSection::deviceNaming)
        content = new DeviceNamingSection(context, services.binding);
    else
        content = new AdminComingSoonView(section, context);
    layout->addWidget(content);
}
