/*
 * Builds the settings menu as one tree of blocks and replaces that tree when the theme or language
 * changes. Theme, language and session are looked up from the opener, or from the menu once the
 * opener is gone. refresh() decides whether to rebuild, build() fills the new tree through row()
 * and a local pill helper, and syncPills() restyles the pills in place. The version and printer
 * name live in members, so they survive a rebuild. Actions that close the menu first copy what
 * they need, because the work goes on without it.
 */
#include "app_setup/settings/setting_menu_content.h"

#include "core/helpers/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app_setup/app/material_context.h"
#include "app_setup/settings/settings_scope.h"
#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/helpers/detached.h"
#include "features/authenticate/view/auth_bloc.h"
#include "features/landing/api/printer_config_modal.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/setting_modal.h"
#include "ui_kit/widgets/random_light_color.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/start_edge_alignment.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/string_utils.h"

using namespace std::chrono_literals;

namespace {

// HexArgb keeps the alpha in the style sheet: a colour with alpha 77 is written as #4d followed by
// its red, green and blue.
QString css(const QColor& c) { return c.name(QColor::HexArgb); }

QLabel* plainLabel(const QString& value, QWidget* parent, const QFont& font, const QColor& color, const char* name) {
    auto* label = new QLabel(value, parent);
    label->setFont(font);
    // The sheet ends with a semicolon so that a caller can append declarations to it, as build()
    // does for the avatar.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A line of the menu: starts at the menu's leading edge, as the rows' texts do, whatever its own
// script (a Latin name in Arabic stands at the right).
QLabel* text(const QString& value, QWidget* parent, const QFont& font, const QColor& color, const char* name) {
    QLabel* line = plainLabel(value, parent, font, color, name);
    StartEdgeAlignment::install(line);
    return line;
}

}  // namespace

SettingMenuContent::SettingMenuContent(QWidget* opener, SettingModalOptions options, SettingMenuServices services,
                                       QWidget* parent)
    : QWidget(parent),
      opener_(opener),
      services_(std::move(services)),
      profile_(std::move(options.profile)),
      options_(std::move(options.options)),
      rebuild_(std::move(options.rebuild)) {
    setObjectName(QStringLiteral("settingMenuContent"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Built again in place on every change of theme or language, the menu open.
    ThemeFollower::install(this, [this] { refresh(); });
    // The version arrives after the menu opens; so does the printer summary.
    QPointer<SettingMenuContent> self = this;
    // A zero timer runs once control is back in the event loop, so the menu is not held up by
    // loading the printer's configuration. Until then the update row shows the initial "...".
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->version_ = QStringLiteral("v") + QStringLiteral(VANTO_VERSION);
        // There is no such subtitle when the caller supplied its own option rows; the version is
        // then just kept in the member.
        if (self->versionSubtitle_) self->versionSubtitle_->setText(self->version_);
        self->loadPrinterSummary();
    });
}

// Asks for the service anew on each call and reloads its configuration, so a printer saved in the
// dialog is picked up. The name is stored before the label is touched: a later rebuild takes it
// from there through printerSummary(). Without a service nothing changes and the fallback text
// stays.
void SettingMenuContent::loadPrinterSummary() {
    std::shared_ptr<ThermalPrinterServiceContract> service = services_.printer ? services_.printer() : nullptr;
    if (!service) return;
    service->loadConfig();
    printerName_ = service->config() ? std::optional<QString>(service->config()->name) : std::nullopt;
    if (printerSubtitle_) printerSubtitle_->setText(printerSummary());
}

QString SettingMenuContent::printerSummary() const {
    // The fallback is translated at the time of the call, so a rebuild in another language gets
    // the right text. That is why the member holds nullopt and not the words "Not connected".
    return printerName_.value_or(ctx::tr2(opener_ ? opener_.data() : this, QStringLiteral("Not connected"), QStringLiteral("غير متصل")));
}

QSize SettingMenuContent::sizeHint() const {
    // The blocks sit inside a scroll area, so the height they need is asked of the body's own
    // layout. The larger of the two heights is used: with a plain hint of 200 and a body needing
    // 520 at width 280, the result is 520.
    QSize hint = QWidget::sizeHint();
    // Row texts wrap at the floating panel's width: the height asked for is the one at its
    // narrowest (280), so the panel grown to it shows every row.
    if (body_ && body_->layout() && body_->layout()->hasHeightForWidth())
        hint.setHeight(std::max(hint.height(), body_->layout()->totalHeightForWidth(280)));
    return hint;
}

// Replaces the block tree if the theme or language differs from the one it was built with. The new
// values are recorded before building, and the old tree is detached before the new one is added.
void SettingMenuContent::refresh() {
    const QWidget* here = opener_ ? opener_.data() : this;
    const KitThemeHolder* holder = KitThemeHolder::maybeOf(here);
    std::shared_ptr<const AppThemeData> theme = holder ? holder->themePtr() : nullptr;
    const QString locale = ctx::locale(here);
    // The first call gets past this because built_ is still null. Themes are compared by pointer;
    // holding the old one in builtTheme_ keeps it alive, so a new theme cannot turn up at the same
    // address.
    if (built_ && theme == builtTheme_ && locale == builtLocale_) return;
    builtTheme_ = std::move(theme);
    builtLocale_ = locale;
    if (built_) {
        // The blocks as they were go at once; their handlers may still be running.
        built_->hide();
        // Losing its parent takes the old tree out of the layout, so it does not share the space
        // with the new one. deleteLater then frees it from the event loop, after a click handler
        // of one of its buttons has returned.
        built_->setParent(nullptr);
        built_->deleteLater();
    }
    // Both subtitles point into the old tree. They are cleared before build(), which sets them
    // again only when it shows the standard rows; with custom rows they must stay null.
    printerSubtitle_ = nullptr;
    versionSubtitle_ = nullptr;
    built_ = new QWidget(this);
    built_->setObjectName(QStringLiteral("settingMenuBlocks"));
    build(built_);
    layout()->addWidget(built_);
}

namespace {

// The theme in effect: "system" follows the platform's wish read at start.
bool showsDark(ThemeMode mode) {
    return mode == ThemeMode::dark || (mode == ThemeMode::system && PlatformAppearance::prefersDark());
}

// Opens the printer settings and, once they close, reads the saved printer again: into the
// menu while it still stands, else into the service the next opening reads.
QCoro::Task<> configurePrinter(QPointer<SettingMenuContent> menu, QPointer<QWidget> opener,
                               std::shared_ptr<ThermalPrinterServiceContract> service, std::shared_ptr<Clock> clock) {
    // The arguments are taken by value, so the coroutine owns its copies while the dialog is open.
    // The printer row closes the menu before starting this, so the menu pointer may already be
    // null here and is tested only after the wait.
    if (!opener) co_return;
    co_await showPrinterConfigModal(opener, service, std::move(clock));
    if (menu)
        menu->loadPrinterSummary();
    else
        service->loadConfig();
}

}  // namespace

// Sets the checked state and style of the four pills from the theme and language in force, not
// from what was clicked. It finds them by object name, so the names in the table must match those
// given in build(); a pill that is not found is skipped.
void SettingMenuContent::syncPills() {
    const QWidget* here = opener_ ? opener_.data() : this;
    const SettingsScope* settings = SettingsScope::maybeOf(here);
    const bool light = !showsDark(settings ? settings->theme().mode : ctx::themeMode(here));
    // A language other than "en" lights the Arabic pill, so one pill of the pair is lit in each
    // case.
    const bool english = ctx::locale(here) == QStringLiteral("en");
    const std::pair<const char*, bool> pills[] = {
        {"themeLight", light}, {"themeDark", !light}, {"languageArabic", !english}, {"languageEnglish", english}};
    for (const auto& [name, selected] : pills) {
        auto* pill = built_ ? built_->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
        if (!pill) continue;
        pill->setChecked(selected);
        pill->setStyleSheet(selected ? selectedPillStyle_ : unselectedPillStyle_);
    }
}

void SettingMenuContent::closeMenu() {
    if (ModalHost* host = ModalHost::maybeOf(this)) host->pop();
}

// Switches the language and shows the menu again in it. The order is: collect the possible
// openers, close this menu, listen for localeChanged, set the locale, and reopen from the event
// loop once the signal has come. After closeMenu() only local values are used, since the menu may
// be on its way out.
void SettingMenuContent::changeLanguage(const QString& code) {
    const QWidget* here = opener_ ? opener_.data() : this;
    // A tap on the current language leaves the menu open and changes nothing.
    if (ctx::locale(here) == code) return;
    const QLocale locale(code);
    // A screen may build its bar (the opener) anew for the new language: the menu then reopens
    // from the nearest of the opener's ancestors still shown.
    std::vector<QPointer<QWidget>> openers;
    // The list runs from the opener outwards, so the first visible entry is the nearest one.
    // Guarded pointers are needed because a rebuild of the screen can destroy part of this chain.
    // With no opener the list is empty: the language changes but no menu reopens.
    for (QWidget* w = opener_; w; w = w->parentWidget()) openers.emplace_back(w);
    auto reopen = [openers, locale, rebuild = rebuild_] {
        QPointer<QWidget> opener;
        for (const QPointer<QWidget>& w : openers)
            if (w && w->isVisible()) {
                opener = w;
                break;
            }
        if (!opener) return;
        // The opener's own menu again, its texts taken in the new language.
        SettingModalOptions reopened = rebuild ? rebuild() : SettingModalOptions{};
        reopened.localeOverride = locale;
        // Handed on so that the reopened menu can do the same at its next language change.
        reopened.rebuild = rebuild;
        // The lambda has no captures on purpose: parameters are copied into the coroutine's frame,
        // while captures would vanish with the temporary lambda at the first suspension.
        detached([](QPointer<QWidget> at, SettingModalOptions o) -> QCoro::Task<> {
            if (at) co_await SettingModal::show(at, std::move(o));
        }(opener, std::move(reopened)));
    };
    // Looked up before closing, while the menu and its opener can still be asked.
    SettingsScope* settings = SettingsScope::maybeOf(here);
    closeMenu();
    if (!settings) return;
    // Reopened once the new language is in force, placed for its reading direction.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(settings, &SettingsScope::localeChanged, settings, [connection, reopen] {
        // The connection removes itself at its first signal, so one change reopens one menu. Its
        // handle sits in a shared pointer because the lambda is created before connect() returns
        // the handle. The settings object is the context, as the menu would take the connection
        // with it.
        QObject::disconnect(*connection);
        QTimer::singleShot(0, reopen);
    });
    // Called after connecting, so that a signal sent during this very call is not missed.
    settings->setLocale(locale);
}

