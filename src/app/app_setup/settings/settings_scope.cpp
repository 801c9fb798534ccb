#include "app_setup/settings/settings_scope.h"

#include "ui_kit/widgets/scopes/scope_child.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "core/constant/localization.h"
#include "core/state/scope.h"
#include "ui_kit/layout/app_fonts.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/text_scale.h"
#include "ui_kit/layout/brand_gradients.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/layout/window_size.h"

namespace {
QString languageOf(const std::optional<QLocale>& locale) {
    return locale ? localeLanguageCode(*locale) : QString();
}

[[noreturn]] void outOfScope() { throw ScopeError(QStringLiteral("SettingsScope"), ScopeError::Kind::model); }
}  // namespace

SettingsScope::SettingsScope(SettingsBloc* bloc, QWidget* child, QWidget* parent, Options options)
    : QWidget(parent), bloc_(bloc), options_(options), lastState_(bloc ? bloc->state() : SettingsState{}) {
    setObjectName(QStringLiteral("settingsScope"));
    AppFonts::registerAll();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Scope::provide<SettingsScope>(this, this);
    holder_.provideOn(this);
    kitCaches_.provideOn(this);
    connect(&holder_, &KitThemeHolder::localeRequested, this, &SettingsScope::setLocale);
    connect(&holder_, &KitThemeHolder::themeModeRequested, this, &SettingsScope::setThemeMode);
    if (bloc_) connect(bloc_, &BlocBase::stateChanged, this, &SettingsScope::onState);
    setChild(child);
    apply();
}

