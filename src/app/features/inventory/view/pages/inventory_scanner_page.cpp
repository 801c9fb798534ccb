/*
 * Shows the camera picture with text and a close button over it, and hands the first usable code
 * back through the router. The constructor builds the camera from the services, connects its
 * detected signal to handleDetect() and starts it. handleDetect() sets done_, stops the camera and
 * pops the route with the code, while close() pops without a value. The destructor stops the
 * camera on every way out.
 */
#include "features/inventory/view/pages/inventory_scanner_page.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "features/inventory/view/widgets/inventory_camera_view.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "ui_kit/widgets/buttons/app_close_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

InventoryScannerPage::InventoryScannerPage(InventoryPageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("inventoryScannerPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // Without a factory or a clock controller_ stays null, and the view is built with that null.
    // An empty std::function would throw when called, hence the first test.
    if (services_.makeCamera && services_.clock) controller_ = services_.makeCamera(*services_.clock);
    view_ = new InventoryCameraView(controller_.get(), this);
    chrome_ = new QWidget(this);
    auto* column = new QVBoxLayout(chrome_);
    column->setContentsMargins(16, 16, 16, 24);
    close_ = new AppCloseButton(AppCloseButton::Look::overCamera, QSize(40, 40), chrome_);
    close_->setObjectName(QStringLiteral("scannerClose"));
    connect(close_, &QAbstractButton::clicked, this, [this] { close(); });
    column->addWidget(close_, 0, Qt::AlignLeading);
    title_ = new KitText(QString(), TextRole::headlineSmall, chrome_);
    title_->setWeight(700);
    title_->setColor(QColor(Qt::white));
    title_->setAlignment(Qt::AlignCenter);
    hint_ = new KitText(QString(), TextRole::bodyMedium, chrome_);
    hint_->setColor(QColor(255, 255, 255, 178));
    hint_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    column->addWidget(hint_, 0, Qt::AlignHCenter);
    column->addStretch();
    footer_ = new KitText(QString(), TextRole::bodyMedium, chrome_);
    footer_->setColor(QColor(255, 255, 255, 153));
    footer_->setAlignment(Qt::AlignCenter);
    column->addWidget(footer_, 0, Qt::AlignHCenter);
    if (controller_) {
        // Connected before start(), so a capture reported while the camera starts is not lost.
        connect(controller_.get(), &CameraScannerController::detected, this, [this](const QStringList& v) { handleDetect(v); });
        controller_->start();
    }
    // The three texts are created empty and get their wording only in retranslate().
    ThemeFollower::install(this, [this] { retranslate(); });
}

InventoryScannerPage::~InventoryScannerPage() {
    // After a successful scan this is the second stop() on the same controller, so stop() has to
    // accept being repeated.
    if (controller_) controller_->stop();
}

void InventoryScannerPage::retranslate() {
    title_->setText(inventory_texts::scanABarcode(this));
    hint_->setText(inventory_texts::pointTheScanner(this));
    footer_->setText(ctx::tr2(this, QStringLiteral("Scan barcode to add product"), QStringLiteral("امسح الرمز الشريطي لإضافة المنتج")));
}

// The picture and the chrome overlap, which a box layout cannot do, so both are sized by hand; the
// chrome is raised to keep the close button on top.
void InventoryScannerPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
    chrome_->setGeometry(rect());
    chrome_->raise();
}

void InventoryScannerPage::handleDetect(const QStringList& rawValues) {
    if (done_) return;
    for (const QString& raw : rawValues) {
        const QString code = raw.trimmed();
        if (code.isEmpty()) continue;
        // Set before stop() and the pop, so a capture that arrives during either is ignored. For
        // {"  ", " 123 ", "456"} the blank is skipped, "123" is returned and "456" is never looked
        // at.
        done_ = true;
        if (controller_) controller_->stop();
        // The any holds a QString, and the receiver must cast to exactly that type.
        if (AppRouter* router = inventory_texts::routerOf(this)) router->maybePop(std::any(code));
        return;
    }
}

void InventoryScannerPage::close() {
    if (AppRouter* router = inventory_texts::routerOf(this)) router->maybePop();
}
