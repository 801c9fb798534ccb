#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <memory>
#include <utility>

#include "ui_kit/theme/font_line_box.h"
#include "ui_kit/widgets/icon_glyph.h"
#include "ui_kit/widgets/kit_icon_paint_watcher.h"
#include "ui_kit/widgets/kit_icon_store.h"

class QObject;
class QPainter;
class QWidget;

// What the kit's widgets measure and draw again and again, made once: line boxes per font and
// text, icon glyphs per name and the icons' renderings. The window root owns one and provides it
// on itself; widgets find it along their parent chain, as they find the theme. Without one above
// a widget, the answers are made afresh. UI thread only.
class KitCaches {
public:
    KitCaches() = default;
    KitCaches(const KitCaches&) = delete;
    KitCaches& operator=(const KitCaches&) = delete;

    void provideOn(QObject* host);
    static KitCaches* maybeOf(const QObject* widget);
    // The caches of the widget a painter paints on, if any.
    static KitCaches* maybeOf(const QPainter& painter);

    FontLineBox lineBox(const QFont& font, const QString& text);
    IconGlyph glyph(const QString& name);
    KitIconStore& icons() { return *icons_; }
    // The same store, for painting that may outlive a paint event (work handed to the pool).
    std::shared_ptr<KitIconStore> sharedIcons() const { return icons_; }
    // Whether text painted on an image reads pixel for pixel as on a widget, by the hash of the
    // fonts probed: the platform's answer, the same for every view below the host.
    std::shared_ptr<QHash<size_t, bool>> imageTextMatches() const { return imageTextMatches_; }

    // Kept where the widget stands, else measured or read afresh.
    static FontLineBox lineBoxOf(const QWidget* widget, const QFont& font, const QString& text);
    static IconGlyph glyphOf(const QWidget* widget, const QString& name);

    // Told of each icon KitIcons paints on a widget below the host.
    void setPaintWatcher(KitIconPaintWatcher watcher) { watcher_ = std::move(watcher); }
    const KitIconPaintWatcher& paintWatcher() const { return watcher_; }

private:
    QHash<QString, FontLineBox> lineBoxes_;
    QHash<QString, IconGlyph> glyphs_;
    std::shared_ptr<KitIconStore> icons_ = std::make_shared<KitIconStore>();
    std::shared_ptr<QHash<size_t, bool>> imageTextMatches_ = std::make_shared<QHash<size_t, bool>>();
    KitIconPaintWatcher watcher_;
};
