/*
 * Builds the drawer's texts, picture and action rows from the session snapshot and the options,
 * then hands them to the base drawer. The rows have to exist before the drawer does, so they
 * capture a shared holder that first points at the parent. The public constructor creates the
 * holder and passes it to entriesFor(); the private one aims it at the finished drawer, which is
 * what a tap then acts on.
 */
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// The header picture: a primary-container box, radius 10, padding 4.
class PictureBox : public QWidget {
public:
    // The layout makes `inner` a child of the box, which then owns it. Around a 32-pixel logo the
    // margins give a box of 40.
    PictureBox(QWidget* inner) {
        setObjectName(QStringLiteral("drawerPicture"));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(inner);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ctx::colorScheme(this).primaryContainer);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// Sets no size of its own and centres an 18-pixel glyph in the room it is given: in a width of 32
// it starts at 7.
class PersonGlyph : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(p, QRectF((width() - 18) / 2.0, (height() - 18) / 2.0, 18, 18), QStringLiteral("user"),
                        ctx::colorScheme(this).primary);
    }
};

}  // namespace

// Works from a context widget alone, so no drawer is needed to compute the entries. The snapshot
// may be null: the subtitle then reads as not defined, and the admin and sign-out rows are left
// out.
AppCompactSettingsDrawer::Entries AppCompactSettingsDrawer::entriesFor(QWidget* context, const AppSessionSnapshotPtr& s,
                                                                        const Options& o,
                                                                        std::shared_ptr<QPointer<QWidget>> self) {
    // Without a holder from the caller, the rows act on the context widget itself.
    if (!self) self = std::make_shared<QPointer<QWidget>>(context);
    Entries e;
    const bool english = ctx::locale(context) == QLatin1String("en");
    const QString notDefined = ctx::tr2(context, QStringLiteral("Not Defined"), QStringLiteral("غير معرف"));
    // A profile with an empty name falls through to the tenant's name.
    if (o.settingsProfile && !o.settingsProfile->name.isEmpty()) {
        e.title = o.settingsProfile->name;
    } else if (s && s->activeTenant) {
        const QString& first = english ? s->activeTenant->companyNameEn : s->activeTenant->companyNameAr;
        // A missing name in the UI language gives way to the other language: with only an Arabic
        // name, the English UI shows that one.
        e.title = !first.isEmpty() ? first : (english ? s->activeTenant->companyNameAr : s->activeTenant->companyNameEn);
    }
    if (e.title.isEmpty()) e.title = notDefined;
    e.subtitle = s && s->location ? s->location->name(english) : QString();
    if (e.subtitle.isEmpty()) e.subtitle = notDefined;

    // Wraps an action so that the drawer closes before it runs. The holder is read at tap time,
    // since it is aimed at the drawer only after the rows are built. The QPointer becomes null
    // once the widget is deleted, so a late tap does nothing, and the action is skipped if closing
    // destroys the widget.
    auto closeThen = [self](std::function<void(QWidget*)> then) {
        return [self, then = std::move(then)] {
            QPointer<QWidget> alive = *self;
            if (!alive) return;
            ctx::safePop(alive);
            if (alive && then) then(alive);
        };
    };
    if (o.drawerOnlyOptions)
        for (const SettingOptionConfig& opt : *o.drawerOnlyOptions)
            e.actions.push_back({opt.title, {}, opt.icon, opt.onTap, false});
    // A given list replaces the built-in admin and update rows, even when it is empty. Its onTap
    // is passed on as it is, without closeThen(), so closing the drawer is not added here.
    if (o.settingsOptions) {
        for (const SettingOptionConfig& opt : *o.settingsOptions)
            e.actions.push_back({opt.title, opt.subtitle, opt.icon, opt.onTap, false});
    } else {
        if (s && s->canSeeAdminEntry()) {
            e.actions.push_back({ctx::tr2(context, QStringLiteral("Admin settings"), QStringLiteral("إعدادات المسؤول")),
                                 ctx::tr2(context, QStringLiteral("Admin mode"), QStringLiteral("وضع المسؤول")),
                                 QStringLiteral("shield"),
                                 [self, closeThen] {
                                     // The version hook is called first, while the drawer is still
                                     // open. closeThen() only builds the closing action; the
                                     // trailing () runs it at once.
                                     if (!*self) return;
                                     chrome::call(self->data(), &ChromeHooks::updateVersion);
                                     closeThen([](QWidget* w) { chrome::call(w, &ChromeHooks::openAdminPanel, w); })();
                                 },
                                 false});
        }
        e.actions.push_back({ctx::tr2(context, QStringLiteral("Check for Update"), QStringLiteral("التحقّق من وجود تحديث")),
                             ctx::tr2(context, QStringLiteral("Update"), QStringLiteral("تحديث")),
                             QStringLiteral("circle-arrow-up"),
                             closeThen([](QWidget* w) {
                                 // Both the hooks and this one function may be absent; the tap
                                 // then just closes the drawer.
                                 if (ChromeHooks* hooks = ChromeHooks::maybeOf(w); hooks && hooks->checkForUpdate)
                                     detached(hooks->checkForUpdate());  // runs on; the drawer does not wait
                             }),
                             false});
    }
    // Sign-out is offered only in the two personal device modes; otherwise the footer stays empty.
    if (s && (s->deviceMode == DeviceMode::personal || s->deviceMode == DeviceMode::locationPersonal)) {
        e.footerActions.push_back({ctx::tr2(context, QStringLiteral("Sign out"), QStringLiteral("تسجيل الخروج")), {},
                                   QStringLiteral("logout"),
                                   closeThen([](QWidget* w) { chrome::call(w, &ChromeHooks::signOut); }), true});
    }
    return e;
}

namespace {

QWidget* subtitleText(const QString& text) {
    auto* t = new KitText(text, TextRole::labelMedium);
    t->setObjectName(QStringLiteral("drawerSubtitle"));
    t->setMinimumWidth(0);
    // Passed as a function, so the outline colour is looked up again whenever the text paints.
    t->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    return t;
}

QWidget* picture(const AppSessionSnapshotPtr& s, bool hasProfile) {
    // A settings profile takes precedence over the tenant's logo. Without an active tenant the
    // address is empty, and TenantLogo then shows the product logo.
    if (hasProfile) return new PictureBox(new PersonGlyph);
    const QString url = s && s->activeTenant ? s->activeTenant->logoSquarePath : QString();
    return new PictureBox(new TenantLogo(url, 32, 0));
}

}  // namespace

// Aiming the holder at this object must stay in the body: without it a tap would close and act on
// the parent. The action lists are moved while title and subtitle are read from other members, so
// the order in which the arguments are evaluated does not matter.
AppCompactSettingsDrawer::AppCompactSettingsDrawer(Made made, QWidget* pictureBox, QWidget* parent)
    : CompactSidebarDrawer(made.first.title, subtitleText(made.first.subtitle), pictureBox, std::move(made.first.actions),
                           std::move(made.first.footerActions), parent) {
    setObjectName(QStringLiteral("appCompactSettingsDrawer"));
    *made.second = this;
}

AppCompactSettingsDrawer::AppCompactSettingsDrawer(Options options, QWidget* parent)
    : AppCompactSettingsDrawer(
          [&] {
              // While the drawer does not exist yet, the parent also serves as the context for
              // language and session lookups.
              auto self = std::make_shared<QPointer<QWidget>>(parent);
              return Made{entriesFor(parent, chrome::snapshotOf(parent), options, self), self};
          }(),
          picture(chrome::snapshotOf(parent), options.settingsProfile.has_value()), parent) {}
