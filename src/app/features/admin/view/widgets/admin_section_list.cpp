/*
 * Builds a scrolling column of admin sections under category headings, as rail rows or as cards,
 * and reports taps on them. Both kinds of entry share a base that turns pointer events into a
 * hover flag, which switches the icon at once, and a blended hover level, which drives the
 * painting. Rail rows add a second level for selection. A tap just calls the callback given to the
 * list; the selection changes through setSelected, so the owner has to call that for a tap to
 * show. Entries are found again by object name, which ties together the naming, the lookup and the
 * cast in setSelected.
 */
#include "features/admin/view/widgets/admin_section_list.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "features/admin/view/widgets/shared/admin_accent_heading.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "features/admin/view/widgets/shared/admin_icon.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// Keeps what follows the first dot of the section's description: "a.b" with the kind
// "adminRailRow_" gives "adminRailRow_b". A description without a dot would leave the bare prefix,
// and entryOf could no longer tell such entries apart.
QString entryName(const char* kind, AdminSection section) {
    return QString::fromLatin1(kind) + describe(section).section(QLatin1Char('.'), 1);
}

// The section's icon in a 38 rounded square; the active look is lighter with a stronger border.
class SectionIcon : public QWidget {
public:
    explicit SectionIcon(const QString& icon) : icon_(icon) { setFixedSize(38, 38); }
    void setActive(bool active) {
        // Hover and selection changes both end here and often leave the look as it was, so an
        // equal value skips the repaint.
        if (active == active_) return;
        active_ = active;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const QColor tone = s.primaryContainer.isValid() ? s.primaryContainer : s.primary;
        p.setPen(QPen(withAlpha(s.primary, active_ ? 0.35 : 0.12), 1));
        p.setBrush(active_ ? withAlpha(ctx::isDark(this) ? s.surface : QColor(Qt::white), 0.9) : withAlpha(tone, 0.55));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        // An 18 icon at offset 10 leaves 10 on each side of the 38 square.
        KitIcons::paint(p, QRectF(10, 10, 18, 18), icon_, s.primary);
    }

private:
    QString icon_;
    bool active_ = false;
};

VantoBadge* soonBadge(const QWidget* context) {
    VantoBadge::Options o;
    o.size = VantoBadgeSize::sm;
    o.uppercase = true;
    auto* badge = new VantoBadge(VantoBadgeTone::tertiary, admin_ui::tr(context, "SOON", "قريباً"), o);
    badge->setObjectName(QStringLiteral("soonBadge"));
    return badge;
}

// A level from 0 to 1 that moves to its target over the kit's fast motion (at once when motion
// is reduced or the owner is hidden); the owner's property of the same name follows it.
class BlendLevel {
public:
    // The name is kept as a bare pointer, so it must outlive the level; the entries pass string
    // literals. The connection captures this, so a level has to stay in place as a member of its
    // owner and must not be copied or moved. The starting value is stored without calling
    // onChange, which lets an owner create the level before the widgets its callback touches.
    BlendLevel(QWidget* owner, const char* name, double value, std::function<void()> onChange)
        : owner_(owner), name_(name), value_(value), onChange_(std::move(onChange)),
          animation_(new QVariantAnimation(owner)) {
        animation_->setObjectName(QString::fromLatin1(name) + QStringLiteral("Blend"));
        owner_->setProperty(name_, value_);
        QObject::connect(animation_, &QVariantAnimation::valueChanged, owner, [this](const QVariant& v) { apply(v.toDouble()); });
    }
    double value() const { return value_; }
    void setTarget(double target) {
        // The state check matters because the end value stays behind after a run. If a level
        // blends to 1 and later jumps to 0 at once, the animation still holds 1, and without the
        // check the next setTarget(1) would be ignored.
        if (animation_->state() == QAbstractAnimation::Running && animation_->endValue().toDouble() == target) return;
        animation_->stop();
        const auto duration = AppMotion::fromContext(owner_, AppMotion::fast);
        // These cases skip the animation but still go through apply, so the property, the callback
        // and the repaint follow even when the value is unchanged.
        if (duration.count() == 0 || !owner_->isVisible() || value_ == target) {
            apply(target);
            return;
        }
        animation_->setDuration(int(duration.count()));
        // Starting from the current value keeps a reversal smooth: if the pointer leaves while the
        // level is at 0.4, it blends from 0.4 to 0 instead of jumping to 1 first.
        animation_->setStartValue(value_);
        animation_->setEndValue(target);
        animation_->start();
    }

private:
    void apply(double value) {
        // Stored before the callback runs, because the handlers read the level back through
        // value().
        value_ = value;
        owner_->setProperty(name_, value_);
        if (onChange_) onChange_();
        owner_->update();
    }

    QWidget* owner_;
    const char* name_;
    double value_;
    std::function<void()> onChange_;
    QVariantAnimation* animation_;
};

