/*
 * Turns a rendered logo image around its centre, or shows a spinner child in its place. The
 * constructor settles which by whether logo_ came out null, and the later methods follow that
 * choice: turn_ drives repaints for the logo, while resizeEvent places the spinner.
 */
#include "ui_kit/widgets/buttons/tenant_logo_loader.h"

#include <QFile>
#include <QPainter>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/kit_icons.h"

TenantLogoLoader::TenantLogoLoader(std::optional<QColor> background, QWidget* parent, QString picture)
    : QWidget(parent), background_(background), turn_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("tenantLogoLoader"));
    if (QFile::exists(picture)) logo_ = KitIcons::renderPicture(picture, QSize(128, 128));
    // A missing file and a failed render both leave logo_ null, so either one leads to the
    // spinner, and turn_ is then not started.
    if (logo_.isNull()) {
        spinner_ = new AppSpinner(20, 2, std::nullopt, this);
        spinner_->setObjectName(QStringLiteral("logoLoaderSpinner"));
    }
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(int(AppMotion::longDuration.count() * 4));
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    if (!logo_.isNull()) turn_->start();
}

double TenantLogoLoader::angle() const { return turn_->currentValue().toDouble(); }

bool TenantLogoLoader::isTurning() const { return turn_->state() == QAbstractAnimation::Running; }

void TenantLogoLoader::resizeEvent(QResizeEvent*) {
    if (spinner_) {
        const QSize s = spinner_->sizeHint();
        spinner_->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    }
}

void TenantLogoLoader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled before the null check, so the spinner gets the background too.
    if (background_) p.fillRect(rect(), *background_);
    if (logo_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle());
    // With the origin moved to the widget's centre, the box is drawn around (0, 0) and so turns in
    // place: a 128 x 64 image becomes 64 x 32 starting at (-32, -16).
    QSizeF box = QSizeF(logo_.size()).scaled(64, 64, Qt::KeepAspectRatio);
    p.drawImage(QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()), logo_);
}
