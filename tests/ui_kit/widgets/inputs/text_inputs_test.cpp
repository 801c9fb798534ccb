/*
 * Exercises the text inputs, from the scroll bar helper and the validators up to AppInput and
 * InputField, by typing and clicking, then reading controllers, errors, geometry and drawn pixels.
 * Text flows both ways: typing reaches the bound TextController, and setText on a controller
 * reaches the editor. Tests that need a language or a theme take their window from windowIn, which
 * keeps one per language for the whole run, so they share it and each sets its own child there.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <string>

#include "support/themed_window.h"
#include "ui_kit/theme/text_theme.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/growing_text_edit.h"
#include "ui_kit/widgets/inputs/input_decoration.h"
#include "ui_kit/widgets/inputs/input_field.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/inputs/text_scroll_fit.h"
#include "ui_kit/widgets/inputs/validators.h"

namespace {

TEST(FitScrollBarToTextTest, AFieldShowsItsScrollBarOnlyWhileItsTextIsTallerThanIt) {
    QWidget window;
    auto* editor = new QPlainTextEdit(&window);
    // Room for two lines plus 28 pixels: one line fits and eight do not.
    editor->setFixedSize(300, editor->fontMetrics().lineSpacing() * 2 + 28);
    fitScrollBarToText(editor);
    // isVisible is false for everything inside a hidden window, so without this the checks for a
    // hidden bar would prove nothing.
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(editor->verticalScrollBar()->isVisible());  // empty
    editor->setPlainText(QStringLiteral("one line"));
    // Lets pending layout and range changes run before the bar's visibility is read.
    QApplication::processEvents();
    EXPECT_FALSE(editor->verticalScrollBar()->isVisible());
    editor->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    QApplication::processEvents();
    EXPECT_TRUE(editor->verticalScrollBar()->isVisible());
    editor->clear();
    QApplication::processEvents();
    EXPECT_FALSE(editor->verticalScrollBar()->isVisible());
}

// One window per language for the whole program: a themed window torn down while its
// preferences are still being written does not survive (see the report).
ThemedWindow& windowIn(const char* language) {
    static std::map<QString, ThemedWindow*> windows;
    // A reference to the map's own slot: an unknown language inserts a null pointer, which the
    // next line fills in place. Nothing here deletes the window, so the returned reference stays
    // good until the program ends.
    ThemedWindow*& w = windows[QString::fromLatin1(language)];
    if (!w) w = new ThemedWindow(GalleryCase{false, language});
    return *w;
}

struct ValidatorCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    bool email;  // else number
    const char* language;
    QString text;
    // No value means that the text is accepted.
    std::optional<QString> message;
};

class ValidatorsTest : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P(ValidatorsTest, GiveTheMessageOfTheLanguage) {
    const ValidatorCase& c = GetParam();
    ThemedWindow& window = windowIn(c.language);
    ASSERT_TRUE(window.ready());
    // The window's scope decides the language of the message, so the same empty text gives an
    // English or an Arabic one.
    const Validator v = c.email ? Validators::email(&window.scope()) : Validators::number(&window.scope());
    EXPECT_EQ(v(c.text), c.message);
}

// The number cases allow surrounding spaces, a sign and a decimal point, but refuse 1e5, which a
// plain conversion to double would accept. The closing lambda names each test after its case, as
// in Cases/ValidatorsTest.GiveTheMessageOfTheLanguage/emailEmpty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidatorsTest,
    ::testing::Values(
        ValidatorCase{"emailEmpty", true, "en", QString(), QStringLiteral("Required")},
        ValidatorCase{"emailNoDotAfterAt", true, "en", QStringLiteral("a@b"), QStringLiteral("Enter a valid email")},
        ValidatorCase{"emailGood", true, "en", QStringLiteral("sara@shop.sa"), std::nullopt},
        ValidatorCase{"emailArabicRequired", true, "ar", QString(), QStringLiteral("مطلوب")},
        ValidatorCase{"emailArabicInvalid", true, "ar", QStringLiteral("x@y"),
                      QStringLiteral("أدخل بريداً إلكترونياً صحيحاً")},
        ValidatorCase{"numberEmpty", false, "en", QString(), QStringLiteral("Required")},
        ValidatorCase{"numberDecimalWithSpaces", false, "en", QStringLiteral(" 12.5 "), std::nullopt},
        ValidatorCase{"numberInteger", false, "en", QStringLiteral("-7"), std::nullopt},
        ValidatorCase{"numberWord", false, "en", QStringLiteral("12a"), QStringLiteral("Enter a valid number")},
        ValidatorCase{"numberExponentIsNotTyped", false, "en", QStringLiteral("1e5"), QStringLiteral("Enter a valid number")},
        ValidatorCase{"numberArabic", false, "ar", QStringLiteral("x"), QStringLiteral("أدخل رقماً صحيحاً")}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the name with the parameterised suite because that one is registered as
// Cases/ValidatorsTest. The null context is enough here, since only the presence of a check is
// read and no message is asked for.
TEST(ValidatorsTest, DefaultByKeyboard) {
    EXPECT_TRUE(bool(Validators::getValidator(nullptr, KeyboardKind::emailAddress)));
    EXPECT_TRUE(bool(Validators::getValidator(nullptr, KeyboardKind::number)));
    EXPECT_FALSE(bool(Validators::getValidator(nullptr, KeyboardKind::text)));
    EXPECT_FALSE(bool(Validators::getValidator(nullptr, KeyboardKind::phone)));
}

TEST(AppInputTest, NamedFormsFixKeyboardFiltersAndChecks) {
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    TextController number, email, password, phone;
    AppInput* n = AppInput::number(&number, QStringLiteral("Quantity"), {}, &form);
    AppInput* e = AppInput::email(&email, QStringLiteral("Email"), {}, &form);
    AppInput* p = AppInput::password(&password, QStringLiteral("Password"), {.showClearButton = true}, &form);
    AppInput* ph = AppInput::phone(&phone, QStringLiteral("Phone"), {}, &form);
    for (QWidget* w : {static_cast<QWidget*>(n), static_cast<QWidget*>(e), static_cast<QWidget*>(p),
                       static_cast<QWidget*>(ph)})
        column->addWidget(w);
    form.show();

    // One call checks every input below the form and leaves each failing one showing its own
    // error, so both the number and the email message can be read afterwards.
    EXPECT_FALSE(AppForm::validate(&form));
    EXPECT_EQ(n->shownError(), QStringLiteral("Required"));
    EXPECT_EQ(e->shownError(), QStringLiteral("Required"));
    EXPECT_TRUE(p->shownError().isEmpty());  // no check without one given
    EXPECT_FALSE(p->hasValidator());
    // The option was switched on, yet an empty password has nothing to clear.
    EXPECT_FALSE(p->clearButtonShown());
    EXPECT_EQ(p->shownLines(), 1);
    EXPECT_TRUE(p->isObscured());
    EXPECT_EQ(p->toggleTooltip(), QStringLiteral("Show"));

    // The filter drops the letter as it is typed, so 1a2 reaches the controller as 12.
    QTest::keyClicks(n->lineEdit(), QStringLiteral("1a2"));
    EXPECT_EQ(number.text(), QStringLiteral("12"));
    // Only the x is dropped: the plus, the space, the brackets and the dash are kept as typed.
    QTest::keyClicks(ph->lineEdit(), QStringLiteral("+966 (5)x-1"));
    EXPECT_EQ(phone.text(), QStringLiteral("+966 (5)-1"));
    email.setText(QStringLiteral("sara@shop.sa"));
    // The number is now 12 and the email is well formed; the password is still empty but has no
    // check, so the form passes. This second run also takes away the error shown by the first.
    EXPECT_TRUE(AppForm::validate(&form));
    EXPECT_TRUE(n->shownError().isEmpty());

    // The button is looked up by its object name, so renaming it in the widget gives a null
    // pointer here.
    QTest::mouseClick(p->findChild<QAbstractButton*>(QStringLiteral("appInputVisibility")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(p->isObscured());
    EXPECT_EQ(p->toggleTooltip(), QStringLiteral("Hide"));
}

TEST(AppInputTest, ClearButtonShowsWithTextAndReportsEmpty) {
    TextController name;
    QStringList changed;
    // Declared after the controller and the list, so the input is destroyed before both of the
    // things it refers to.
    std::unique_ptr<AppInput> input(AppInput::text(
        &name, QStringLiteral("Name"), {.onChanged = [&](const QString& t) { changed << t; }, .showClearButton = true}));
    input->show();
    EXPECT_FALSE(input->clearButtonShown());
    QTest::keyClicks(input->lineEdit(), QStringLiteral("Sa"));
    EXPECT_TRUE(input->clearButtonShown());
    QTest::mouseClick(input->findChild<QAbstractButton*>(QStringLiteral("appInputClear")), Qt::LeftButton);
    // The two keys report S and Sa, and the clear button reports the empty text through the same
    // callback.
    EXPECT_EQ(changed, (QStringList{"S", "Sa", ""}));
    EXPECT_TRUE(name.text().isEmpty());
    EXPECT_FALSE(input->clearButtonShown());
}

TEST(AppInputTest, ReadOnlyIsDisabledAndMultilineShowsItsLines) {
    // Both inputs below are bound to this one controller.
    TextController note(QStringLiteral("kept"));
    std::unique_ptr<AppInput> ro(AppInput::text(&note, QStringLiteral("Note"), {.readOnly = true}));
    EXPECT_FALSE(ro->editor()->isEnabled());
    std::unique_ptr<AppInput> multi(AppInput::multiline(&note, QStringLiteral("Note"), {}));
    // Eight lines are shown although the text has only one; the minimum of three is a separate
    // setting.
    EXPECT_EQ(multi->shownLines(), 8);
    EXPECT_EQ(multi->kind().minLines, 3);
    EXPECT_FALSE(multi->hasValidator());
}

// The text keeps the start padding on the side where reading starts, and an icon at the end
// does not make the box taller than a field without one.
TEST(AppInputTest, PaddingFollowsTheDirectionAndIconsAddNoHeight) {
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ThemedWindow& window = windowIn(language);
        ASSERT_TRUE(window.ready());
        TextController secret;
        TextController name;
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        // Both fields get the same decoration, so the password's visibility button is the
        // difference that could change the height.
        const InputDecoration look = outlinedInputDecoration(column);
        AppInput* password = AppInput::password(&secret, QStringLiteral("Password"), {.decoration = look}, column);
        AppInput* plain = AppInput::text(&name, QStringLiteral("Name"), {.decoration = look}, column);
        layout->addWidget(password);
        layout->addWidget(plain);
        column->setFixedWidth(360);
        window.scope().setChild(column);
        window.window().show();
        QApplication::processEvents();
        EXPECT_EQ(password->height(), plain->height());
        const QRect editor = password->editor()->geometry();
        // geometry is relative to the parent, so the gap has to be measured against the parent's
        // width.
        const QWidget* box = password->editor()->parentWidget();
        // Reading starts at the right in Arabic. QRect::right is left + width - 1, hence the extra
        // 1: in a box 100 wide, an editor at 10 with width 80 has right 89 and a gap of 100 - 89 -
        // 1 = 10. Comparing with a std::string compares the letters and not the pointers.
        const int startGap = language == std::string("ar") ? box->width() - editor.right() - 1 : editor.left();
        EXPECT_EQ(startGap, int(look.contentPadding->left()));
    }
}

// An empty outlined field shows its hint once, in the hint's own smaller role: the line edit's
// own hint in the text's role is not drawn under it.
TEST(AppInputTest, AnOutlinedFieldDrawsItsHintOnce) {
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ThemedWindow& window = windowIn(language);
        ASSERT_TRUE(window.ready());
        TextController name;
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        const InputDecoration look = outlinedInputDecoration(column);
        AppInput* input = AppInput::text(&name, QStringLiteral("Device Name"), {.label = QStringLiteral("Device Name"),
                                                                                .decoration = look}, column);
        layout->addWidget(input);
        column->setFixedWidth(360);
        window.scope().setChild(column);
        window.window().show();
        QApplication::processEvents();
        BareLineEdit* edit = input->lineEdit();
        ASSERT_NE(edit, nullptr);
        // A fully transparent placeholder colour keeps the line edit's own hint from being seen
        // while its text remains set.
        EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText).alpha(), 0);
        QImage picture(edit->size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // Without the window background flag, the transparent picture receives only what the edit
        // and its children draw, so opaque pixels mark the hint.
        edit->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // Starts as an impossible span. If nothing is drawn, last stays at -1, below first, and
        // the assertion after the loop fails instead of measuring an empty picture.
        int first = picture.width(), last = -1;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (qAlpha(picture.pixel(x, y)) > 64) {
                    // Reached only for pixels with alpha above 64 out of 255, so faint smoothed
                    // edges do not widen the span.
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        ASSERT_GE(last, first);
        // Measured in the hint's own role. A second copy drawn in the larger text role would reach
        // past this width, and the 2 extra pixels allow for rounding and glyph edges.
        const QFontMetrics hint(ctx::textTheme(edit)[*look.hintRole].toFont());
        EXPECT_LE(last - first + 1, hint.horizontalAdvance(QStringLiteral("Device Name")) + 2);
    }
}

// With more than one line allowed the field is a multi-line editor that grows with its lines
// up to the maximum, writing the controller and reporting each edit.
TEST(InputFieldTest, MoreThanOneLineGrowsUpToTheMaximum) {
    TextController text;
    QStringList edits;
    InputField field(&text, {.label = QStringLiteral("description"), .maxLines = 3,
                             .onChanged = [&](const QString& t) { edits << t; }});
    // In this mode the single-line editor does not exist; textEdit gives the one in use.
    ASSERT_EQ(field.lineEdit(), nullptr);
    GrowingTextEdit* edit = field.textEdit();
    ASSERT_NE(edit, nullptr);
    // The height of the empty editor is the base for the later comparisons, including the return
    // to one line at the end.
    const int oneLine = edit->height();
    QTest::keyClicks(edit, QStringLiteral("a"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("b"));
    EXPECT_EQ(text.text(), QStringLiteral("a\nb"));
    EXPECT_EQ(edits.last(), QStringLiteral("a\nb"));
    const int twoLines = edit->height();
    EXPECT_GT(twoLines, oneLine);
    // Four more line breaks turn two lines into six, well past the maximum of three, so the height
    // taken next is already the limit.
    for (int i = 0; i < 4; ++i) QTest::keyClick(edit, Qt::Key_Return);
    const int most = edit->height();
    EXPECT_GT(most, twoLines);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->height(), most);  // scrolls beyond three lines
    // Setting the controller replaces all the lines, so the editor must shrink as well as grow.
    text.setText(QStringLiteral("set"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("set"));
    EXPECT_EQ(edit->height(), oneLine);
}

TEST(InputFieldTest, PasswordToggleStartsInArabicAndSuffixStays) {
    ThemedWindow& window = windowIn("ar");
    ASSERT_TRUE(window.ready());
    TextController secret;
    auto* suffix = new QWidget;
    suffix->setFixedSize(16, 16);
    // The visiblePassword keyboard is what makes this field start obscured and gives it a toggle,
    // here beside a suffix of its own.
    auto* field = new InputField(&secret, {.label = QStringLiteral("PIN"), .keyboard = KeyboardKind::visiblePassword,
                                           .suffix = suffix});
    window.scope().setChild(field);
    window.window().show();
    QApplication::processEvents();
    EXPECT_TRUE(field->isObscured());
    EXPECT_TRUE(field->toggleAtStart());
    // Asks whether the suffix would show if the field did, so the state of the window does not
    // matter.
    EXPECT_TRUE(suffix->isVisibleTo(field));
    // In the Arabic window the toggle lies to the left of the suffix. Both positions are relative
    // to a parent, so the comparison needs the two to share one.
    EXPECT_LT(field->toggle()->geometry().center().x(), suffix->geometry().center().x());
    QTest::mouseClick(field->toggle(), Qt::LeftButton);
    EXPECT_FALSE(field->isObscured());
}

}  // namespace