// A tappable entry that follows the pointer; its hover level blends in and out.
class Entry : public QWidget {
public:
    // The level's callback reaches a virtual method. Creating the level does not call it, so no
    // override runs before the derived entry's own members exist.
    explicit Entry(std::function<void()> onTap)
        : onTap_(std::move(onTap)), hoverLevel_(this, "hoverLevel", 0, [this] { hoverLevelChanged(); }) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    bool hovered() const { return hovered_; }

protected:
    virtual void hoverChanged() {}
    virtual void hoverLevelChanged() {}
    double hoverLevel() const { return hoverLevel_.value(); }
    void enterEvent(QEnterEvent*) override {
        // Set before hoverChanged, because the overrides read hovered() to choose the icon's look.
        hovered_ = true;
        hoverChanged();
        hoverLevel_.setTarget(1);
    }
    void leaveEvent(QEvent*) override {
        hovered_ = false;
        hoverChanged();
        hoverLevel_.setTarget(0);
    }
    // The tap fires on release inside the entry, so pressing and then dragging off it cancels the
    // tap.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
    bool hovered_ = false;
    BlendLevel hoverLevel_;
};

KitText* titleText(AdminSection section, const QWidget* context) {
    auto* t = new KitText(admin_sections::title(section, admin_ui::arabicLabels(context)), TextRole::titleSmall);
    t->setObjectName(QStringLiteral("sectionTitle"));
    t->setWeight(600);
    return t;
}

// A limit of 0 shows the whole text, as the cards do; rail rows pass 3.
KitText* descriptionText(AdminSection section, const QWidget* context, int maxLines) {
    auto* t = new KitText(admin_sections::description(section, admin_ui::arabicLabels(context)), TextRole::bodySmall);
    t->setObjectName(QStringLiteral("sectionDescription"));
    t->setMaxLines(maxLines);
    t->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    return t;
}

// A rail row: icon, title over the description (three lines at most), the soon badge; the selected row has a
// strong primary-container fill, a 3 bar at its start edge and a bold primary title.
class SectionRailRow : public Entry {
public:
    // The selection level starts at its final value, so the closing setSelected has nothing to
    // blend and a row built as selected looks so from the start. That call must stay after the
    // icon and the title are created, because it uses both.
    SectionRailRow(AdminSection section, bool selected, std::function<void()> onTap, const QWidget* context)
        : Entry(std::move(onTap)), selected_(selected), selectionLevel_(this, "selectionLevel", selected ? 1 : 0, [this] {
              if (title_) title_->update();
          }) {
        setObjectName(entryName("adminRailRow_", section));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 8, 10);
        row->setSpacing(10);
        icon_ = new SectionIcon(admin_sections::iconOf(section));
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        title_ = titleText(section, context);
        texts->addWidget(title_);
        texts->addWidget(descriptionText(section, context, 3));
        row->addLayout(texts, 1);
        if (admin_sections::isComingSoon(section)) row->addWidget(soonBadge(context), 0, Qt::AlignVCenter);
        setSelected(selected);
    }
    void setSelected(bool selected) {
        selected_ = selected;
        setProperty("selected", selected);
        title_->setWeight(selected ? 700 : 600);
        // The function reads the level whenever it is evaluated, so it need not be replaced during
        // a blend; the level's callback merely repaints the title.
        title_->setColor([this](const QWidget* w) {
            return lerpColor(ctx::colorScheme(w).onSurface, ctx::colorScheme(w).primary, selectionLevel_.value());
        });
        // The pointer has not moved, but the icon's active look also depends on selected_, which
        // must already hold the new value here.
        hoverChanged();
        selectionLevel_.setTarget(selected ? 1 : 0);
        title_->update();
        update();
    }

protected:
    void hoverChanged() override { icon_->setActive(selected_ || hovered()); }
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = ctx::colorScheme(this);
        const QColor tone = s.primaryContainer.isValid() ? s.primaryContainer : s.primary;
        const double hover = hoverLevel();
        const double selection = selectionLevel_.value();
        if (hover == 0 && selection == 0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Starts from the same tone at alpha 0, so hovering changes the opacity and not the hue.
        // Selection then blends from this fill towards alpha 0.9, so a fully selected row looks
        // the same with or without the pointer.
        const QColor hoverFill = lerpColor(withAlpha(tone, 0), withAlpha(tone, 0.35), hover);
        p.setBrush(lerpColor(hoverFill, withAlpha(tone, 0.9), selection));
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 10, 10);
        if (selection > 0) {
            // Scaling the alpha by the selection level fades the bar in and out together with the
            // fill.
            p.setBrush(withAlpha(s.primary, s.primary.alphaF() * selection));
            // The start edge is on the right in a right-to-left layout: in a row 240 wide the bar
            // begins at 237 instead of 0.
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            p.drawRoundedRect(QRectF(rtl ? width() - 3 : 0, 8, 3, height() - 16), 1.5, 1.5);
        }
    }

private:
    bool selected_;
    BlendLevel selectionLevel_;
    SectionIcon* icon_ = nullptr;
    KitText* title_ = nullptr;
};

