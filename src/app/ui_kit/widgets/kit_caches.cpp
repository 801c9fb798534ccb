/*
 * Looks up line boxes and icon glyphs in hash maps and computes an entry on its first request. The
 * static forms find the caches through the widget's scope and compute directly when there are
 * none.
 */
#include "ui_kit/widgets/kit_caches.h"

#include <QPainter>
#include <QWidget>

#include "core/state/scope.h"

namespace {
constexpr qsizetype kMaxLineBoxes = 4096;
}  // namespace

void KitCaches::provideOn(QObject* host) { Scope::provide<KitCaches>(host, this); }

KitCaches* KitCaches::maybeOf(const QObject* widget) { return widget ? Scope::maybeOf<KitCaches>(widget) : nullptr; }

KitCaches* KitCaches::maybeOf(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    // A painter may also draw on an image or a pixmap; the cast below is valid only for a widget.
    if (!device || device->devType() != QInternal::Widget) return nullptr;
    return maybeOf(static_cast<const QWidget*>(device));
}

FontLineBox KitCaches::lineBox(const QFont& font, const QString& text) {
    // Asked on every size hint and paint.
    const QString key = font.key() + QChar(0x1f) + text;
    if (const auto found = lineBoxes_.constFind(key); found != lineBoxes_.constEnd()) return *found;
    const FontLineBox box = FontLineBox::of(font, text);
    // The whole map is dropped once it exceeds the limit, which bounds memory without tracking
    // use. Results are returned by value, so earlier ones survive this.
    if (lineBoxes_.size() > kMaxLineBoxes) lineBoxes_.clear();
    lineBoxes_.insert(key, box);
    return box;
}

IconGlyph KitCaches::glyph(const QString& name) {
    if (const auto found = glyphs_.constFind(name); found != glyphs_.constEnd()) return *found;
    // Glyphs have no limit; the map grows with the number of different names asked for.
    return *glyphs_.insert(name, IconGlyph::tabler(name));
}

FontLineBox KitCaches::lineBoxOf(const QWidget* widget, const QFont& font, const QString& text) {
    if (KitCaches* caches = maybeOf(widget)) return caches->lineBox(font, text);
    return FontLineBox::of(font, text);
}

IconGlyph KitCaches::glyphOf(const QWidget* widget, const QString& name) {
    if (KitCaches* caches = maybeOf(widget)) return caches->glyph(name);
    return IconGlyph::tabler(name);
}
