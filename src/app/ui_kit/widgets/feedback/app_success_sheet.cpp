/*
 * Stacks a picture, a title, an optional message and a button in one centred column. The icon
 * argument decides whether the picture is an animation or a painted icon, and both kinds take the
 * same 84 by 84 space. The button receives the caller's callback directly; the sheet does not
 * close itself when it is pressed.
 */
#include "ui_kit/widgets/feedback/app_success_sheet.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/lottie_view.h"

namespace {
// Paints a kit icon in the theme's success colour, read at each paint so that a theme change needs
// no new widget.
class SheetIcon : public QWidget {
public:
    explicit SheetIcon(QString name) : name_(std::move(name)) { setFixedSize(84, 84); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(p, QRectF(rect()), name_, ctx::colors(this).success);
    }

private:
    QString name_;
};
}  // namespace

AppSuccessSheet::AppSuccessSheet(const QString& title, const QString& message, const QString& buttonLabel,
                                 std::function<void()> onPressed, const QString& icon, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("appSuccessSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 64, 32, 64);
    // With no automatic spacing, the gaps between the parts are exactly those added by hand below.
    column->setSpacing(0);
    QWidget* picture = nullptr;
    // An empty icon selects the built-in animation, a name ending in ".json" is loaded as an
    // animation itself, and another name is drawn as a kit icon. The suffix test is
    // case-sensitive, so "done.JSON" would be taken for an icon name.
    if (icon.isEmpty() || icon.endsWith(QLatin1String(".json"))) {
        const QString animation = icon.isEmpty() ? QStringLiteral(":/widgets/animations/successfully.json") : icon;
        auto* lottie = new LottieView(animation, QSize(84, 84),
                                      [](const QWidget* view) {
                                          return ColorLottieDelegates{ctx::colors(view).success,
                                                                      ctx::colorScheme(view).secondary};
                                      });
        lottie->setObjectName(QStringLiteral("successAnimation"));
        lottie->setPlayback(LottiePlayback::once);
        picture = lottie;
    } else {
        picture = new SheetIcon(icon);
    }
    // The layout makes the sheet the parent of each widget added, so the picture, texts and button
    // are deleted along with it.
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto* titleText = new KitText(title, TextRole::titleMedium);
    titleText->setObjectName(QStringLiteral("successTitle"));
    titleText->setMaxLines(0);
    titleText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(titleText);
    if (!message.isEmpty()) {
        // The gap belongs to the message: without one, the title is followed directly by the 20
        // pixels above the button.
        column->addSpacing(8);
        auto* body = new KitText(message, TextRole::bodyMedium);
        body->setObjectName(QStringLiteral("successMessage"));
        body->setMaxLines(0);
        body->setLineHeight(1.6);
        body->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        body->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        column->addWidget(body);
    }
    column->addSpacing(20);
    AppActionButton::Options options;
    options.style = AppButtonStyles::primaryStyle({}, {}, 32);
    button_ = new AppActionButton(buttonLabel, std::move(onPressed), options);
    button_->setObjectName(QStringLiteral("successButton"));
    // Expanding lets the button fill the width between the side margins: 336 pixels in a sheet 400
    // wide.
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(button_);
}
