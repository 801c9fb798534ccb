/*
 * Turns the shell's callbacks into the entries of the POS settings menu and drawer, and builds the
 * button that shows the cashier. The entry lists go through option for their look, and closeThen
 * puts the closing of the menu in front of an action. Texts are picked in English or Arabic while
 * the lists are built, so a list made earlier keeps its language.
 */
#include "features/point_of_sale/view/widgets/pos_settings_menu.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "features/point_of_sale/view/widgets/pos_icon_view.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace pos_settings {

namespace {

QString cashier(const QWidget* c) { return ctx::tr2(c, QStringLiteral("Cashier"), QStringLiteral("كاشير")); }

QString pick(const QWidget* c, const char* en, const char* ar) {
    return ctx::tr2(c, QString::fromUtf8(en), QString::fromUtf8(ar));
}

// The colour is used twice: thinned to the alpha `tint`, and again at full strength.
SettingOptionConfig option(QString icon, const QColor& color, double tint, QString title, QString subtitle, QString trailing,
                           std::function<void()> onTap) {
    return SettingOptionConfig{std::move(icon), withAlpha(color, tint), color, std::move(title), std::move(subtitle),
                               std::move(trailing), std::move(onTap)};
}

// Closes the menu first, then runs the action; either may be unset and is skipped. Both callbacks
// are copied, so the result does not depend on how long the PosSettingsActions lives.
std::function<void()> closeThen(const PosSettingsActions& a, std::function<void()> then) {
    return [close = a.closeMenu, then = std::move(then)] {
        if (close) close();
        if (then) then();
    };
}

}  // namespace

SettingProfileConfig profile(const QWidget* c, const std::optional<QString>& name, const std::optional<QString>& role) {
    // The fallback covers an absent value only: a name that is present but empty stays empty.
    return SettingProfileConfig{name.value_or(cashier(c)), role.value_or(cashier(c)), QStringLiteral("user")};
}

std::vector<SettingOptionConfig> options(const QWidget* c, const PosSettingsActions& a) {
    const ColorScheme& s = ctx::colorScheme(c);
    // A scheme without a tertiary colour falls back to its secondary one.
    const QColor tertiary = s.tertiary.isValid() ? s.tertiary : s.secondary;
    // Cash In/Out is handed over without closeThen, so an unset callback stays an empty function
    // there, while the other three entries are always callable.
    return {
        option(QStringLiteral("cash"), tertiary, 0.15, pick(c, "Cash In/Out", "إيداع/سحب نقدي"), pick(c, "Coming soon", "قريبًا"),
               pick(c, "Open", "فتح"), a.cashInOut),
        option(QStringLiteral("printer"), s.primary, 0.12, pick(c, "Printer Settings", "إعدادات الطابعة"),
               pick(c, "Configure receipt printer", "تكوين طابعة الإيصالات"), pick(c, "Change", "تغيير"),
               closeThen(a, a.printerSettings)),
        option(QStringLiteral("refresh"), s.primary, 0.12, pick(c, "Reload Data", "إعادة تحميل البيانات"),
               pick(c, "Sync latest data from server", "مزامنة أحدث البيانات من الخادم"), pick(c, "Update", "تحديث"),
               closeThen(a, a.reloadData)),
        option(QStringLiteral("door-exit"), s.error, 0.12, pick(c, "Close Session", "إغلاق الجلسة"),
               pick(c, "End shift and count cash", "أنهِ وردية العمل وعدّ النقد"), pick(c, "Close", "إغلاق"),
               closeThen(a, a.closeSession)),
    };
}

std::vector<SettingOptionConfig> drawerOnlyOptions(const QWidget* c, const PosSettingsActions& a) {
    const ColorScheme& s = ctx::colorScheme(c);
    const QString quick = pick(c, "Quick Actions", "وصول سريع");
    const QString open = pick(c, "Open", "فتح");
    // Binds a route to the navigation callback. The inner lambda keeps its own copy of a.go and
    // the route, so it can run long after this function has returned.
    auto go = [a](AppRoute route) {
        return [go = a.go, route] {
            if (go) go(route);
        };
    };
    return {
        option(QStringLiteral("layout-grid"), s.primary, 0.12, pick(c, "Catalog", "المنتجات"), quick, open,
               closeThen(a, a.showCatalog)),
        option(QStringLiteral("users"), s.primary, 0.12, pick(c, "Customers", "العملاء"), quick, open,
               closeThen(a, go(AppRoute::customersPage))),
        option(QStringLiteral("receipt"), s.primary, 0.12, pick(c, "All Orders", "جميع الطلبات"), quick, open,
               closeThen(a, go(AppRoute::posOrderHistory))),
    };
}

// The context only supplies the language of the fallback name. It is not made the pill's parent,
// so the caller has to place the pill.
QWidget* cashierPill(QWidget* c, const std::optional<QString>& name, std::function<void()> onTap) {
    auto* pill = new PosPillButton(std::move(onTap), 0.3, 0.04);
    pill->setObjectName(QStringLiteral("posCashierPill"));
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    // The icon is made without a parent; adding it to the pill's layout gives it one. Its colour
    // is a function of the widget, not a fixed value.
    row->addWidget(new PosIconView(QStringLiteral("user"), 18, [](const QWidget* w) { return ctx::colorScheme(w).primary; }),
                   0, Qt::AlignVCenter);
    auto* label = new KitText(name.value_or(cashier(c)), TextRole::labelLarge, pill);
    label->setObjectName(QStringLiteral("posCashierName"));
    label->setWeight(700);
    label->setMaxLines(1);
    // Lets clicks on the name fall through to the pill underneath, which handles the tap.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(new PosIconView(QStringLiteral("chevron-down"), 14,
                                   [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }),
                   0, Qt::AlignVCenter);
    pill->setAccessibleName(label->text());
    return pill;
}

}  // namespace pos_settings
