/*
 * Lets the user name the device while showing which names the location already has. The intro,
 * field and scroll area are built once; only the area inside the scroll area is replaced, which
 * leaves the field untouched while lists arrive. New lists come in through setDevices and edits
 * through nameEdited, and both end in refreshError, which chooses the message under the field. The
 * state they share is devices_, serverNameError_ and shownName_, the name the chips were last
 * compared with.
 */
#include "features/location/view/widgets/setup/steps/device_register_step.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/widgets/setup/device_name_field.h"
#include "features/location/view/widgets/setup/shared/setup_choice_grid.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/setup/setup_sections.h"
#include "ui_kit/widgets/setup/setup_summary.h"
#include "features/location/view/widgets/setup/steps/setup_step_intro.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// Lays its children out in rows, wrapping at the width.
class WrapRow : public QWidget {
public:
    // The items become children of this row, which then deletes them along with itself; items_
    // only keeps their order for placing.
    explicit WrapRow(std::vector<QWidget*> items, QWidget* parent) : QWidget(parent), items_(std::move(items)) {
        for (QWidget* item : items_) item->setParent(this);
    }
    // Makes the parent layout ask for the height at the width it is giving, so the row gets taller
    // as chips wrap.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }
    // A zero minimum lets the row become narrower than the 400 used for the size hint.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Measures and places with the same arithmetic, so the reported height matches the real
    // layout; widgets move only when apply is true. With width 200 and chips 90, 90 and 60 wide,
    // all 24 high, the first two sit at x 0 and 98. The third would end at 196 + 60 = 256, so it
    // wraps to y 32, and the result is 56.
    int place(int width, bool apply) const {
        const int gap = 8;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        int x = 0, y = 0, line = 0;
        for (QWidget* item : items_) {
            const QSize size = item->sizeHint();
            // The x > 0 test keeps an item wider than the row on the line it starts, instead of
            // leaving an empty line above it.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + gap;
                line = 0;
            }
            // Right-to-left mirrors x within the width: in a row 200 wide, a first chip 90 wide
            // goes to x 110 instead of 0.
            if (apply) item->setGeometry(rtl ? width - x - size.width() : x, y, size.width(), size.height());
            x += size.width() + gap;
            line = std::max(line, size.height());
        }
        // Adds the last line without a gap after it; an empty list gives 0.
        return y + line;
    }
    std::vector<QWidget*> items_;
};

// A lightly filled, outlined box: this will be the location's first device.
class EmptyLocationNote : public QWidget {
public:
    explicit EmptyLocationNote(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("emptyLocationNote"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        // An empty widget that only reserves 20 by 20 for the icon. paintEvent draws the glyph at
        // its geometry, so the icon follows the layout, including in right-to-left.
        auto* icon = new QWidget;
        icon->setFixedSize(20, 20);
        row->addWidget(icon, 0, Qt::AlignTop);
        icon_ = icon;
        auto* text = new KitText(ctx::tr2(this,
                                          QStringLiteral("No devices are registered at this location yet — this will be "
                                                         "the first."),
                                          QStringLiteral("لا توجد أجهزة مسجّلة في هذا الموقع بعد — سيكون هذا أول جهاز.")),
                                 TextRole::bodySmall);
        text->setMaxLines(0);
        row->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(QPen(withAlpha(s.outlineVariant, 0.7), 1));
        p.setBrush(withAlpha(s.primary, 0.04));
        // The half-pixel inset keeps the whole 1-wide outline inside the widget; on the bare rect,
        // half of it would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        KitIcons::paint(p, QRectF(icon_->geometry()), QStringLiteral("info-circle"), s.primary);
    }

private:
    QWidget* icon_ = nullptr;
};

}  // namespace

DeviceRegisterStep::DeviceRegisterStep(QList<SetupDevice> devices, const QString& locationName,
                                       TextController* nameController, std::function<void()> onNameChanged,
                                       bool loading, bool loadingMore, std::optional<QString> errorMessage,
                                       std::optional<QString> serverNameError, std::function<void()> onRetry,
                                       std::function<void()> onLoadMore, int total, bool sameLocation, QWidget* parent)
    : QWidget(parent),
      devices_{std::move(devices), loading, loadingMore, std::move(errorMessage), total},
      nameController_(nameController),
      onNameChanged_(std::move(onNameChanged)),
      serverNameError_(std::move(serverNameError)),
      onRetry_(std::move(onRetry)),
      onLoadMore_(std::move(onLoadMore)),
      sameLocation_(sameLocation) {
    setObjectName(QStringLiteral("deviceRegisterStep"));
    auto* intro = new SetupStepIntro(
        ctx::tr2(this, QStringLiteral("Step 4 From 4"), QStringLiteral("الخطوة 4 من 4")),
        ctx::tr2(this, QStringLiteral("Name this device"), QStringLiteral("تسمية هذا الجهاز")),
        ctx::tr2(this,
                 QStringLiteral("Pick a unique name for this terminal at ") + locationName +
                     QStringLiteral(". Devices already registered at this location are listed below for reference — "
                                    "choose a name that's not in use."),
                 QStringLiteral("اختر اسمًا فريدًا لهذا الجهاز في ") + locationName +
                     QStringLiteral(". الأجهزة المسجّلة في هذا الموقع مدرجة أدناه للمرجع — اختر اسمًا غير مستخدم.")),
        this);
    auto* content = new QWidget(this);
    content->setMaximumWidth(768);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Starts without an error; refreshError at the end of the constructor sets the first one.
    field_ = new DeviceNameField(nameController, [this] { nameEdited(); }, std::nullopt, content);
    column->addWidget(field_);
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    // A layout of its own for the replaceable area, so that a new area lands in the same place,
    // above the stretch.
    areaHolder_ = new QVBoxLayout;
    holderColumn->addLayout(areaHolder_);
    holderColumn->addStretch(1);
    QScrollArea* scroll = setup_sections::scrollArea(holder, content);
    scroll->setObjectName(QStringLiteral("registeredScroll"));
    column->addWidget(scroll, 1);
    setupStepFrame(this, intro, content);
    // Must come before rebuildArea, because buildArea compares the chips with shownName_. A name
    // already in the controller is thus marked from the start.
    shownName_ = nameController_ ? nameController_->text().trimmed() : QString();
    rebuildArea();
    refreshError();
}