// The child widgets go first, while the theme holder they read as they close is still whole.
SettingsScope::~SettingsScope() {
    while (QWidget* child = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
}

SettingsScope* SettingsScope::maybeOf(const QWidget* widget) { return Scope::maybeOf<SettingsScope>(widget); }

SettingsScope& SettingsScope::of(const QWidget* widget) {
    SettingsScope* scope = maybeOf(widget);
    if (!scope) outOfScope();
    return *scope;
}

SettingsScope& SettingsScope::themeOf(const QWidget* widget) { return of(widget); }
SettingsScope& SettingsScope::localeOf(const QWidget* widget) { return of(widget); }

const SettingsState& SettingsScope::state() const { return bloc_ ? bloc_->state() : lastState_; }

QLocale SettingsScope::locale() const {
    if (const auto stored = ::localeOf(state())) return *stored;
    return Localization::computeDefaultLocale();
}

QString SettingsScope::languageCode() const { return localeLanguageCode(locale()); }

bool SettingsScope::isArabic() const { return languageCode() == QLatin1String("ar"); }

AppTheme SettingsScope::theme() const { return appThemeOf(state()).value_or(AppTheme::defaults()); }

void SettingsScope::setLocale(const QLocale& locale) {
    if (bloc_) bloc_->add(SettingsUpdateLocale{locale});
}

void SettingsScope::setThemeMode(ThemeMode mode) {
    if (bloc_) bloc_->add(SettingsUpdateTheme{theme().copyWith(mode)});
}

void SettingsScope::setDensity(DensityPreference density) {
    if (!bloc_) return;
    AppTheme next = theme();
    next.density = density;
    bloc_->add(SettingsUpdateTheme{next});
}

void SettingsScope::switchTheme() { setThemeMode(theme().mode == ThemeMode::light ? ThemeMode::dark : ThemeMode::light); }

bool SettingsScope::isDark() const {
    switch (theme().mode) {
    case ThemeMode::dark: return true;
    case ThemeMode::light: return false;
    case ThemeMode::system: return PlatformAppearance::prefersDark();
    }
    return false;
}

void SettingsScope::setBrandColors(std::optional<std::pair<QColor, QColor>> primaryAndSecondary) {
    brand_ = std::move(primaryAndSecondary);
    apply();
}

void SettingsScope::setChild(QWidget* child) { replaceScopeChild(this, child_, child); }

void SettingsScope::onState() {
    if (!bloc_) return;
    const SettingsState next = bloc_->state();
    const bool languageChanged = languageOf(::localeOf(lastState_)) != languageOf(::localeOf(next));
    lastState_ = next;
    apply();
    Q_EMIT themeChanged();
    if (languageChanged) Q_EMIT localeChanged();
}

ThemeInputs SettingsScope::currentInputs() const {
    ThemeInputs inputs;
    inputs.dark = isDark();
    inputs.schemeColors = brand_ ? SchemeColors::fromBrand(brand_->first, brand_->second, inputs.dark)
                                 : (inputs.dark ? SchemeColors::builtInDark() : SchemeColors::builtInLight());
    inputs.density = theme().density;
    inputs.deviceClass = deviceClassWith(this);
    inputs.inputKind = resolveInputKind();
    inputs.arabic = isArabic();
    inputs.textScale = TextScale::of(this).clamp(TextScale::platformFactor());
    return inputs;
}

void SettingsScope::apply() {
    std::shared_ptr<const AppThemeData> next = themes_.get(currentInputs());
    const QString language = languageCode();
    const bool themeSwap = next != holder_.themePtr();
    const bool languageSwap = language != appliedLanguage_;
    if (!themeSwap && !languageSwap) {
        holder_.update(holder_.themePtr(), theme(), locale());
        return;
    }
    // The holder takes the new theme first: widgets polished by the new palette and sheet
    // below read their tokens from it.
    // The old look, taken before anything changes, fades out over the new one.
    const std::chrono::milliseconds fade = AppMotion::fromContext(this, kThemeChangeDuration);
    // Only a change of colours fades; a new density or type scale (the window crossing a device
    // class) swaps at once, so a resize never shows the old layout over the new one.
    const bool recoloured = holder_.themePtr() && holder_.themePtr()->colorScheme != next->colorScheme;
    const bool animate = themeSwap && recoloured && isVisible() && fade.count() > 0;
    const QPixmap before = animate ? grab() : QPixmap();
    holder_.update(next, this->theme(), locale());
    const AppThemeData& theme = *next;

    if (languageSwap) {
        appliedLanguage_ = language;
        const Qt::LayoutDirection direction = theme.inputs.arabic ? Qt::RightToLeft : Qt::LeftToRight;
        QWidget::setLocale(QLocale(language));
        setLayoutDirection(direction);
        if (options_.applyToApplication) QGuiApplication::setLayoutDirection(direction);
    }
    if (themeSwap) {
        // The child is marked dirty before anything else, so the repaint manager paints the
        // window once; an opaque window dirtied first is painted twice (alone, then composed).
        if (child_) child_->update();
        setUpdatesEnabled(false);
        // The old sheet always goes first. Replacing one sheet by another polishes every widget
        // below twice in Qt 6.4 (once as a child, once from the parent's pass); clearing and
        // setting polishes each once and cheaper. Clearing also lets a new font spread before
        // the new sheet freezes each widget's font and palette.
        if (!styleSheet().isEmpty()) setStyleSheet(QString());
        if (options_.applyToApplication) {
            QApplication::setPalette(theme.palette);
            QApplication::setFont(theme.baseFont());
        }
        setPalette(theme.palette);
        setFont(theme.baseFont());
        setStyleSheet(theme.styleSheet);
        setUpdatesEnabled(true);
        if (!before.isNull()) fadeFrom(before);
    }
    Q_EMIT themeApplied();
}

namespace {
// A picture of the old look over the scope, fading out; it lets every event through.
class ThemeFade : public QWidget {
public:
    ThemeFade(const QPixmap& before, QWidget* parent) : QWidget(parent), before_(before) {
        setObjectName(QStringLiteral("themeChangeFade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    void setOpacity(double opacity) {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(opacity_);
        painter.drawPixmap(rect(), before_);
    }

private:
    QPixmap before_;
    double opacity_ = 1.0;
};
}  // namespace

void SettingsScope::fadeFrom(const QPixmap& before) {
    for (QWidget* old : findChildren<QWidget*>(QStringLiteral("themeChangeFade"), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto* fade = new ThemeFade(before, this);
    fade->setGeometry(rect());
    fade->show();
    fade->raise();
    auto* animation = new QVariantAnimation(fade);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setDuration(int(AppMotion::fromContext(this, kThemeChangeDuration).count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, fade, [fade](const QVariant& v) { fade->setOpacity(v.toDouble()); });
    connect(animation, &QVariantAnimation::finished, fade, &QObject::deleteLater);
    animation->start();
}

void SettingsScope::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const AppThemeData& theme = themeData();
    if (theme.isDark()) painter.fillRect(rect(), StaticVantoTheme::vertical(StaticVantoTheme::gredScaffoldDark(), rect()));
    else painter.fillRect(rect(), theme.palette.color(QPalette::Window));
}

void SettingsScope::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The density and type scale follow the window's device class.
    if (!holder_.themePtr()) return;
    const ThemeInputs& applied = holder_.themePtr()->inputs;
    if (deviceClassWith(this) != applied.deviceClass ||
        TextScale::of(this).clamp(TextScale::platformFactor()) != applied.textScale)
        apply();
    for (QWidget* fade : findChildren<QWidget*>(QStringLiteral("themeChangeFade"), Qt::FindDirectChildrenOnly))
        fade->setGeometry(rect());
}
