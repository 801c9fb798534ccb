/*
 * Switches one slot between a summary of the current binding and the rebind wizard. rebuild()
 * creates the view that editing_ asks for and puts it in place of the old one; the Edit button and
 * the wizard's close callback both get there through setEditing(). The summary is a fixed picture
 * of the snapshot it was built from, so a new snapshot means a new view, except while the wizard
 * is open.
 */
#include "features/admin/view/widgets/sections/location_binding_section.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/helpers/clock.h"
#include "core/state/scope.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/widgets/rebind/location_rebind_wizard.h"
#include "features/admin/view/widgets/sections/binding_card.h"
#include "features/location/api/setup_records.h"
#include "ui_kit/widgets/setup/setup_summary.h"
#include "features/admin/view/widgets/sections/binding_info.h"
#include "features/admin/view/widgets/sections/section_header.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "features/admin/view/widgets/shared/admin_icon.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

const QColor kAmber(0xFF, 0xB3, 0x00);
const QColor kOrange(0xF5, 0x7C, 0x00);

// A light amber note with an orange warning triangle.
class WarningNote : public QWidget {
public:
    explicit WarningNote(const QString& text) {
        setObjectName(QStringLiteral("bindingWarningNote"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        // Aligned to the top so the triangle stays beside the first line when the text wraps.
        row->addWidget(new AdminIcon(QStringLiteral("alert-triangle"), 20, [](const QWidget*) { return kOrange; }), 0,
                       Qt::AlignTop);
        auto* label = new KitText(text, TextRole::bodySmall);
        label->setMaxLines(0);
        label->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = kAmber;
        // The tint is a little stronger on a dark theme, 0.14 against 0.10, while the border keeps
        // the same strength on both.
        fill.setAlphaF(ctx::isDark(this) ? 0.14 : 0.10);
        QColor border = kAmber;
        border.setAlphaF(0.6);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        // The half-pixel inset keeps the 1 px outline inside the widget: at a width of 200 its
        // centre runs from 0.5 to 199.5, so the stroke covers 0 to 200 and is not cut off at the
        // edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

QWidget* statusTag(bool active, const QWidget* context) {
    VantoBadge::Options o;
    o.size = VantoBadgeSize::md;
    auto* tag = new VantoBadge(active ? VantoBadgeTone::success : VantoBadgeTone::neutral,
                               active ? admin_ui::tr(context, "Active", "نشط") : admin_ui::tr(context, "Inactive", "غير نشط"), o);
    tag->setObjectName(QStringLiteral("bindingStatusTag"));
    return tag;
}

// The current binding with its warning and the Edit button.
QWidget* bindingInfoView(QWidget* context, const AppSessionSnapshotPtr& snapshot, std::function<void()> onEdit) {
    // Created without a parent; rebuild() adds it to the section's column, which then gives it the
    // section as parent and owner.
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("bindingInfoView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = admin_ui::tr(context, "Location binding", "ربط الموقع");
    addSectionHeader(column, {title}, title,
                     admin_ui::tr(context,
                                  "This device is currently bound to a single location. Reassigning will disconnect it from "
                                  "the current location and route all transactions through the new one.",
                                  "هذا الجهاز مرتبط حالياً بموقع واحد. إعادة الربط ستفصله عن الموقع الحالي وتُحوِّل جميع "
                                  "العمليات إلى الموقع الجديد."));
    column->addSpacing(24);
    column->addWidget(sectionSubheading(admin_ui::tr(context, "CURRENT BINDING", "الربط الحالي")));
    column->addSpacing(12);

    // Read once for the whole view, so every row describes the same snapshot. Nothing here updates
    // the rows later.
    const BindingInfo info = BindingInfo::of(snapshot, admin_ui::languageCode(context));
    std::vector<QWidget*> rows;
    // The SetupTenant is a temporary that carries just the name, made only to get its initials for
    // the monogram.
    rows.push_back(new SetupSummaryRow(new SetupMonogram(SetupTenant{{}, info.tenantName, {}}.initials()),
                                       admin_ui::tr(context, "Tenant", "المنظمة"), info.tenantName));
    rows.push_back(new SetupSummaryRow(new SetupIconCircle(QStringLiteral("map-pin")),
                                       admin_ui::tr(context, "Location", "الموقع"), info.locationName));
    rows.push_back(new SetupSummaryRow(new SetupIconCircle(QStringLiteral("devices")),
                                       admin_ui::tr(context, "Device", "الجهاز"), info.deviceName));
    // The icon, the text and the tag all follow info.bound, so they cannot contradict each other.
    rows.push_back(new SetupSummaryRow(new SetupIconCircle(QStringLiteral("circle-check"), info.bound),
                                       admin_ui::tr(context, "Status", "الحالة"),
                                       info.bound ? admin_ui::tr(context, "Active", "نشط")
                                                  : admin_ui::tr(context, "Not bound", "غير مرتبط"),
                                       statusTag(info.bound, context)));
    column->addWidget(new BindingCard(std::move(rows)));
    column->addSpacing(16);
    column->addWidget(new WarningNote(admin_ui::tr(
        context,
        "Reassigning will disconnect this device from its current location. Complete any in-progress transactions first.",
        "إعادة الربط ستفصل هذا الجهاز عن موقعه الحالي. يُرجى إنهاء أي عمليات جارية أولاً.")));
    column->addSpacing(20);
    AppActionButton::Options o;
    o.icon = QStringLiteral("pencil");
    o.iconColor = QColor(Qt::white);
    o.style = AppButtonStyles::primaryStyle();
    // onEdit ends in setEditing(true), which replaces this very view while the button's callback
    // is still running; see the delayed deletion in rebuild().
    auto* edit = new AppActionButton(admin_ui::tr(context, "Edit", "تعديل"), std::move(onEdit), o);
    edit->setObjectName(QStringLiteral("bindingEditButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return view;
}

}  // namespace

LocationBindingSection::LocationBindingSection(QWidget* context, AdminPanelServices services, QWidget* parent)
    : QWidget(parent), context_(context), services_(std::move(services)) {
    setObjectName(QStringLiteral("locationBindingSection"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Gives the section content from the start; editing_ is still false, so this is the summary.
    // The first show builds it again.
    rebuild();
}

void LocationBindingSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // One subscription serves the section's whole life; later shows neither connect again nor
    // rebuild.
    if (following_) return;
    following_ = true;
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this))
        connect(scope, &AppSessionScope::snapshotChanged, this, [this] {
            // A rebuild during editing would replace the wizard with a fresh one and lose the
            // user's progress. The missed snapshot is not lost, since closing the wizard rebuilds
            // the summary from the latest one.
            if (!editing_) rebuild();
        });
    rebuild();  // the snapshot where the section now stands
}

void LocationBindingSection::setEditing(bool editing) {
    // Without this check, setting true twice would restart an open wizard.
    if (editing == editing_) return;
    editing_ = editing;
    rebuild();
}

void LocationBindingSection::rebuild() {
    QWidget* next = nullptr;
    // The new view is made before the old one is touched, so the slot passes straight from one to
    // the other.
    if (editing_) {
        // The clock the root provides paces the wizard's paging.
        next = new LocationRebindWizard([this] { setEditing(false); }, Scope::of<Clock>(this), services_);
    } else {
        next = bindingInfoView(context_, AdminAccessGuard::snapshotOf(this), [this] { setEditing(true); });
    }
    // Null only on the first call, made by the constructor; after that the new view takes over the
    // old one's place in the column.
    if (content_) {
        column_->replaceWidget(content_, next);
        // The old view remains a child of the section until it is deleted, so it has to be hidden
        // now.
        content_->hide();
        // Deletion waits for the event loop because this call often comes from the old view's own
        // button or close callback. Deleting it at once would destroy the object whose code is
        // still running.
        content_->deleteLater();
    } else {
        column_->addWidget(next);
    }
    // A child added to a parent that is already visible starts hidden, so it is shown explicitly.
    next->show();
    content_ = next;
    // Lays the column out now instead of at the next layout event, so the new view does not first
    // appear with a stale geometry.
    column_->activate();
}
