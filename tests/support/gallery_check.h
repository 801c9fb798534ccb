#pragma once

#include <QImage>
#include <QStringList>

class QWidget;

namespace test_support {

// What a reader sees wrong in a rendered window, one line per problem naming the widget:
// - a label, painted text or button that does not show its whole text (elided, cut by its own
//   box, a word longer than its wrapped line, or clipped by a parent); a table's header title
//   wider than its section;
// - two texts whose boxes overlap, or a widget placed over a text (a later sibling of the text
//   or of one of its parents, layers over a whole parent aside);
// - in Arabic, a widget laid out left to right or a row whose first item is not at the right
//   (a subtree deliberately set left to right, such as code boxes, is left out);
// - a scroll bar shown while its view has nothing to scroll (unless the bar is set always on);
// - in Arabic, a view that scrolls sideways where the same window laid out left to right does
//   not (the check lays the root out left to right for a moment and back);
// - an open sheet or dialog that shows no text, control or picture below its header.
// Hidden widgets and text scrolled out of a scroll area's view are not checked.
QStringList galleryProblems(const QWidget& root, bool arabic);

// A name the server sends in both languages (a location's name_en and name_ar).
struct BilingualName {
    QString en;
    QString ar;
};

// The case a picture shows, and the texts in it that come as data (product, customer and
// method names as the tenant sends them), which may be in either script; the server's names
// that have an Arabic form are shown in the picture's language.
struct PictureCase {
    bool arabic = false;
    bool dark = false;
    QStringList dataTexts;
    QList<BilingualName> names = {};
};

// The checks on the picture itself, beside the layout checks above:
// - the picture is blank or nearly one colour, or was taken while an animation or a fade runs;
// - a text's glyphs reach past the top or bottom of its box (or of a parent that clips it);
// - in an Arabic picture, a text the screen sets itself in Latin letters only (amounts, codes,
//   e-mails and data texts aside); in an English one, Arabic letters outside data texts;
// - in an Arabic picture, the English form of a server name that has an Arabic form;
// - in a right-to-left text, a sign, "#", "%" or "x" next to digits outside a left-to-right run
//   (an isolate, or a widget set left to right): it reads "30+" for "+30";
// - in a dark picture, a widget area much lighter than the theme's surface (images aside);
// - a text of an enabled widget below 3:1 contrast on what is drawn behind it in the picture
//   (texts dimmed under an open sheet's scrim or an overlay over their parent aside);
// - in a right-to-left widget, a back arrow or chevron of the kit that points left, or any other
//   (forward, disclosure) that points right; a back control is named so ("backButton",
//   "previousPage") or is the kit's back button;
// - a character drawn as the missing-glyph box.
// The picture is the root's own rendering (root.grab()).
QStringList pictureProblems(const QWidget& root, const QImage& picture, const PictureCase& picture_case);

// Both kinds of check on the root, rendered here.
QStringList galleryProblems(const QWidget& root, const PictureCase& picture_case);

}  // namespace test_support
