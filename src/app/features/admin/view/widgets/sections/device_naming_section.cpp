/*
 * Shows the device's name in a card and renames it through the binding bloc. The constructor
 * builds the card, field and button; the first show fetches the bloc and subscribes to it and to
 * the session snapshot. Field callbacks, bloc states and snapshots all lead to render(), which
 * brings the card and button in line with the current data. submit() only queues a request, and
 * its outcome comes back through onBindingState().
 */
#include "features/admin/view/widgets/sections/device_naming_section.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/widgets/sections/binding_card.h"
#include "features/admin/view/widgets/sections/binding_info.h"
#include "features/admin/view/widgets/sections/section_header.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "ui_kit/widgets/setup/device_name_field.h"
#include "ui_kit/widgets/setup/setup_summary.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/text_controller.h"

// The labels take their language from context, as the section may have no parent yet. The pointer
// is kept and render() reads it again, so context must outlive the section's renders.
DeviceNamingSection::DeviceNamingSection(QWidget* context, std::function<std::shared_ptr<LocationBindingFlow>()> binding,
                                         QWidget* parent)
    : QWidget(parent), context_(context), name_(new TextController({}, this)), binding_(std::move(binding)) {
    setObjectName(QStringLiteral("deviceNamingSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = admin_ui::tr(context, "Device naming", "تسمية الجهاز");
    addSectionHeader(column, {title}, title,
                     admin_ui::tr(context, "Rename Device, new name will appears in reports, receipts, and the admin panel.",
                                  "تغيير اسم الجهازً ،سيظهر الاسم الجديد في التقارير والإيصالات ولوحة الإدارة."));
    column->addSpacing(24);
    column->addWidget(sectionSubheading(admin_ui::tr(context, "CURRENT DEVICE", "الجهاز الحالي")));
    column->addSpacing(12);
    cardSlot_ = new QVBoxLayout;
    cardSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(cardSlot_);
    column->addSpacing(20);
    auto* field = new DeviceNameField(name_, [this] { render(); }, std::nullopt);
    field->setObjectName(QStringLiteral("deviceNamingField"));
    column->addWidget(field);
    column->addSpacing(16);
    AppActionButton::Options o;
    o.icon = QStringLiteral("edit");
    o.style = AppButtonStyles::primaryStyle();
    button_ = new AppActionButton(admin_ui::tr(context, "Rename device", "إعادة تسمية الجهاز"), [this] { submit(); }, o);
    button_->setObjectName(QStringLiteral("renameDeviceButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(button_);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // Must come last, because render() uses both cardSlot_ and button_. There is no bloc yet, so
    // the button cannot show as loading here.
    render();
}

DeviceNamingSection::~DeviceNamingSection() = default;

void DeviceNamingSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show connects; otherwise hiding and showing the section again would add a
    // second set of connections and repeat each reaction.
    if (opened_) return;
    opened_ = true;
    bloc_ = binding_ ? binding_() : nullptr;
    if (bloc_) {
        // Takes the status found now as the baseline, so an outcome that was already there before
        // this show is not announced as a new one.
        lastStatus_ = bloc_->state().status;
        connect(bloc_.get(), &BlocBase::stateChanged, this, &DeviceNamingSection::onBindingState);
    }
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this))
        connect(scope, &AppSessionScope::snapshotChanged, this, [this] {
            fillFromSnapshot();
            render();
        });
    // The constructor's render may have run outside the session scope, so the name is read again
    // now that the section stands in its place.
    fillFromSnapshot();
    render();
}

QString DeviceNamingSection::currentName() const { return admin_naming::currentName(AdminAccessGuard::snapshotOf(this)); }

bool DeviceNamingSection::canRename() const { return admin_naming::canRename(name_->text(), currentName()); }

void DeviceNamingSection::fillFromSnapshot() {
    if (!name_->isEmpty()) return;  // what the user typed stays
    const AppSessionSnapshotPtr snapshot = AdminAccessGuard::snapshotOf(this);
    // A missing name leaves the field empty rather than filling in the "—" that currentName()
    // returns.
    name_->setText(snapshot && snapshot->deviceName ? *snapshot->deviceName : QString());
}

void DeviceNamingSection::submit() {
    // Checked here as well as on the button, since submit() is public and can be called while the
    // button is disabled.
    if (!bloc_ || !canRename()) return;
    bloc_->add(LocationBindingRenameDeviceRequested{name_->text().trimmed()});
}

void DeviceNamingSection::onBindingState() {
    // A copy, so the pointers that get_if takes below stay valid even if the bloc moves to another
    // state meanwhile.
    const BindStatus status = bloc_->state().status;
    // The bloc's state can change while its status stays the same; skipping those changes keeps a
    // message from showing twice.
    if (status == lastStatus_) return;
    // Stored before the outcome is handled, so a state change raised during the handling is
    // compared with this status and not with the previous one.
    lastStatus_ = status;
    if (const auto* renamed = std::get_if<BindStatusRenameSuccess>(&status)) {
        name_->setText(renamed->deviceName);
        ctx::showSnackBarMessage(this, QStringLiteral("circle-check"),
                                 admin_ui::tr(this, "Device renamed successfully", "تمت إعادة تسمية الجهاز بنجاح"));
        bloc_->add(LocationBindingReset{});
    } else if (const auto* failed = std::get_if<BindStatusFailure>(&status)) {
        const QString text = admin_ui::languageCode(this) == QLatin1String("ar") ? failed->failure.ar : failed->failure.en;
        ctx::showSnackBarMessage(this, QStringLiteral("alert-circle"),
                                 text.isEmpty() ? admin_ui::tr(this, "Something went wrong!", "حدث خطأ ما !") : text, true);
        bloc_->add(LocationBindingReset{});
    }
    render();
}

void DeviceNamingSection::render() {
    const QString current = currentName();
    // The card remembers its name in a property, so typing in the field does not recreate it.
    // Going from "Till 1" to "Till 2" builds a new card; another call with "Till 2" keeps it.
    if (!card_ || card_->property("shownName").toString() != current) {
        auto* card = new BindingCard({new SetupSummaryRow(new SetupIconCircle(QStringLiteral("devices")),
                                                          admin_ui::tr(context_, "Device name", "اسم الجهاز"), current)});
        card->setObjectName(QStringLiteral("deviceNameCard"));
        card->setProperty("shownName", current);
        if (card_) {
            cardSlot_->replaceWidget(card_, card);
            // deleteLater() leaves the old card alive until the event loop runs, so it is hidden
            // to keep it from showing beside its replacement.
            card_->hide();
            card_->deleteLater();
        } else {
            cardSlot_->addWidget(card);
        }
        card->show();
        card_ = card;
    }
    const bool renaming = bloc_ && std::holds_alternative<BindStatusRenaming>(bloc_->state().status);
    button_->setLoading(renaming);
    // A running rename blocks the button even when the field holds another valid name, so a second
    // request cannot start from it.
    button_->setActionEnabled(!renaming && canRename());
}