QString DeviceRegisterStep::duplicateMessage(const QWidget* context) {
    return ctx::tr2(context,
                    QStringLiteral("A device with this name is already registered at this location. Please choose a "
                                   "different name."),
                    QStringLiteral("يوجد جهاز بهذا الاسم مسجّل في هذا الموقع. الرجاء اختيار اسم مختلف."));
}

// Passes on the text as typed and only the devices loaded so far, which can be fewer than total.
bool DeviceRegisterStep::isDuplicate() const {
    return isDeviceNameDuplicate(nameController_ ? nameController_->text() : QString(), devices_.devices, this,
                                 sameLocation_);
}

void DeviceRegisterStep::setDevices(Devices devices) {
    // An equal list would redraw the same chips, so the area is left alone.
    if (devices == devices_) return;
    devices_ = std::move(devices);
    rebuildArea();
    // The new list may contain the typed name, or no longer contain it, so the field's message has
    // to be worked out again.
    refreshError();
}

void DeviceRegisterStep::setServerNameError(std::optional<QString> error) {
    // Kept even while the duplicate message covers it, and shown once the name is no longer a
    // duplicate. Editing the name doesn't clear it here; passing nullopt does.
    serverNameError_ = std::move(error);
    refreshError();
}

void DeviceRegisterStep::nameEdited() {
    const QString name = nameController_ ? nameController_->text().trimmed() : QString();
    // Only a change in the trimmed name can alter the chips: going from "Till" to "Till " rebuilds
    // nothing.
    if (name != shownName_) {
        shownName_ = name;
        rebuildArea();
    }
    refreshError();
    // Called last and on each edit, so the field's message is already up to date when the owner
    // reacts.
    if (onNameChanged_) onNameChanged_();
}

void DeviceRegisterStep::refreshError() {
    // The local duplicate message wins over the server's error; with neither, nullopt clears the
    // field.
    field_->setErrorText(isDuplicate() ? std::optional<QString>(duplicateMessage(this)) : serverNameError_);
}

// The new area is fully built before the old one is replaced. area_ is a QPointer, so it turns
// null if the widget it points to is deleted.
void DeviceRegisterStep::rebuildArea() { setup_sections::replace(area_, buildArea(), areaHolder_); }

QWidget* DeviceRegisterStep::buildArea() {
    // Tested before the empty list, because a list that is still loading or has failed may be
    // empty too and must not be announced as having no devices.
    if (QWidget* placeholder = setup_sections::listState(devices_.loading, devices_.errorMessage, onRetry_, this))
        return placeholder;
    if (devices_.devices.isEmpty()) return new EmptyLocationNote(this);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("registeredChips"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* caption = new KitText(ctx::tr2(this, QStringLiteral("Already registered at this location: "),
                                         QStringLiteral("مسجّل في هذا الموقع")),
                                TextRole::labelMedium, area);
    caption->setWeight(600);
    header->addWidget(caption);
    // Shows the total and not the number of chips: with 20 of 45 loaded it passes 45.
    header->addWidget(setup_sections::tintCount(devices_.total, area));
    header->addStretch(1);
    column->addLayout(header);
    const QString typed = shownName_.toLower();
    const ColorScheme& scheme = ctx::colorScheme(this);
    std::vector<QWidget*> chips;
    for (const SetupDevice& device : devices_.devices) {
        // Ignores case, so typing "till 1" marks "TILL 1". The empty test keeps a blank field from
        // matching a device without a name.
        const bool clash = !typed.isEmpty() && device.name.toLower() == typed;
        AppStatusChip::Style style;
        if (clash) {
            style.background = withAlpha(scheme.error, 0.1);
            style.borderColor = scheme.error;
        } else {
            style.borderColor = QColor(Qt::transparent);
        }
        auto* chip = new AppStatusChip(device.name, clash ? scheme.error : scheme.primary, style, area);
        chip->setObjectName(clash ? QStringLiteral("deviceChipClash") : QStringLiteral("deviceChip"));
        chips.push_back(chip);
    }
    // The chips were created as children of area and move to the WrapRow here.
    column->addWidget(new WrapRow(std::move(chips), area));
    // At most one footer appears: the loading row first, otherwise the button if devices remain
    // and there is a callback. 20 of 45 shows the button, 45 of 45 nothing.
    if (devices_.loadingMore) column->addWidget(new SetupSectionLoading(48, area));
    else if (devices_.devices.size() < devices_.total && onLoadMore_)
        column->addWidget(new SetupLoadMoreButton(onLoadMore_, area));
    return area;
}
