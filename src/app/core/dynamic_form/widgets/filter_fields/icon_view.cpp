/*
 * Paints a named icon in the current theme's colour, and holds the two helpers with which select
 * fields read a JSON value as a list of choices and as text.
 */
#include "core/dynamic_form/widgets/filter_fields/icon_view.h"

#include <QJsonArray>
#include <QPainter>

#include "core/dynamic_form/widgets/filter_fields/filter_editor.h"
#include "core/helpers/json_read.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

IconView::IconView(QString name, double size, QWidget* parent) : QWidget(parent), name_(std::move(name)), size_(size) {
    setFixedSize(int(size), int(size));
}

void IconView::setName(const QString& name) {
    name_ = name;
    update();
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KitIcons::paint(painter, QRectF(rect()), name_, ctx::colorScheme(this).onSurfaceVariant);
}

// Brings the shapes of a stored value to one list: undefined, null and an empty array give no
// entries, "a" gives one entry, and ["a","b"] gives two. Entries inside an array are not filtered,
// so a null there stays.
QList<QJsonValue> selectedValues(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) return {};
    if (value.isArray()) {
        QList<QJsonValue> out;
        for (const QJsonValue& entry : value.toArray()) out.append(entry);
        return out;
    }
    return {value};
}

QString valueText(const QJsonValue& value) { return json_read::text(value); }