// Makes one row: icon, title over subtitle, and an action button. The name becomes the row's
// object name and the prefix of its parts: "printerRow" gives printerRowTitle, printerRowSubtitle
// and printerRowAction. build() relies on this to find the subtitles it updates later. The
// characters are copied here, so the caller's buffer need not outlive the call.
QWidget* SettingMenuContent::row(QWidget* parent, const SettingOptionConfig& option, const char* name) {
    const QWidget* here = opener_ ? opener_.data() : this;
    const ColorScheme& scheme = ctx::colorScheme(here);
    auto* rowWidget = new QWidget(parent);
    rowWidget->setObjectName(QString::fromLatin1(name));
    // The selector names this row alone, so the labels and the button inside do not get the bottom
    // line as well. Alpha 77 of 255 draws it at about 30 percent.
    rowWidget->setStyleSheet(QStringLiteral("#%1 { border-bottom: 1px solid %2; }")
                                 .arg(QString::fromLatin1(name), css(QColor(scheme.outlineVariant.red(), scheme.outlineVariant.green(),
                                                                            scheme.outlineVariant.blue(), 77))));
    auto* line = new QHBoxLayout(rowWidget);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(10);
    auto* icon = new QLabel(rowWidget);
    icon->setFixedSize(32, 32);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(css(option.iconBackground)));
    icon->setPixmap(QIcon(QStringLiteral(":/icons/tabler/%1.svg").arg(option.icon)).pixmap(15, 15));
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // Up to two lines each: the row never grows past the menu's width, and the narrow floating
    // panel still shows the texts whole.
    auto* title = new KitText(option.title, TextRole::bodyMedium, rowWidget);
    title->setObjectName(QString::fromLatin1(name) + QStringLiteral("Title"));
    title->setWeight(600);
    title->setMaxLines(2);
    title->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    texts->addWidget(title);
    auto* subtitle = new KitText(option.subtitle, TextRole::bodySmall, rowWidget);
    subtitle->setObjectName(QString::fromLatin1(name) + QStringLiteral("Subtitle"));
    subtitle->setFontSize(10);
    subtitle->setMaxLines(2);
    subtitle->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto* action = new QPushButton(option.actionLabel, rowWidget);
    action->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
    action->setCursor(Qt::PointingHandCursor);
    action->setStyleSheet(QStringLiteral("QPushButton { border: 1.5px solid %1; border-radius: 12px; padding: 3px 12px; "
                                         "color: %1; background: transparent; }")
                              .arg(css(scheme.primary)));
    // Copied because the option is often a temporary of the call in build(), long gone when the
    // button is clicked.
    const std::function<void()> tap = option.onTap;
    connect(action, &QPushButton::clicked, this, [tap] {
        if (tap) tap();
    });
    line->addWidget(action);
    return rowWidget;
}

