/*
 * Picks fixed admin labels by the widget's localizations and builds the breadcrumb row from them.
 * The trail's texts arrive already translated and are never changed here; only the root text is
 * looked up again when the widget's surroundings change.
 */
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"

#include <QEvent>
#include <QHBoxLayout>

#include "core/constant/app_localizations.h"
#include "features/admin/domain/admin_section.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "features/admin/view/widgets/shared/admin_icon.h"

namespace admin_ui {
bool arabicLabels(const QWidget* widget) { return !ctx::loc(widget).isEnglish(); }
QString tr(const QWidget* widget, const char* en, const char* ar) {
    // The literals hold UTF-8 bytes, so the Arabic ones need this explicit decoding.
    return QString::fromUtf8(arabicLabels(widget) ? ar : en);
}
QString languageCode(const QWidget* widget) { return ctx::locale(widget); }
}  // namespace admin_ui

namespace {

QColor muted(const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }

AdminIcon* glyph(const QString& name, double size, QWidget* parent) { return new AdminIcon(name, size, muted, parent); }

}  // namespace

AdminBreadcrumb::AdminBreadcrumb(QStringList trail, QWidget* parent) : QWidget(parent), trail_(std::move(trail)) {
    setObjectName(QStringLiteral("adminBreadcrumb"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(glyph(QStringLiteral("settings"), 16, this));
    root_ = new KitText({}, TextRole::bodySmall, this);
    root_->setObjectName(QStringLiteral("adminBreadcrumbRoot"));
    root_->setColor(muted);
    row->addWidget(root_);
    for (int i = 0; i < trail_.size(); ++i) {
        AdminIcon* chevron = glyph(QStringLiteral("chevron-right"), 14, this);
        // The arrow has to point along the reading direction, which is leftwards in Arabic.
        chevron->setMirroredInRtl(true);
        row->addWidget(chevron);
        auto* text = new KitText(trail_[i], TextRole::bodySmall, this);
        text->setObjectName(QStringLiteral("adminBreadcrumbItem%1").arg(i));
        // For a trail of two texts, item 0 stays muted and item 1 gets the stronger weight and
        // colour. An empty trail leaves just the gear and the root.
        if (i == trail_.size() - 1) {
            text->setWeight(500);
            text->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
        } else {
            text->setColor(muted);
        }
        row->addWidget(text);
    }
    row->addStretch();
    // The root label was created empty and gets its first text here.
    retranslate();
}

QStringList AdminBreadcrumb::shownTexts() const { return QStringList{root_->text()} + trail_; }

void AdminBreadcrumb::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new parent can bring other localizations, so the text chosen at construction may no longer
    // fit.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::LocaleChange) retranslate();
}

void AdminBreadcrumb::retranslate() { root_->setText(admin_sections::adminSettingsText(admin_ui::arabicLabels(this))); }
