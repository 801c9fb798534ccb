/*
 * Builds small Qt pages with one known layout or drawing flaw each, beside sound variants, and
 * expects the gallery checks to name the flaw or stay silent. The checks come in two kinds:
 * galleryProblems reads the live widget tree, while pictureProblems also takes an image of it,
 * which pictureOf grabs. Both return a list of sentences that name the widget and quote its text,
 * so the tests match on parts of those sentences. A typical test builds a Page, changes a widget
 * or two, runs the event loop so that Qt lays out and shows the result, and then calls the check.
 * Without that turn of events the check would read stale geometry.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "support/await.h"
#include "support/gallery_check.h"
#include "support/themed_window.h"
#include "ui_kit/layout/app_fonts.h"
#include "ui_kit/theme/app_theme_data.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using test_support::galleryProblems;

namespace {
// A small page of a label, a painted text and a row of two labels, in a language's direction.
class Page {
public:
    // Leaves the window shown and laid out, so a test can change a widget straight away. The
    // label, the painted text and the row start at the top of a 400 x 300 window, and the stretch
    // below them takes up the spare height.
    explicit Page(bool arabic) {
        // Set on the window before it has children: a child without a direction of its own takes
        // its parent's when it is added, so this one call mirrors the whole page.
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The application's faces, Almarai first for Arabic.
        AppFonts::registerAll();
        QFont font;
        // Both families are listed in either language, because an Arabic page still holds the
        // Latin labels A and B and needs a face to fall back on for them.
        font.setFamilies(arabic ? QStringList{"Almarai", "Poppins"} : QStringList{"Poppins", "Almarai"});
        font.setPixelSize(14);
        window.setFont(font);
        auto* column = new QVBoxLayout(&window);
        label = new QLabel(arabic ? QStringLiteral("تم حفظ الطلب") : QStringLiteral("Order saved"));
        label->setObjectName(QStringLiteral("savedLabel"));
        painted = new KitText(arabic ? QStringLiteral("الإجمالي") : QStringLiteral("Total due"), TextRole::titleMedium);
        painted->setObjectName(QStringLiteral("totalText"));
        row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->addWidget(new QLabel(QStringLiteral("A")));
        line->addWidget(new QLabel(QStringLiteral("B")));
        column->addWidget(label);
        column->addWidget(painted);
        column->addWidget(row);
        // The stretch is item 3 of the column, after label, painted and row. Tests that call
        // insertWidget(3, ...) rely on this to put their widget above it.
        column->addStretch();
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
    }
    // Owns the page: the layouts make the widgets below its children, so the raw pointers stay
    // valid as long as the Page does and must not be deleted by a test.
    QWidget window;
    QLabel* label;
    KitText* painted;
    QWidget* row;
};

// A case-sensitive substring search in each problem; an empty list gives false. Passing only a
// widget's name therefore matches a problem of whatever kind about that widget, which makes
// EXPECT_FALSE with a bare name a strong claim.
bool mentions(const QStringList& problems, const QString& what) {
    for (const QString& p : problems)
        if (p.contains(what)) return true;
    return false;
}

// The baseline for the tests that alter a Page: since the untouched page yields no problem in
// either direction, a problem found later comes from the alteration.
TEST(GalleryCheckTest, AWellLaidOutPagePassesInBothLanguages) {
    for (const bool arabic : {false, true}) {
        Page page(arabic);
        const QStringList problems = galleryProblems(page.window, arabic);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(GalleryCheckTest, ALabelOrPaintedTextTooNarrowForItsTextFails) {
    Page page(false);
    // Both widths are far below what the texts need at 14 pixels. One widget is a plain QLabel and
    // the other a KitText that paints its own text, so both ways of measuring a text are
    // exercised.
    page.label->setFixedWidth(20);
    page.painted->setFixedWidth(12);
    QApplication::processEvents();
    const QStringList problems = galleryProblems(page.window, false);
    EXPECT_TRUE(mentions(problems, QStringLiteral("savedLabel"))) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("totalText"))) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(GalleryCheckTest, ATextCutByItsParentOrLyingOverAnotherFails) {
    Page page(false);
    auto* loose = new QLabel(QStringLiteral("Loose text over the label"), &page.window);
    loose->setObjectName(QStringLiteral("looseLabel"));
    // No layout manages this label, so it has to take its text's size and its place by hand. Moved
    // to the saved label's position, the two share a top left corner.
    loose->adjustSize();
    loose->move(page.label->pos());
    // The page is already on screen, and a child added to a visible parent stays hidden until it
    // is shown. The label inside the frame needs no call of its own, as it appears with
    // frame->show().
    loose->show();
    auto* frame = new QWidget(&page.window);
    // The frame lies wholly inside the 400 x 300 window, ending at 360 and 280, so the window does
    // not cut the text. Only the 60-pixel frame does, as the label in it is as wide as its whole
    // sentence.
    frame->setGeometry(300, 250, 60, 30);
    auto* cut = new QLabel(QStringLiteral("Runs past its frame"), frame);
    cut->setObjectName(QStringLiteral("cutLabel"));
    cut->adjustSize();
    cut->move(0, 0);
    frame->show();
    QApplication::processEvents();
    const QStringList problems = galleryProblems(page.window, false);
    // An overlap concerns two widgets and may be reported from either side, so both wordings are
    // accepted.
    EXPECT_TRUE(mentions(problems, QStringLiteral("looseLabel \"Loose text over the label\" overlaps")) ||
                mentions(problems, QStringLiteral("overlaps looseLabel")))
        << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("cutLabel \"Runs past its frame\": clipped by a parent")))
        << problems.join(QLatin1Char('\n')).toStdString();
}

// A row half shown at the foot of a list that scrolls on is not cut; a text the viewport cuts
// where the area cannot scroll is.
TEST(GalleryCheckTest, AViewportCutsATextOnlyWhereItsAreaCannotScroll) {
    QWidget window;
    auto* area = new QScrollArea(&window);
    area->setGeometry(10, 10, 200, 100);
    // With the bar off, a text that runs out sideways cannot be brought into view, while downwards
    // the area still scrolls. One area thus gives both situations.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    for (int i = 0; i < 12; ++i) {
        auto* row = new QLabel(QStringLiteral("Row %1").arg(i), body);
        row->setObjectName(QStringLiteral("row%1").arg(i));
        rows->addWidget(row);
    }
    auto* wide = new QLabel(QStringLiteral("A line of text that runs far wider than its list"), body);
    wide->setObjectName(QStringLiteral("wideRow"));
    rows->addWidget(wide);
    area->setWidget(body);
    // The area does not resize its widget, so the body is sized here: at least 260 wide, and 40
    // more than the long line needs, which is well past a viewport of at most 200. Its full height
    // keeps the rows from being squeezed into the 100-pixel area.
    body->resize(std::max(260, wide->sizeHint().width() + 40), body->sizeHint().height());
    window.resize(300, 200);
    window.show();
    QApplication::processEvents();
    // The wide row is the last one, so it is in view only after scrolling to the end.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QStringList problems = galleryProblems(window, false);
    // Start and end are tested on the same problem, so a clipped row and some other problem of
    // wideRow cannot add up to a pass.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const QString& p) {
        return p.startsWith(QStringLiteral("wideRow ")) && p.endsWith(QStringLiteral(": clipped by a parent"));
    }))
        << problems.join(QLatin1Char('\n')).toStdString();
    // Both %1 markers take the same number, and the space and quotes close it off: for 1 the
    // pattern is row1 "Row 1": clipped, which row10 and row11 do not match. The row labels are as
    // wide as the body and so reach past the viewport, but their short texts do not.
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(mentions(problems, QStringLiteral("row%1 \"Row %1\": clipped").arg(i))) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(GalleryCheckTest, InArabicARowThatRunsLeftToRightFails) {
    Page page(true);
    page.row->setObjectName(QStringLiteral("row"));
    // In a right-to-left widget Qt mirrors a box layout, so one set to run right to left ends up
    // running left to right: A stands on the left and B on the right.
    static_cast<QBoxLayout*>(page.row->layout())->setDirection(QBoxLayout::RightToLeft);  // undoes the mirroring
    // The first call sets the direction and marks it as chosen for this widget; the second clears
    // only the mark. The text stays left to right, but no longer looks as if that was asked for.
    // unsetLayoutDirection() would not do here, since it takes the page's direction on again.
    page.painted->setLayoutDirection(Qt::LeftToRight);
    page.painted->setAttribute(Qt::WA_SetLayoutDirection, false);
    QApplication::processEvents();
    const QStringList problems = galleryProblems(page.window, true);
    EXPECT_TRUE(mentions(problems, QStringLiteral("row \"\": its row runs left to right")))
        << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("totalText \"الإجمالي\": laid out left to right")))
        << problems.join(QLatin1Char('\n')).toStdString();
}

// A plain scroll area over rows that fit, given the range of a moment its body was taller: after
// one turn of events Qt shows the bar from that range while the range is back at nothing.
TEST(GalleryCheckTest, AScrollBarShownWithNothingToScrollFailsUnlessItIsSetAlwaysOn) {
    struct Case {
        int rows;
        Qt::ScrollBarPolicy policy;
        bool fails;
    };
    // Six rows fit in the 500-pixel window, so a bar shown as needed is a flaw, but one set always
    // on is wanted. Eighty rows do not fit, so their bar has something to scroll and passes.
    for (const Case& c : {Case{6, Qt::ScrollBarAsNeeded, true}, Case{6, Qt::ScrollBarAlwaysOn, false},
                          Case{80, Qt::ScrollBarAsNeeded, false}}) {
        QWidget window;
        auto* area = new QScrollArea;
        area->setObjectName(QStringLiteral("rowsArea"));
        // Lets the body fill the viewport, so with rows that fit the vertical range really is
        // nothing once Qt has worked it out again.
        area->setWidgetResizable(true);
        area->setVerticalScrollBarPolicy(c.policy);
        auto* body = new QWidget;
        auto* rows = new QVBoxLayout(body);
        for (int i = 0; i < c.rows; ++i) rows->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
        area->setWidget(body);
        (new QVBoxLayout(&window))->addWidget(area);
        window.resize(400, 500);
        window.show();
        QApplication::processEvents();
        // Applies to the six-row cases alone; the eighty rows have a range of their own. One turn
        // of events follows, as the state looked for is the one right after the change.
        if (c.rows < 10) area->verticalScrollBar()->setRange(0, 400);
        QApplication::processEvents();
        const QStringList problems = galleryProblems(window, false);
        EXPECT_EQ(mentions(problems, QStringLiteral("rowsArea \"\": a vertical scroll bar shows with nothing to scroll")), c.fails)
            << c.rows << " rows, policy " << int(c.policy) << "\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// A dialog framed with a title: only the header and its close button, a body hidden before it
// was framed, and a body that shows its text.
// An empty page in a shown 900 x 700 themed window, to open sheets and dialogs from.
QWidget* shownPage(ThemedWindow& themed) {
    // The page returned is the anchor from which the tests find the modal host and frame the
    // dialog's content.
    themed.window().resize(900, 700);
    themed.window().show();
    auto* page = new QWidget;
    themed.scope().setChild(page);
    return page;
}

// A null body and a hidden one must be reported alike, since either leaves the user with only a
// header. The shown body guards against reporting a sound dialog.
TEST(GalleryCheckTest, ASheetOrDialogThatShowsNothingBelowItsHeaderFails) {
    enum class Body { none, hidden, shown };
    for (const Body body : {Body::none, Body::hidden, Body::shown}) {
        ThemedWindow themed(GalleryCase{false, "en"});
        ASSERT_TRUE(themed.ready());
        QWidget* anchor = shownPage(themed);
        QWidget* child = nullptr;
        if (body != Body::none) {
            child = new KitText(QStringLiteral("Enter the code"), TextRole::bodyMedium);
            // Hidden explicitly before it gets a parent, so Qt keeps it hidden when the dialog
            // around it is shown.
            if (body == Body::hidden) child->hide();
        }
        QWidget* content = AppModal::framed(anchor, child, QStringLiteral("Complete Order"), std::nullopt, false, false);
        ModalRoute* route = ModalHost::of(anchor).push(std::make_unique<DialogPresentation>(520, true, std::nullopt), content, anchor);
        // Ends the transition before the events run, so the check looks at the dialog at rest and
        // not at a stage of its opening.
        route->finishTransition();
        QApplication::processEvents();
        const QStringList problems = galleryProblems(themed.window(), false);
        EXPECT_EQ(mentions(problems, QStringLiteral("\"Complete Order\": the modal shows nothing below its header")),
                  body != Body::shown)
            << int(body) << "\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// Page texts beneath an open dialog lie under its panel, not over its texts; two page texts over
// each other still fail.
TEST(GalleryCheckTest, ATextBeneathAnOpenDialogDoesNotOverlapTheDialogsTexts) {
    ThemedWindow themed(GalleryCase{false, "en"});
    ASSERT_TRUE(themed.ready());
    QWidget* anchor = shownPage(themed);
    QWidget* content = AppModal::framed(anchor, new KitText(QStringLiteral("Enter the code"), TextRole::bodyMedium),
                                        QStringLiteral("Complete Order"), std::nullopt, false, false);
    ModalRoute* route = ModalHost::of(anchor).push(std::make_unique<DialogPresentation>(520, true, std::nullopt), content, anchor);
    route->finishTransition();
    QApplication::processEvents();
    QWidget& window = themed.window();
    // The panel's rectangle in the anchor's coordinates. It goes by way of the window, because
    // mapTo and mapFrom need an ancestor on one side and the window is one for both. These
    // mappings only shift the origin here, so the panel's own size can be used as it is.
    const QRect panel(anchor->mapFrom(&window, route->panel()->mapTo(&window, QPoint(0, 0))), route->panel()->size());
    QString words;
    // A thousand characters, wrapped to the panel's width, spread the note over many lines, so
    // some of them run beneath the dialog's text wherever it stands.
    for (int i = 0; i < 200; ++i) words += QStringLiteral("word ");
    auto* note = new QLabel(words, anchor);
    note->setObjectName(QStringLiteral("pageNote"));
    note->setWordWrap(true);
    note->setGeometry(panel);
    auto* other = new QLabel(QStringLiteral("Store location"), anchor);
    other->setObjectName(QStringLiteral("otherNote"));
    // In the same corner as the note and on the same page, so these two overlap each other
    // whatever the dialog does. This shows the check has not simply stopped looking beneath the
    // panel.
    other->setGeometry(panel.left(), panel.top(), 200, 30);
    note->show();
    other->show();
    // Moves the note to the bottom of its siblings. The other label is lowered after it and so
    // ends up beneath the note, and the expectation below takes the overlap in either order.
    note->lower();
    other->lower();
    QApplication::processEvents();
    const QStringList problems = galleryProblems(themed.window(), false);
    for (const QString& problem : problems)
        EXPECT_FALSE(problem.contains(QStringLiteral("overlaps")) && problem.contains(QStringLiteral("Enter the code"))) << problem.toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("overlaps otherNote")) || mentions(problems, QStringLiteral("otherNote \"Store location\" overlaps")))
        << problems.join(QLatin1Char('\n')).toStdString();
}
}  // namespace

namespace {
using test_support::PictureCase;
using test_support::pictureProblems;

// Grabs the picture and hands over the tree it was taken from in one step, so the two agree. The
// caller must have run the events first. The cast is there because QWidget::grab() is not const,
// while the tests can pass the root as a const reference.
QStringList pictureOf(const QWidget& root, const PictureCase& c) {
    return pictureProblems(root, const_cast<QWidget&>(root).grab().toImage(), c);
}

// Joins the problems for a failure message. A standard stream, which gtest writes to, has no
// operator for QString.
std::string lines(const QStringList& problems) { return problems.join(QLatin1Char('\n')).toStdString(); }

TEST(GalleryPictureCheckTest, AWellMadePagePassesTheChecksOnItsPicture) {
    for (const bool arabic : {false, true}) {
        Page page(arabic);
        // A and B are declared as data, because in the Arabic page a Latin-only text would
        // otherwise count as untranslated. The later tests pass them for the same reason, so that
        // the row of the page adds no problem of its own.
        const QStringList problems = pictureOf(page.window, {.arabic = arabic, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}});
        EXPECT_TRUE(problems.isEmpty()) << lines(problems);
    }
}

TEST(GalleryPictureCheckTest, ABlankPictureOrOneTakenMidTransitionFails) {
    // A window without children paints nothing but its background, so its picture has a single
    // colour.
    QWidget blank;
    blank.resize(200, 120);
    blank.show();
    QApplication::processEvents();
    EXPECT_TRUE(mentions(pictureOf(blank, {}), QStringLiteral("the picture is blank"))) << lines(pictureOf(blank, {}));

    Page page(false);
    auto* fade = new QGraphicsOpacityEffect(page.label);
    // An opacity between 0 and 1 stands for a fade caught halfway. No animation drives it, so this
    // problem must be found from the effect alone.
    fade->setOpacity(0.4);
    page.label->setGraphicsEffect(fade);
    auto* slide = new QPropertyAnimation(page.row, "pos", page.row);
    // Ten seconds outlast the test, so the animation is still running when the picture is taken.
    // It is a child of the row it moves, and therefore goes away with the page.
    slide->setDuration(10000);
    slide->setEndValue(QPoint(40, 40));
    slide->start();
    QApplication::processEvents();
    const QStringList problems = pictureOf(page.window, {.arabic = false, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}});
    EXPECT_TRUE(mentions(problems, QStringLiteral("savedLabel \"Order saved\": taken mid-fade"))) << lines(problems);
    EXPECT_TRUE(mentions(problems, QStringLiteral("taken while an animation runs: QPropertyAnimation"))) << lines(problems);
}

TEST(GalleryPictureCheckTest, GlyphsThatReachPastTheTopOrBottomOfTheirBoxFail) {
    Page page(true);
    // Boxes lower than the line: one keeps the line's top and loses the marks below it, the
    // other keeps its bottom and loses the tops of alif and lam.
    const auto free = [&](const char* name, const char* text, Qt::Alignment alignment, int y) {
        auto* label = new QLabel(QString::fromUtf8(text), &page.window);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(alignment | Qt::AlignRight);
        const QFontMetrics fm = label->fontMetrics();
        // For an ascent of 14 and a descent of 5 the line is 19 high. The top-aligned box gets 15
        // and loses the lowest four rows; the bottom-aligned one gets 5 + 7 = 12 and loses the top
        // seven. The comparison holds because callers pass just the vertical flag, and AlignRight
        // is added separately.
        label->setGeometry(150, y, 200, alignment == Qt::AlignTop ? fm.ascent() + 1 : fm.descent() + fm.ascent() / 2);
        label->show();
    };
    // The boxes start at 200 and 240 in the space the stretch leaves free, far enough apart not to
    // cover one another or the page's own texts.
    free("lowLabel", "إلى الأسفل", Qt::AlignTop, 200);
    free("highLabel", "إلى الأعلى", Qt::AlignBottom, 240);
    QApplication::processEvents();
    const QStringList problems = pictureOf(page.window, {.arabic = true, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}});
    EXPECT_TRUE(mentions(problems, QStringLiteral("lowLabel \"إلى الأسفل\": glyphs cut at its box's bottom"))) << lines(problems);
    EXPECT_TRUE(mentions(problems, QStringLiteral("highLabel \"إلى الأعلى\": glyphs cut at its box's top"))) << lines(problems);
    // The page's own Arabic label has its full height, so letters with marks above or below do not
    // fail merely for having them.
    EXPECT_FALSE(mentions(problems, QStringLiteral("savedLabel"))) << lines(problems);
}

TEST(GalleryPictureCheckTest, TextsInTheOtherLanguagesScriptFailUnlessTheyAreDataAmountsOrCodes) {
    Page arabic(true);
    const auto addLabel = [](Page& page, const char* name, const char* text) {
        auto* label = new QLabel(QString::fromUtf8(text));
        label->setObjectName(QString::fromLatin1(name));
        // The page is already visible, and a layout shows a widget added to it through a queued
        // call. The label is therefore in the picture only once the events have run.
        page.window.layout()->addWidget(label);
    };
    addLabel(arabic, "methodLabel", "Cash");
    addLabel(arabic, "productLabel", "Green tea");
    // The isolate marks matter: signs next to digits outside a left-to-right run are a problem of
    // their own in Arabic, and the expectation below rejects a problem of whatever kind that names
    // this label.
    addLabel(arabic, "figuresLabel", "\u2066-1.25  +30  #ORD-1042  20260315-RIY01-000002  SAR\u2069");  // a left-to-right run
    addLabel(arabic, "mailLabel", "cashier@store.example");
    QApplication::processEvents();
    const QStringList ar = pictureOf(arabic.window, {.arabic = true, .dark = false,
                                                     .dataTexts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Green tea")}});
    // Cash and Green tea are both plain Latin words; what tells them apart is that the second is
    // listed in dataTexts. The mail address is not listed and passes by its form.
    EXPECT_TRUE(mentions(ar, QStringLiteral("methodLabel \"Cash\": Latin-only text"))) << lines(ar);
    EXPECT_FALSE(mentions(ar, QStringLiteral("productLabel"))) << lines(ar);
    EXPECT_FALSE(mentions(ar, QStringLiteral("figuresLabel"))) << lines(ar);
    EXPECT_FALSE(mentions(ar, QStringLiteral("mailLabel"))) << lines(ar);

    Page english(false);
    addLabel(english, "arabicLabel", "نقدي");
    QApplication::processEvents();
    // The rule in the other direction: one Arabic word in an English page is enough to fail.
    const QStringList en = pictureOf(english.window, {.arabic = false, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}});
    EXPECT_TRUE(mentions(en, QStringLiteral("arabicLabel \"نقدي\": Arabic text"))) << lines(en);
}

TEST(GalleryPictureCheckTest, ALightAreaInADarkPictureFailsButAnImageDoesNot) {
    ThemeInputs inputs;
    inputs.dark = true;
    inputs.schemeColors = SchemeColors::builtInDark();
    ThemeCache themes;
    // The cache and the holder are declared before the page, so they are destroyed after it and
    // outlast the widgets they serve.
    KitThemeHolder holder;
    Page page(false);
    holder.provideOn(&page.window);
    holder.update(themes.get(inputs), AppTheme::defaults().copyWith(ThemeMode::dark), QLocale(QStringLiteral("en")));
    // Paints the page's ground from the dark palette. Otherwise the whole window would be light,
    // and the field would not stand out from it.
    page.window.setPalette(themes.get(inputs)->palette);
    page.window.setAutoFillBackground(true);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("searchField"));
    // A white field such as a control makes when it ignores the theme. The picture below is a
    // white area of the same kind of size, so only its being an image can excuse it.
    field->setStyleSheet(QStringLiteral("background: #FFFFFF; color: #000000;"));
    field->setMinimumHeight(40);
    QPixmap white(80, 40);
    white.fill(Qt::white);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("productPicture"));
    picture->setPixmap(white);
    page.window.layout()->addWidget(field);
    page.window.layout()->addWidget(picture);
    QApplication::processEvents();
    const QStringList problems = pictureOf(page.window, {.arabic = false, .dark = true, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}});
    EXPECT_TRUE(mentions(problems, QStringLiteral("searchField \"\": a light island"))) << lines(problems);
    EXPECT_FALSE(mentions(problems, QStringLiteral("productPicture"))) << lines(problems);
    // Exactly one problem: the field is reported once, and the page's own texts are fine on the
    // dark ground.
    EXPECT_EQ(problems.size(), 1) << lines(problems);
}

TEST(GalleryPictureCheckTest, ACharacterWithoutAGlyphFails) {
    Page page(false);
    // U+E000 opens Unicode's private use area, where no standard character lives, so an ordinary
    // text face has no glyph to draw for it.
    page.label->setText(QStringLiteral("Welcome ") + QString(QChar(0xE000)));
    QApplication::processEvents();
    const QStringList problems = pictureOf(page.window, {.arabic = false, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}});
    EXPECT_TRUE(mentions(problems, QStringLiteral("savedLabel \"Welcome \uE000\": draws a missing-glyph box"))) << lines(problems);
}
}  // namespace

namespace {

// Signed figures, references and percentages in an Arabic page: each fails as a bare text and
// passes as a left-to-right run, as an isolate or in a widget set left to right.
TEST(GalleryPictureCheckTest, InArabicASignNextToDigitsOutsideALeftToRightRunFails) {
    const struct {
        const char* text;
        bool fails;
    } cases[] = {
        {"+30", true},         {"-1.25", true},       {"1.25-", true},       {"طلب #1", true},     {"خصم 10%", true},
        {"x2", true},          {"\u00D72", true},     {"+/-", false},        {"15-20", false},     {"ORD-1042", false},
        {"\u2066+30\u2069", false}, {"طلب \u2066#1\u2069", false}, {"\u2068-1.25\u2069", false}, {"\u2068ب -1\u2069", true},
    };
    for (const auto& c : cases) {
        Page page(true);
        page.label->setText(QString::fromUtf8(c.text));
        QApplication::processEvents();
        const QStringList problems = pictureOf(page.window, {.arabic = true, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("ORD")}});
        EXPECT_EQ(mentions(problems, QStringLiteral("next to digits outside a left-to-right run")), c.fails) << c.text << "\n" << lines(problems);
    }
    // The same in English, or in a label set left to right, passes.
    Page english(false);
    english.label->setText(QStringLiteral("+30"));
    QApplication::processEvents();
    EXPECT_FALSE(mentions(pictureOf(english.window, {.arabic = false, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}}),
                          QStringLiteral("next to digits")));
    Page arabic(true);
    arabic.label->setText(QStringLiteral("+30"));
    // The label's own direction overrides the page's and becomes the base direction of its text,
    // which does the work of an isolate without marks in the string.
    arabic.label->setLayoutDirection(Qt::LeftToRight);
    QApplication::processEvents();
    EXPECT_FALSE(mentions(pictureOf(arabic.window, {.arabic = true, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}}),
                          QStringLiteral("next to digits")));
}

// A location named in both languages: the Arabic picture shows the Arabic name.
TEST(GalleryPictureCheckTest, InArabicTheEnglishFormOfANameWithAnArabicFormFails) {
    const test_support::BilingualName location{QStringLiteral("Riyadh Olaya"), QStringLiteral("الرياض العليا")};
    Page page(true);
    page.label->setText(QStringLiteral("Riyadh Olaya"));
    QApplication::processEvents();
    // The name is passed in names and not in dataTexts, so the check has its Arabic form at hand
    // and can tell that the wrong one is shown.
    const QStringList english = pictureOf(page.window, {.arabic = true, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}, .names = {location}});
    EXPECT_TRUE(mentions(english, QStringLiteral("savedLabel \"Riyadh Olaya\": the English name \"Riyadh Olaya\" in an Arabic picture")))
        << lines(english);
    page.label->setText(QStringLiteral("الرياض العليا"));
    QApplication::processEvents();
    const QStringList arabic = pictureOf(page.window, {.arabic = true, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}, .names = {location}});
    // The whole list must be empty, so the Arabic name passes the other checks on the picture as
    // well.
    EXPECT_TRUE(arabic.isEmpty()) << lines(arabic);
    // A name sent in English only stays a data text.
    page.label->setText(QStringLiteral("Riyadh Olaya"));
    QApplication::processEvents();
    // The same text as in the first step, again absent from dataTexts; only the missing Arabic
    // form turns the failure into a pass.
    const QStringList only = pictureOf(page.window, {.arabic = true, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")},
                                                     .names = {{QStringLiteral("Riyadh Olaya"), QString()}}});
    EXPECT_TRUE(only.isEmpty()) << lines(only);
}

}  // namespace

namespace {

// Content whose width depends on the direction it is laid out in, as a mirrored row that wraps
// differently.
class DirectionalWidth : public QWidget {
public:
    // Takes the width to ask for in each direction; equal values make content that does not depend
    // on it.
    DirectionalWidth(int leftToRight, int rightToLeft) : ltr_(leftToRight), rtl_(rightToLeft) {}
    // Read anew at each call, so the hint follows the direction the widget has at that moment. A
    // resizable scroll area makes its widget at least this wide and scrolls when the viewport is
    // narrower.
    QSize minimumSizeHint() const override { return {layoutDirection() == Qt::RightToLeft ? rtl_ : ltr_, 40}; }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void changeEvent(QEvent* event) override {
        // Announces that the hint has changed. Without it the area could keep the width of the
        // former direction, and a comparison of the two directions would see no difference.
        if (event->type() == QEvent::LayoutDirectionChange) updateGeometry();
        QWidget::changeEvent(event);
    }

private:
    int ltr_, rtl_;
};

TEST(GalleryCheckTest, InArabicAViewThatScrollsSidewaysOnlyRightToLeftFails) {
    const struct {
        int ltr, rtl;
        // The page is 400 wide, so 200 fits and 700 scrolls. Only the pair that fits left to right
        // and scrolls right to left is a fault of mirroring; content too wide both ways is simply
        // wide.
        bool fails;
    } cases[] = {{200, 700, true}, {700, 700, false}, {200, 200, false}};
    for (const auto& c : cases) {
        Page page(true);
        auto* area = new QScrollArea;
        area->setObjectName(QStringLiteral("cardsArea"));
        area->setWidgetResizable(true);
        area->setWidget(new DirectionalWidth(c.ltr, c.rtl));
        static_cast<QBoxLayout*>(page.window.layout())->insertWidget(3, area);
        // The bar may settle over several turns of events, so this waits until it agrees with the
        // width: visible for 700, hidden for 200. Checking earlier could give an answer that
        // depends on timing.
        ASSERT_TRUE(test_support::waitUntil([&] { return area->horizontalScrollBar()->isVisible() == (c.rtl > area->width()); }));
        const QStringList problems = galleryProblems(page.window, true);
        EXPECT_EQ(mentions(problems, QStringLiteral("cardsArea \"\": scrolls sideways in Arabic only")), c.fails)
            << c.ltr << " / " << c.rtl << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        // The check must leave the page as it found it, both the window and the content inside the
        // area, since a picture or another check may follow on the same widgets.
        EXPECT_EQ(page.window.layoutDirection(), Qt::RightToLeft);  // put back
        EXPECT_EQ(area->widget()->layoutDirection(), Qt::RightToLeft);
    }
}

// A table's header titles cut by narrow sections, and a wrapped label whose one word is longer
// than its line: their ends are cut.
TEST(GalleryCheckTest, AHeaderOrWrappedLabelWhoseTextRunsPastItsEndsFails) {
    // At 40 pixels the title "Total Price" is cut, at 160 it has room. The second column stays at
    // 60, enough for "Qty", so a report about it would be false in either round.
    for (const int section : {40, 160}) {
        Page page(false);
        auto* table = new QTableWidget(2, 2);
        table->setObjectName(QStringLiteral("itemsTable"));
        table->setHorizontalHeaderLabels({QStringLiteral("Total Price"), QStringLiteral("Qty")});
        // Fixed sections keep the widths given below instead of being stretched or fitted to their
        // contents, which could undo the cut.
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->horizontalHeader()->resizeSection(0, section);
        table->horizontalHeader()->resizeSection(1, 60);
        table->verticalHeader()->hide();
        static_cast<QBoxLayout*>(page.window.layout())->insertWidget(3, table);
        QApplication::processEvents();
        const QStringList problems = galleryProblems(page.window, false);
        EXPECT_EQ(mentions(problems, QStringLiteral("the header \"Total Price\" needs")), section < 100)
            << section << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(mentions(problems, QStringLiteral("the header \"Qty\"")));
    }
    Page page(false);
    // Wrapping breaks between words, so it cannot help a single word that is wider than its
    // 40-pixel line. This is a different fault from a label without wrapping that is too narrow.
    page.label->setWordWrap(true);
    page.label->setText(QStringLiteral("Notifications"));
    page.label->setFixedWidth(40);
    QApplication::processEvents();
    const QStringList problems = galleryProblems(page.window, false);
    EXPECT_TRUE(mentions(problems, QStringLiteral("savedLabel \"Notifications\": a word needs"))) << problems.join(QLatin1Char('\n')).toStdString();
}

// Floating buttons placed on a page over its texts, against a frame beneath a text (an earlier
// sibling) and a layer over the whole window.
TEST(GalleryCheckTest, AWidgetDrawnOverATextFails) {
    enum class Place { over, beneath, layer };
    for (const Place place : {Place::over, Place::beneath, Place::layer}) {
        Page page(false);
        auto* extra = new QFrame(&page.window);
        extra->setObjectName(QStringLiteral("floatingButton"));
        // Beneath its siblings the frame is painted before the label, which then lies on top. Its
        // rectangle is the same as in the failing case, so the stacking order alone decides.
        if (place == Place::beneath) extra->lower();
        // Four pixels in and two down from the label's corner, the 40 x 40 square covers part of
        // its text. The layer covers the text too, but spans the whole window and is not taken for
        // a misplaced widget.
        extra->setGeometry(place == Place::layer ? page.window.rect() : QRect(page.label->pos() + QPoint(4, 2), QSize(40, 40)));
        extra->show();
        QApplication::processEvents();
        const QStringList problems = galleryProblems(page.window, false);
        EXPECT_EQ(mentions(problems, QStringLiteral("floatingButton \"\" is drawn over savedLabel")), place == Place::over)
            << int(place) << "\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// A text half scrolled out at a view's bottom edge: a bar below the view covers only its hidden
// half; moved up into the view, it covers what shows.
TEST(GalleryCheckTest, AWidgetOverTheHiddenPartOfAScrolledTextPasses) {
    for (const bool intoView : {false, true}) {
        QWidget window;
        window.resize(300, 200);
        auto* area = new QScrollArea(&window);
        area->setGeometry(0, 0, 300, 100);
        // Without a frame the viewport starts at the area's own edge, so the content's rows have
        // the same numbers as the window's until something scrolls.
        area->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        content->setFixedSize(280, 400);
        auto* label = new QLabel(QStringLiteral("Delivery slot"), content);
        label->setObjectName(QStringLiteral("slotLabel"));
        label->setGeometry(0, 88, 200, 24);  // 12 of its 24 rows in view
        area->setWidget(content);
        auto* bar = new QFrame(&window);
        bar->setObjectName(QStringLiteral("footerBar"));
        // The label takes rows 88 to 111 and the view ends after row 99. A bar from 100 meets only
        // rows that are scrolled out; one from 90 covers rows 90 to 99, which are visible. The bar
        // was created after the area and so is painted over it.
        bar->setGeometry(0, intoView ? 90 : 100, 300, 40);
        window.show();
        QApplication::processEvents();
        const QStringList problems = galleryProblems(window, false);
        EXPECT_EQ(mentions(problems, QStringLiteral("footerBar \"\" is drawn over slotLabel")), intoView)
            << intoView << "\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// Texts in colours of little and enough contrast on the page's ground, as the picture shows them.
TEST(GalleryPictureCheckTest, ATextBelowThreeToOneContrastOnWhatIsBehindItFails) {
    // By the usual relative luminance formula the second pair comes to about 2:1, the dark grey on
    // white to about 7.5:1 and the near-black pair to about 1.2:1. The dark pair shows that a
    // ratio is wanted and not a mere gap between light and dark. The last case repeats the first
    // pair on a disabled label.
    const struct {
        QColor ink, ground;
        bool enabled, fails;
    } cases[] = {
        {QColor(0xB0, 0xC4, 0xFF), Qt::white, true, true},       // pale blue on white, 1.7:1
        {QColor(Qt::white), QColor(0x9F, 0xB8, 0xF5), true, true},  // white on light blue
        {QColor(0x55, 0x55, 0x55), Qt::white, true, false},
        {QColor(0x10, 0x10, 0x10), QColor(0x20, 0x20, 0x24), true, true},  // black on near-black
        {QColor(0xB0, 0xC4, 0xFF), Qt::white, false, false},  // a disabled control's text
    };
    for (const auto& c : cases) {
        Page page(false);
        page.window.setAutoFillBackground(true);
        QPalette palette = page.window.palette();
        palette.setColor(QPalette::Window, c.ground);
        palette.setColor(QPalette::WindowText, c.ink);
        // The disabled label keeps the pale ink, so it passes because of its state and not because
        // Qt greyed it into another colour.
        palette.setColor(QPalette::Disabled, QPalette::WindowText, c.ink);
        page.label->setPalette(palette);
        page.window.setPalette(palette);
        page.label->setEnabled(c.enabled);
        QApplication::processEvents();
        const QStringList problems = pictureOf(page.window, {.arabic = false, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}});
        // Looks only at the label whose palette is set here; the page's other texts may fail or
        // pass on these grounds without affecting the result.
        EXPECT_EQ(mentions(problems, QStringLiteral("savedLabel \"Order saved\": text at")), c.fails)
            << c.ink.name().toStdString() << " on " << c.ground.name().toStdString() << "\n" << lines(problems);
    }
}

// The kit's arrows in a right-to-left page: a back arrow points right, a forward chevron left;
// mirrored glyphs count as drawn.
TEST(GalleryPictureCheckTest, InArabicABackOrForwardArrowPointingTheLeftToRightWayFails) {
    // The object name tells which way is right: chevron-left fails as pagesPrevious, which leads
    // back, and passes as rowChevron, which leads forward. Mirroring flips what is drawn, so
    // arrow-left with it points right and passes as a back arrow. A chevron that points down has
    // no side to get wrong.
    const struct {
        const char* name;
        const char* objectName;
        bool mirrored, fails;
    } cases[] = {
        {"arrow-left", "backButton", false, true},  {"arrow-right", "backButton", false, false},
        {"arrow-left", "backButton", true, false},  {"chevron-left", "pagesPrevious", false, true},
        {"chevron-right", "rowChevron", false, true}, {"chevron-left", "rowChevron", false, false},
        {"chevron-right", "rowChevron", true, false}, {"chevron-down", "rowChevron", false, false},
    };
    for (const auto& c : cases) {
        Page page(true);
        auto* glyph = new KitGlyph(QString::fromLatin1(c.name), 20, [](const QWidget*) { return QColor(Qt::black); });
        glyph->setObjectName(QString::fromLatin1(c.objectName));
        glyph->setMirroredInRtl(c.mirrored);
        // Joins A and B in the row of a page already on screen, so it is shown and placed when the
        // events run.
        static_cast<QBoxLayout*>(page.row->layout())->addWidget(glyph);
        QApplication::processEvents();
        const QStringList problems = pictureOf(page.window, {.arabic = true, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}});
        EXPECT_EQ(mentions(problems, QStringLiteral("points")), c.fails) << c.name << " " << c.objectName << " mirrored " << c.mirrored << "\n"
                                                                          << lines(problems);
    }
    // The same arrows in a left-to-right page are not checked against the Arabic rule.
    Page english(false);
    // Unnamed and unmirrored, it points right, which is forward in a left-to-right page.
    auto* glyph = new KitGlyph(QStringLiteral("chevron-right"), 20, [](const QWidget*) { return QColor(Qt::black); });
    static_cast<QBoxLayout*>(english.row->layout())->addWidget(glyph);
    QApplication::processEvents();
    EXPECT_FALSE(mentions(pictureOf(english.window, {.arabic = false, .dark = false, .dataTexts = {QStringLiteral("A"), QStringLiteral("B")}}),
                          QStringLiteral("points")));
}

}  // namespace