// A card: icon, title over the whole description, the soon badge and a chevron to the end
// side; hovered it takes a primary-container fill and a thicker primary border.
class SectionCard : public Entry {
public:
    // The icon and chevron pointers are unset until this body assigns them. The overrides that use
    // them are reached from pointer events and the hover level, both of which come after
    // construction.
    SectionCard(AdminSection section, std::function<void()> onTap, const QWidget* context) : Entry(std::move(onTap)) {
        setObjectName(entryName("adminSectionCard_", section));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        icon_ = new SectionIcon(admin_sections::iconOf(section));
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(titleText(section, context));
        texts->addWidget(descriptionText(section, context, 0));
        row->addLayout(texts, 1);
        if (admin_sections::isComingSoon(section)) row->addWidget(soonBadge(context), 0, Qt::AlignVCenter);
        chevron_ = new AdminIcon(QStringLiteral("chevron-right"), 18,
                                 [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        chevron_->setMirroredInRtl(true);
        chevron_->setFixedSize(24, 18);
        row->addWidget(chevron_, 0, Qt::AlignVCenter);
    }

protected:
    void hoverChanged() override { icon_->setActive(hovered()); }
    void hoverLevelChanged() override {
        const double h = hoverLevel();
        // Captures the level by value, so the function stays valid after this call; each step of
        // the blend sets a new one.
        chevron_->setColor([h](const QWidget* w) {
            return lerpColor(ctx::colorScheme(w).onSurfaceVariant, ctx::colorScheme(w).primary, h);
        });
        chevron_->setShift(h * 18 / 4.0);  // a quarter of its width towards the end side
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const QColor tone = s.primaryContainer.isValid() ? s.primaryContainer : s.primary;
        const double h = hoverLevel();
        // The border grows from 1 to 1.5 with the hover level. Insetting by half of it, 0.5 up to
        // 0.75, keeps the outer edge of the stroke on the widget's edge, where it would otherwise
        // be clipped.
        const double pen = 1 + 0.5 * h;
        p.setPen(QPen(lerpColor(withAlpha(s.outlineVariant, 0.6), s.primary, h), pen));
        p.setBrush(lerpColor(s.surface, withAlpha(tone, 0.35), h));
        p.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 14, 14);
    }

private:
    SectionIcon* icon_;
    AdminIcon* chevron_;
};

}  // namespace

// The entries take their texts from the context's language while they are built here, and keep
// them until a new list is made.
AdminSectionList::AdminSectionList(std::function<void(AdminSection)> onSelected, std::optional<AdminSection> selected,
                                   bool rail, QWidget* context, QWidget* parent)
    : QWidget(parent), onSelected_(std::move(onSelected)), selected_(selected), rail_(rail) {
    setObjectName(rail ? QStringLiteral("adminSectionRail") : QStringLiteral("adminSectionCards"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(rail ? 8 : 16, 16, rail ? 8 : 16, 16);
    column->setSpacing(rail ? 2 : 10);
    for (AdminCategory category : admin_sections::categories()) {
        const std::vector<AdminSection> sections = admin_sections::sectionsOf(category);
        // A category without sections gets neither a heading nor the gap after it.
        if (sections.empty()) continue;
        auto* header = new AdminAccentHeading(admin_sections::label(category, admin_ui::arabicLabels(context)),
                                              [](const QWidget* w) { return ctx::colorScheme(w).primary; }, true);
        header->setObjectName(QStringLiteral("adminCategoryHeader"));
        header->setContentsMargins(4, 4, 4, 8);
        column->addWidget(header);
        for (AdminSection section : sections) {
            // The section is captured by value, because the loop variable is gone by the time of a
            // tap.
            auto tap = [this, section] {
                if (onSelected_) onSelected_(section);
            };
            // An empty selection equals no section, so all rows then start unselected.
            if (rail) column->addWidget(new SectionRailRow(section, selected_ == section, tap, context));
            else column->addWidget(new SectionCard(section, tap, context));
        }
        column->addSpacing(18);
    }
    column->addStretch(1);
    auto* scroll = seeThroughScrollArea(content);
    scroll->setObjectName(QStringLiteral("adminSectionScroll"));
    outer->addWidget(scroll);
}

// Chooses the prefix by the same flag that decided which kind of entry was built. The search
// covers all descendants, since the entries sit inside the scroll area, and gives null for a
// section that no category listed.
QWidget* AdminSectionList::entryOf(AdminSection section) const {
    return findChild<QWidget*>(entryName(rail_ ? "adminRailRow_" : "adminSectionCard_", section));
}

QStringList AdminSectionList::headerTexts() const {
    QStringList out;
    for (QWidget* w : findChildren<QWidget*>(QStringLiteral("adminCategoryHeader")))
        if (auto* header = dynamic_cast<AdminAccentHeading*>(w)) out << header->shownText();
    return out;
}

void AdminSectionList::setSelected(std::optional<AdminSection> selected) {
    selected_ = selected;
    // Cards have no selected look, so for them the stored value is all that changes.
    if (!rail_) return;
    // Every row is told, so the old selection blends out while the new one blends in, and an empty
    // selection clears them all. The cast relies on rail_ being true, as the looked-up names then
    // belong to SectionRailRow objects; a section without a row gives null and is skipped.
    for (AdminSection section : admin_sections::all())
        if (auto* row = static_cast<SectionRailRow*>(entryOf(section))) row->setSelected(selected_ == section);
}
