#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <optional>
#include <variant>

#include "ui_kit/widgets/icon_glyph.h"
#include "ui_kit/widgets/lottie_view.h"

class QWidget;

// An icon given as icon data, as a glyph of the icon set, or as the path or address of an SVG
// picture or a Lottie animation.
using IconSource = std::variant<QIcon, IconGlyph, QString>;

// What IconHelper makes of a source.
enum class IconKind { iconData, glyph, lottie, svg, networkLottie, networkSvg, fallback };

struct IconHelper {
    // The kind of a source: texts by their ending (before any "?"), web addresses as network kinds.
    static IconKind kindOf(const IconSource& icon);
    // A widget showing the icon at size x size; the fallback is the missing-image glyph.
    static QWidget* getIconWidget(const IconSource& icon, double size, std::optional<QColor> color = std::nullopt,
                                  std::optional<ColorLottieDelegates> delegates = std::nullopt,
                                  QWidget* parent = nullptr);
};