// Fills an empty tree from top to bottom: profile, theme and language pills, rows, sign-out.
// Captions and style sheets are taken as they stand now, so a new theme or language needs another
// build. Only the pills and the two live subtitles are updated in between.
void SettingMenuContent::build(QWidget* blocks) {
    QWidget* here = opener_ ? opener_.data() : this;
    const ColorScheme& scheme = ctx::colorScheme(here);
    // Hides QObject::tr within this method: the calls below choose between the two texts given.
    auto tr = [here](const char* en, const QString& ar) { return ctx::tr2(here, QString::fromUtf8(en), ar); };
    // The session scope is preferred, with the chrome's snapshot as the fallback. The result may
    // be null, so each use below tests it first.
    const AppSessionSnapshotPtr snapshot =
        AppSessionScope::maybeOf(here) ? AppSessionScope::snapshotOf(here) : chrome::snapshotOf(here);

    // The blocks scroll when the menu is given less height than they need.
    auto* outer = new QVBoxLayout(blocks);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    // Kept for sizeHint(), which measures this layout and not the scroll area around it.
    body_ = body;
    auto* scroll = seeThroughScrollArea(body, blocks);
    scroll->setObjectName(QStringLiteral("settingMenuScroll"));
    outer->addWidget(scroll);
    auto* column = new QVBoxLayout(body);
    const bool compact = !ctx::isWide(here);
    column->setContentsMargins(compact ? 16 : 12, 8, compact ? 16 : 12, compact ? 16 : 8);
    column->setSpacing(12);

    // Profile.
    const QString notDefined = tr("Not Defined", QStringLiteral("غير معرف"));
    // The first usable name wins: the caller's profile, then the session, then "Not Defined". An
    // empty profile name counts as missing.
    const QString name = profile_ && !profile_->name.isEmpty() ? profile_->name
                         : snapshot && snapshot->displayName() ? *snapshot->displayName(ctx::locale(here) == QStringLiteral("en"))
                                                               : notDefined;
    // Off a personal device the role is the location's: "Location", in the menu's language.
    const QString role = !snapshot                                  ? QString()
                         : snapshot->deviceMode != DeviceMode::personal ? tr("Location", QStringLiteral("الموقع"))
                                                                        : snapshot->displayRole();
    // Same order as for the name, with an empty role also counting as missing. A locationPersonal
    // device reads "Location" here, though it does get the Log Out button further down.
    const QString subtitle = profile_ && !profile_->subtitle.isEmpty() ? profile_->subtitle
                             : !role.isEmpty()                         ? role
                                                                       : notDefined;
    auto* profileRow = new QHBoxLayout;
    const QString initials = StringUtils::getNameInitials(name);
    const QColor avatarFill = getRandomLightColor(here, initials);  // dark in the dark theme: the initials follow it
    // The initials start from a near-black and must reach a contrast of 4.5 to 1 on the fill, the
    // ratio WCAG AA sets for normal text.
    auto* avatar = plainLabel(initials, blocks, ctx::font(here, TextRole::labelLarge, 700),
                              WcagContrast::readableOn(QColor(30, 30, 30), avatarFill, 4.5), "profileAvatar");
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    // setStyleSheet replaces the whole sheet, so the existing one is repeated to keep the text
    // colour. A radius of 20 on a 40 by 40 label gives a circle.
    avatar->setStyleSheet(avatar->styleSheet() + QStringLiteral("background: %1; border-radius: 20px;").arg(css(avatarFill)));
    profileRow->addWidget(avatar);
    auto* who = new QVBoxLayout;
    who->addWidget(text(name, blocks, ctx::font(here, TextRole::titleSmall, 700), scheme.onSurface, "profileName"));
    who->addWidget(text(subtitle, blocks, ctx::font(here, TextRole::bodySmall), scheme.onSurfaceVariant, "profileSubtitle"));
    profileRow->addLayout(who, 1);
    column->addLayout(profileRow);

    // Theme and language.
    QFont label = ctx::font(here, TextRole::labelSmall, 700);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    column->addWidget(text(tr("Theme & Language", QStringLiteral("المظهر واللغة")).toUpper(), blocks, label,
                           scheme.onSurfaceVariant, "themeSectionLabel"));
    // Both pill styles are members because syncPills() applies them again after this method has
    // ended. They must be set before the first pill is made.
    selectedPillStyle_ = QStringLiteral("QPushButton { background: %1; color: %2; border: 1.5px solid %1; border-radius: 10px; "
                                        "padding: 0 4px; min-width: 0; min-height: 34px; max-height: 34px; }")
                             .arg(css(scheme.primary), css(scheme.onPrimary));
    unselectedPillStyle_ = QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                                          "padding: 0 4px; min-width: 0; min-height: 34px; max-height: 34px; }")
                               .arg(css(scheme.surface), css(scheme.outline), css(scheme.outlineVariant));
    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    const SettingsScope* settings = SettingsScope::maybeOf(here);
    const bool light = !showsDark(settings ? settings->theme().mode : ctx::themeMode(here));
    const bool english = ctx::locale(here) == QStringLiteral("en");
    // The helper captures by reference, which holds because it is called only within this method.
    // The click handler it connects outlives the method and therefore captures by value.
    auto pill = [&](const QString& caption, const char* icon, bool selected, const char* objectName,
                    std::function<void()> tap) {
        auto* button = new QPushButton(caption, blocks);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setCheckable(true);
        button->setChecked(selected);
        button->setFixedHeight(34);
        // Four equal shares of the row, whatever their captions ask for.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setFont(ctx::font(here, TextRole::labelMedium, 600));
        button->setIconSize(QSize(14, 14));
        button->setCursor(Qt::PointingHandCursor);
        if (icon) button->setIcon(QIcon(QStringLiteral(":/icons/tabler/%1.svg").arg(QString::fromLatin1(icon))));
        button->setStyleSheet(selected ? selectedPillStyle_ : unselectedPillStyle_);
        // A click flips a checkable button by itself, so tapping the lit "Light" pill would switch
        // it off. syncPills() first puts the pills back to what the settings say, and the tap then
        // makes the change. The tap comes last because it may close the menu.
        connect(button, &QPushButton::clicked, this, [self = QPointer<SettingMenuContent>(this), tap] {
            if (self) self->syncPills();
            tap();
        });
        pills->addWidget(button, 1);
    };
    QPointer<SettingMenuContent> self = this;
    // The opener may go while the menu stays open (a theme change rebuilds the bar it sits in):
    // the taps then look up from the menu itself.
    const auto live = [self, opener = QPointer<QWidget>(here)]() -> QWidget* { return opener ? opener.data() : self.data(); };
    // Without a settings scope above the widget the tap has no effect.
    const auto setTheme = [live](ThemeMode mode) {
        QWidget* at = live();
        if (SettingsScope* s = at ? SettingsScope::maybeOf(at) : nullptr) s->setThemeMode(mode);
    };
    pill(tr("Light", QStringLiteral("فاتح")), "sun", light, "themeLight", [setTheme] { setTheme(ThemeMode::light); });
    pill(tr("Dark", QStringLiteral("داكن")), "moon", !light, "themeDark", [setTheme] { setTheme(ThemeMode::dark); });
    pill(QStringLiteral("ع"), nullptr, !english, "languageArabic", [self] {
        if (self) self->changeLanguage(QStringLiteral("ar"));
    });
    pill(QStringLiteral("en"), nullptr, english, "languageEnglish", [self] {
        if (self) self->changeLanguage(QStringLiteral("en"));
    });
    column->addLayout(pills);
    // The blocks are the context, so the connection ends when the old tree is deleted and rebuilds
    // do not pile up handlers.
    if (settings) connect(settings, &SettingsScope::themeChanged, blocks, [this] { syncPills(); });

    // Settings rows.
    column->addWidget(text(tr("Settings", QStringLiteral("الإعدادات")).toUpper(), blocks, label, scheme.onSurfaceVariant,
                           "settingsSectionLabel"));
    // Alpha 31 of 255 gives the icon boxes about 12 percent of the primary colour.
    const QColor tint(scheme.primary.red(), scheme.primary.green(), scheme.primary.blue(), 31);
    // A list from the caller replaces the standard rows altogether, even when it is empty.
    if (options_) {
        // Numbers the object names: option0, option1 and so on, with parts such as option0Action.
        int i = 0;
        for (const SettingOptionConfig& option : *options_)
            column->addWidget(row(blocks, option, QStringLiteral("option%1").arg(i++).toLatin1().constData()));
    } else {
        if (snapshot && snapshot->canSeeAdminEntry()) {
            QPointer<QWidget> opener = opener_;
            column->addWidget(row(blocks, {QStringLiteral("settings"), tint, scheme.primary, tr("Admin settings", QStringLiteral("إعدادات المسؤول")),
                                   tr("Device, tenant, integrations, system", QStringLiteral("معلومات الجهاز ، اعادة ضبط")),
                                   tr("Open", QStringLiteral("فتح")),
                                   [self, opener, updateVersion = services_.updateVersion, open = services_.openAdminPanel] {
                                       // The callbacks were copied into the handler, so they can
                                       // still be used after the menu closes. The panel is opened
                                       // from the opener because the menu is no longer there to
                                       // hold it.
                                       if (updateVersion) updateVersion();
                                       if (self) self->closeMenu();
                                       if (open) open(opener);
                                   }},
                                  "adminRow"));
        }
        QPointer<QWidget> opener = opener_;
        column->addWidget(row(blocks, {QStringLiteral("printer"), tint, scheme.primary, tr("Printer", QStringLiteral("الطابعة")),
                               printerSummary(), tr("Change", QStringLiteral("تغيير")),
                               [self, opener, printer = services_.printer, clock = services_.clock] {
                                   if (self) self->closeMenu();
                                   // The dialog follows 200 ms after the menu is told to close.
                                   // The service is asked for only then, and no dialog opens if
                                   // there is none or if the opener has gone meanwhile.
                                   afterDelay(opener, 200ms, [self, opener, printer, clock] {
                                       std::shared_ptr<ThermalPrinterServiceContract> service = printer ? printer() : nullptr;
                                       if (!opener || !service) return;
                                       detached(configurePrinter(self, opener, std::move(service), clock));
                                   });
                               }},
                              "printerRow"));
        // The name must equal the row's name plus "Subtitle". If nothing matches, the pointer is
        // null and loadPrinterSummary() just skips the label.
        printerSubtitle_ = dynamic_cast<KitText*>(blocks->findChild<QWidget*>(QStringLiteral("printerRowSubtitle")));
        column->addWidget(row(blocks, {QStringLiteral("arrow-up"), scheme.tertiaryContainer, scheme.tertiary,
                               tr("Check for Update", QStringLiteral("التحقّق من وجود تحديث")), version_,
                               tr("Update", QStringLiteral("تحديث")),
                               [live] {
                                   QWidget* at = live();
                                   // Looked up at the tap, so a rebuilt bar is no obstacle.
                                   // Without hooks or an update check in them the button does
                                   // nothing; the menu stays open either way.
                                   if (ChromeHooks* hooks = at ? ChromeHooks::maybeOf(at) : nullptr; hooks && hooks->checkForUpdate)
                                       detached(hooks->checkForUpdate());
                               }},
                              "updateRow"));
        versionSubtitle_ = dynamic_cast<KitText*>(blocks->findChild<QWidget*>(QStringLiteral("updateRowSubtitle")));
    }

    // Signing out, on personal devices only.
    if (snapshot && (snapshot->deviceMode == DeviceMode::personal || snapshot->deviceMode == DeviceMode::locationPersonal)) {
        auto* logOut = new QPushButton(QIcon(QStringLiteral(":/icons/tabler/logout.svg")), tr("Log Out", QStringLiteral("تسجيل الخروج")), blocks);
        logOut->setObjectName(QStringLiteral("logOutButton"));
        logOut->setMinimumHeight(38);
        logOut->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; color: %2; background: transparent; }"
                                             "QPushButton:hover { border-color: %3; color: %3; }")
                                  .arg(css(scheme.outlineVariant), css(scheme.onSurfaceVariant), css(scheme.error)));
        // The menu goes with the session: it is not left over the sign-in screen.
        connect(logOut, &QPushButton::clicked, this, [this] {
            // The request is sent before closing, because the bloc is found through the menu's own
            // place in the widget tree.
            if (AuthBloc* auth = Scope::maybeOf<AuthBloc>(this)) auth->add(AuthLogoutRequest{false});
            closeMenu();
        });
        column->addWidget(logOut);
    }
    // Takes up spare height, so the blocks stay together at the top of a taller menu.
    column->addStretch(1);
}
