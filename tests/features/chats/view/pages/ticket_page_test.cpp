/*
 * Drives the ticket panel's widgets (list, details, chat and creation form) against the real bloc
 * and the scripted server. A test usually scripts answers, brings the bloc into a state by events,
 * builds a page on it, acts through the widgets and waits until the page or the state shows the
 * result. The bloc and the manual clock belong to the world and outlive a page, so state carries
 * over between pages of one test unless a session reset is added. The gallery at the end goes
 * through the same states in each language and theme, and saves a picture of each.
 */
#include <gtest/gtest.h>

#include "features/chats/application/ticket_form_options.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include "features/chats/chats_world.h"
#include "features/chats/view/pages/chat_modal.h"
#include "features/chats/view/pages/ticket_page.h"
#include "features/chats/view/widgets/chat.h"
#include "features/chats/view/widgets/chat_messages_model.h"
#include "features/chats/view/widgets/create_ticket_form.h"
#include "features/chats/view/widgets/ticket_details.h"
#include "features/chats/view/widgets/tickets_list.h"
#include "features/chats/view/widgets/tickets_list_model.h"
#include "support/animations.h"
#include "support/posted_events.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/input_field.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/floating_side_sheet_type.h"
#include "ui_kit/widgets/pickers/drop_down_custom.h"
#include "ui_kit/widgets/search/search_component.h"
#include "support/children_of_type.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"

using namespace chats_test;
using test_support::waitUntil;

namespace {

// One category with one type. The form tests choose exactly these, "IT" and "Bug" with id 4.
QByteArray metadata() {
    return json(QJsonObject{{"data", QJsonObject{{"categories", QJsonArray{QJsonObject{
                                                     {"category", "IT"},
                                                     {"types", QJsonArray{QJsonObject{{"name", "Bug"}, {"id", 4}}}}}}},
                                                 {"statuses", QJsonArray{"open"}},
                                                 {"severities", QJsonArray{"medium"}}}}});
}

class TicketPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.start();
        // A standing answer, because a test may build several pages and each brings its own form
        // options.
        w.proxy.always("get", "/metadata", answer(200, metadata()));
    }
    TicketPanelServices services() {
        // The form options are new for each page, while the bloc and clock are the world's. The
        // missing attendance source means that no reporters are offered.
        return TicketPanelServices{w.bloc, std::make_shared<TicketFormOptions>(w.source, nullptr), &w.clock};
    }
    // The ticket page, 640 x 600, alone in the shown window.
    TicketPageContent* showPage(ThemedWindow& themed) {
        themed.window().resize(1300, 800);
        // Callers take the page out again with setChild(nullptr) and delete it themselves before
        // the themed window goes.
        auto* page = new TicketPageContent(services(), &themed.scope());
        page->setFixedSize(640, 600);
        themed.scope().setChild(page);
        themed.window().show();
        return page;
    }
    ChatsWorld w;
};

}  // namespace

TEST_F(TicketPageTest, ThePanelIsHalfTheWindowWideThreeQuartersHighAndOnTheRightHalfInArabic) {
    const QSize window(1300, 800);
    // The content claims no height at all, so the 600 expected below comes from the window and not
    // from what the panel holds.
    auto heightFor = [](int) { return 0; };
    const QRect english = ChatModal::panelType(window, false)->panelRect(window, Qt::LeftToRight, heightFor);
    const QRect arabic = ChatModal::panelType(window, true)->panelRect(window, Qt::RightToLeft, heightFor);
    // 0.49 of 1300 is 637, and 0.75 of 800 is 600.
    EXPECT_EQ(english.size(), QSize(637, 600));
    // In the left-to-right case the panel stands 13 px, a hundredth of the width, from the left
    // edge; in the right-to-left case it starts at the middle, 1300 / 2 = 650.
    EXPECT_EQ(english.left(), 13);
    EXPECT_EQ(arabic.left(), 650);
    // 800 / 1.12 is about 714.3, so the top lies near 85.7. The tolerance of 1 takes up the
    // rounding to whole pixels.
    EXPECT_NEAR(english.top(), 800 - 800 / 1.12, 1);
}

TEST_F(TicketPageTest, TheListLoadsOnceShowsUnreadCountsAndABlankSearchSendsNothing) {
    // Queued once, so a second load of the list would get the default answer and show up in the
    // call count at the end.
    w.proxy.next("get", "?per_page=10", answer(200, ticketsPage({{.id = 1, .unread = 3}, {.id = 2}})));
    TicketPageContent page(services());
    page.resize(640, 600);
    page.show();
    TicketsList* list = page.ticketsList();
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 2; }));
    EXPECT_EQ(list->model()->tickets()[0].unreadComments, 3);
    EXPECT_EQ(list->shownBody(), list->list());
    const int calls = int(w.proxyBodies().size());
    list->search()->field()->setText(QStringLiteral("   "));
    QTest::keyClick(list->search()->field(), Qt::Key_Return);
    // Without settling, an unchanged count would prove nothing, since a request could still be on
    // its way.
    w.settle();
    EXPECT_EQ(int(w.proxyBodies().size()), calls);

    // Selecting a ticket shows its details and its chat; back in the list nothing loads again.
    list->list()->clicked(list->model()->index(1));
    // Selecting a ticket opens the details and the chat together.
    ASSERT_TRUE(waitUntil([&] { return page.details() && page.chat(); }));
    w.bloc->add(TicketChatTicketInfoShow{false});
    // The list is asked of the page again, as it need not be the same widget as before the details
    // were shown.
    ASSERT_TRUE(waitUntil([&] { return page.ticketsList() && page.ticketsList()->model()->rowCount() == 2; }));
    w.settle();
    // Counts over the whole test: the first load is the single one, and coming back shows the
    // tickets the bloc still holds.
    EXPECT_EQ(w.proxyCalls("get", "?per_page=10"), 1);
}

TEST_F(TicketPageTest, AFailedListShowsTheKitsErrorStateAloneAndItsRetryLoadsAgain) {
    w.proxy.next("get", "?per_page=10", answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "Server down"}, {"ar", "الخادم متوقف"}}}})));
    QWidget window;
    window.resize(700, 650);
    // The page belongs to the window and is destroyed with it. The window is also the root that is
    // searched for toasts below.
    auto* page = new TicketPageContent(services(), &window);
    page->resize(640, 600);
    window.show();
    // Looked up on each use instead of being kept, because the page may replace its list as the
    // state changes.
    auto list = [&] { return page->ticketsList(); };
    // The body's object name tells which of the list's states is showing.
    ASSERT_TRUE(waitUntil([&] { return list() && list()->shownBody()->objectName() == "ticketsError"; }));
    auto* error = dynamic_cast<AppFeedbackState*>(list()->shownBody());
    ASSERT_NE(error, nullptr);
    // The message is the one the server sent, in the English form.
    EXPECT_EQ(error->messageText()->text(), "Server down");
    ASSERT_NE(error->retryLink(), nullptr);
    for (QWidget* child : window.findChildren<QWidget*>())  // said once, by the error state
        EXPECT_EQ(dynamic_cast<ToastOverlay*>(child), nullptr);
    // The good answer is queued before the click, so the retry finds it. The queued failure was
    // used up by the first load.
    w.proxy.next("get", "?per_page=10", answer(200, ticketsPage({{.id = 1}})));
    QTest::mouseClick(error->retryLink(), Qt::LeftButton, {}, error->retryLink()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return list() && list()->model()->rowCount() == 1 && list()->shownBody() == list()->list(); }));
    // One failed load and one retry.
    EXPECT_EQ(w.proxyCalls("get", "?per_page=10"), 2);
}

TEST_F(TicketPageTest, TheComposerSendsTrimmedTextAndAFailedMessageOffersResend) {
    // Loaded first because listed(42) is dereferenced next and is empty without a loaded list.
    w.loadMain({{.id = 42}});
    // Selected before the page exists, so the page opens on the chat.
    w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
    TicketPageContent page(services());
    page.resize(900, 700);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.chat() != nullptr; }));
    Chat* chat = page.chat();
    auto* composer = chat->findChild<QPlainTextEdit*>("chatComposer");
    composer->setPlainText(QStringLiteral("   "));
    // Calls the sending step directly, with no key press or click involved.
    chat->send();
    EXPECT_EQ(composer->toPlainText(), "   ");  // blank: not sent, not cleared
    // Scripted after the blank attempt, so the failure meets the real message.
    w.proxy.next("post", "/42/chats", answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "No"}, {"ar", "لا"}}}})));
    // Outer blanks and the line break are cut while the markup stays as typed: "  <b>hi</b> \n" is
    // sent and shown as "<b>hi</b>".
    composer->setPlainText(QStringLiteral("  <b>hi</b> \n"));
    chat->send();
    // The composer is already empty when send() returns, before the server has answered.
    EXPECT_TRUE(composer->toPlainText().isEmpty());
    // A refused message stays in the chat as a row marked as failed instead of disappearing.
    ASSERT_TRUE(waitUntil([&] { return chat->model()->rowCount() == 1 && chat->model()->row(0).failure; }));
    EXPECT_EQ(chat->model()->row(0).text, "<b>hi</b>");
    // The chat's own reload may reach the server after the send.
    EXPECT_EQ(w.lastProxyBody("post", "/42/chats").value("message"), "<b>hi</b>");
}

// The top bar's menu lists its two entries in the language shown; a choice runs 150 ms later.
TEST_F(TicketPageTest, TheChatMenuListsItsEntriesAndRunsAChoiceLater) {
    w.loadMain({{.id = 42}});
    w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
    TicketPageContent page(services());
    page.resize(900, 700);
    page.show();
    // Selecting a ticket turns the details on. They are switched off next, so that choosing
    // "Ticket Details" has a change to show.
    ASSERT_TRUE(waitUntil([&] { return page.chat() != nullptr && w.bloc->state().showTicketInfo; }));
    w.bloc->add(TicketChatTicketInfoShow{false});
    ASSERT_TRUE(waitUntil([&] { return !w.bloc->state().showTicketInfo; }));
    DropDownCustom* menu = page.chat()->menu();
    QTest::mouseClick(menu, Qt::LeftButton);
    // The entries can be read once the menu has reached its items state, so wait for that before
    // counting them.
    ASSERT_TRUE(waitUntil([&] { return menu->menuState() == DropDownCustom::MenuState::items; }));
    QListWidget* entries = menu->menuList();
    ASSERT_EQ(entries->count(), 2);
    EXPECT_EQ(entries->item(0)->text(), "Create Ticket");
    EXPECT_EQ(entries->item(1)->text(), "Ticket Details");
    for (int i = 0; i < entries->count(); ++i)  // each title whole
        EXPECT_LE(entries->visualItemRect(entries->item(i)).right(), entries->viewport()->width()) << i;
    // Emits the list's signal directly, so the choice does not depend on where the row is drawn.
    entries->itemClicked(entries->item(1));
    // The menu closes at once; just the action waits for the clock.
    EXPECT_FALSE(menu->isOpen());
    // 149 ms plus the 1 ms below make exactly 150, which pins the delay from both sides.
    w.clock.advance(std::chrono::milliseconds(149));
    // Settling gives an action that ran too early the time to reach the state, so the check after
    // it means something.
    w.settle();
    EXPECT_FALSE(w.bloc->state().showTicketInfo);
    w.clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return w.bloc->state().showTicketInfo; }));

    // The menu is fetched through the page again, since showing the details may have rebuilt the
    // chat.
    QTest::mouseClick(page.chat()->menu(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page.chat()->menu()->menuState() == DropDownCustom::MenuState::items; }));
    page.chat()->menu()->menuList()->itemClicked(page.chat()->menu()->menuList()->item(0));
    w.clock.advance(std::chrono::milliseconds(150));
    // "Create Ticket" drops the selected ticket, and with that the form is on the page.
    ASSERT_TRUE(waitUntil([&] { return !w.bloc->state().selectedTicket && page.form() != nullptr; }));
}

TEST_F(TicketPageTest, ADoubleClickCreatesOneTicketAndTheCheckShowsForHalfASecond) {
    TicketPageContent page(services());
    page.resize(1000, 700);
    page.show();
    CreateTicketForm* form = page.form();
    ASSERT_NE(form, nullptr);
    form->titleText()->setText(QStringLiteral("Printer"));
    form->descriptionText()->setText(QStringLiteral("Jammed"));
    // Title and description alone are not enough; category and type are required as well.
    EXPECT_FALSE(form->isFormValid());
    // The category goes first, as the types in the metadata belong to a category.
    form->category()->setSelected(QStringLiteral("IT"));
    form->type()->setSelected(QVariantMap{{"name", "Bug"}, {"id", 4}});
    ASSERT_TRUE(form->isFormValid());
    // Holding the answer back keeps the creation in flight for as long as the test needs to press
    // again.
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(200, okAnswer());
    slow.hold = hold;
    w.proxy.next("post", "", slow);
    // Two presses with no event loop between them, as in a double click. A third follows while the
    // answer is held and a fourth while the check shows, and just one request may come of the
    // four.
    form->pressSubmit();
    form->pressSubmit();
    ASSERT_TRUE(waitUntil([&] { return hold->holding() == 1; }));
    form->pressSubmit();
    // Drains the posted events without waiting for answers: the one in flight is held, so settling
    // could not finish here.
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_FALSE(form->showsCheck());
    hold->release();
    ASSERT_TRUE(waitUntil([&] { return form->showsCheck(); }));
    form->pressSubmit();
    w.settle();
    EXPECT_EQ(w.proxyCalls("post", ""), 1);
    const QJsonObject body = w.lastProxyBody("post", "");
    // No reporter was chosen, and the key is still sent, with null.
    EXPECT_TRUE(body.value("created_for_user_id").isNull());
    EXPECT_EQ(body.value("ticket_type_id"), 4);
    EXPECT_EQ(body.value("category"), "IT");
    // 499 ms still show the check, and one more completes the half second.
    w.clock.advance(std::chrono::milliseconds(499));
    EXPECT_TRUE(form->showsCheck());
    w.clock.advance(std::chrono::milliseconds(1));
    // When the check goes, the bloc's creation state is initial again and the fields are cleared,
    // ready for the next ticket.
    ASSERT_TRUE(waitUntil([&] { return !form->showsCheck() && isInitial(w.bloc->state().createTicket); }));
    EXPECT_TRUE(form->titleText()->text().isEmpty());
    EXPECT_FALSE(form->category()->selected().isValid());
}

// What is typed in the description shows in its field, in every look: the editor has room for
// its line and draws the text.
TEST_F(TicketPageTest, TypedDescriptionShowsInItsField) {
    // A window and a page are built for each look, while the bloc is shared by all rounds.
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        TicketPageContent* page = showPage(themed);
        ASSERT_TRUE(waitUntil([&] { return page->form() != nullptr; }));
        auto* field = page->form()->findChild<QWidget*>(QStringLiteral("createTicketDescription"));
        ASSERT_NE(field, nullptr);
        auto* editor = field->findChild<QPlainTextEdit*>(QStringLiteral("inputFieldEditor"));
        ASSERT_NE(editor, nullptr);
        // The click gives the editor the focus and the keys then go through its normal input
        // handling, unlike setting the text directly.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        QTest::keyClicks(editor, QStringLiteral("Jammed"));
        QApplication::processEvents();
        EXPECT_EQ(page->form()->descriptionText()->text(), QStringLiteral("Jammed")) << c.language;
        // The text check above passes even when the line is cut off, so the visible height is
        // compared with the height of a line.
        EXPECT_GE(editor->viewport()->height(), editor->fontMetrics().height()) << c.language << (c.dark ? " dark" : " light");
        // Taken out of the scope before it is deleted, so the scope does not keep a child that is
        // gone.
        themed.scope().setChild(nullptr);
        delete page;
    }
}

TEST_F(TicketPageTest, TheComposerShowsItsHintAndTypedTextInEachLook) {
    // Gives listed(42) a value for the selection made in each round.
    w.loadMain({{.id = 42}});
    for (const GalleryCase& c : allGalleryCases()) {
        w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        TicketPageContent* page = showPage(themed);
        ASSERT_TRUE(waitUntil([&] { return page->chat() != nullptr; }));
        auto* composer = page->chat()->findChild<QPlainTextEdit*>("chatComposer");
        ASSERT_NE(composer, nullptr);
        // Trimmed first, so a hint made of blanks counts as missing.
        EXPECT_FALSE(composer->placeholderText().trimmed().isEmpty());
        QTest::mouseClick(composer->viewport(), Qt::LeftButton);
        QTest::keyClicks(composer, QStringLiteral("Jammed"));
        QApplication::processEvents();
        EXPECT_EQ(composer->toPlainText(), QStringLiteral("Jammed"));
        // Room for the line and the document's margins, under the application's editor padding.
        const int needed = composer->fontMetrics().height() + 2 * int(composer->document()->documentMargin());
        // The document margin lies above and below the line, hence twice in the sum. Less room
        // than that would cut the typed text.
        EXPECT_GE(composer->viewport()->height(), needed) << c.language << (c.dark ? " dark" : " light");
        themed.scope().setChild(nullptr);
        delete page;
    }
}

TEST_F(TicketPageTest, TheTicketSearchShowsItsHintInTheLanguageShown) {
    w.loadMain({{.id = 42}});
    ThemedWindow themed(GalleryCase{false, "en"});
    ASSERT_TRUE(themed.ready());
    TicketPageContent* page = showPage(themed);
    ASSERT_TRUE(waitUntil([&] { return page->ticketsList() != nullptr; }));
    auto* search = page->ticketsList()->findChild<SearchComponent*>("ticketsSearch");
    ASSERT_NE(search, nullptr);
    // The hint is checked in English first, so the wait after the switch cannot pass on a text
    // that was Arabic from the start.
    EXPECT_EQ(search->field()->placeholderText(), QStringLiteral("search"));
    ASSERT_TRUE(themed.switchLanguage("ar"));
    // The same search widget is read after the switch, so its hint has to change in place and not
    // by a rebuilt page.
    EXPECT_TRUE(waitUntil([&] { return search->field()->placeholderText() == QStringLiteral("بحث"); }));
    themed.scope().setChild(nullptr);
    delete page;
}

using test_support::lineOf;

// A cut title ends in its ellipsis at its own end in either language, on the list's card and in
// the chat's header: a Latin title on its right, an Arabic one on its left. A card's lines start
// at the line's start.
TEST_F(TicketPageTest, ACutTitleEndsInItsEllipsisAtItsOwnEndOnTheCardAndInTheChatHeader) {
    const QString latin = QStringLiteral("Printer not working at the front counter since this morning and receipts come out blank");
    const QString arabic = QStringLiteral("الطابعة لا تعمل عند الكاشير الأمامي منذ صباح اليوم والفواتير تخرج فارغة تماما");
    for (const char* language : {"en", "ar"})
        for (const QString& title : {latin, arabic}) {
            const bool latinTitle = title == latin;
            const QString firstWord = title.section(u' ', 0, 0);
            // The side depends on the script of the title and not on the interface language. A
            // Latin title is cut on its right even in the Arabic interface, and an Arabic one on
            // its left even in the English interface.
            const Qt::AlignmentFlag ownEnd = latinTitle ? Qt::AlignRight : Qt::AlignLeft;
            SCOPED_TRACE(std::string(language) + (latinTitle ? " Latin title" : " Arabic title"));
            // The four rounds share one bloc, so the tickets of the round before are dropped
            // before the new list is loaded.
            w.bloc->add(TicketChatSessionReset{true});
            ASSERT_TRUE(test_support::drainPostedEvents());
            // The second, short title fits its line and shows where a line starts; the long one
            // shows where it is cut.
            w.proxy.next("get", "?per_page=10", answer(200, ticketsPage({{.id = 42, .title = title}, {.id = 43, .title = "Scanner"}})));
            ThemedWindow themed(GalleryCase{false, language});
            ASSERT_TRUE(themed.ready());
            TicketPageContent* page = showPage(themed);
            ASSERT_TRUE(waitUntil([&] { return page->ticketsList() && page->ticketsList()->model()->rowCount() == 2; }));

            QWidget* cards = page->ticketsList()->list()->viewport();
            // Records the text runs painted on it, which are then searched for their place and
            // their ellipsis.
            test_support::PaintedTexts drawn(cards->size());
            {
                // The painter lives in a block of its own, so painting has ended before the runs
                // are read.
                QPainter painter(&drawn);
                painter.setLayoutDirection(cards->layoutDirection());  // as a painter on the view takes it
                cards->render(&painter);
            }
            // The line is found by the title's first word, which remains when the end is cut off.
            EXPECT_EQ(test_support::ellipsisSide(lineOf(drawn.runs(), firstWord)), ownEnd) << "card";
            // The short title starts where the line starts.
            const std::vector<test_support::PaintedRun> shortTitle = lineOf(drawn.runs(), QStringLiteral("Scanner"));
            ASSERT_EQ(shortTitle.size(), 1u);
            // In Arabic the card is mirrored, so even the Latin "Scanner" lies wholly in the right
            // half; in English it lies wholly in the left half.
            if (QString::fromLatin1(language) == QLatin1String("ar"))
                EXPECT_GT(shortTitle.front().left, cards->width() / 2.0) << "short title at " << shortTitle.front().left;
            else
                EXPECT_LT(shortTitle.front().right, cards->width() / 2.0) << "short title at " << shortTitle.front().right;

            w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
            ASSERT_TRUE(waitUntil([&] { return page->chat() != nullptr; }));
            // Found by its object name as a plain widget and then cast, with the check below
            // catching a wrong type.
            auto* header = dynamic_cast<KitText*>(page->chat()->findChild<QWidget*>(QStringLiteral("chatTitle")));
            ASSERT_NE(header, nullptr);
            ASSERT_TRUE(waitUntil([&] { return header->text() == title && header->isVisible(); }));
            // Makes sure the title really is too long for the header; otherwise there would be no
            // ellipsis to judge.
            ASSERT_TRUE(header->isElidedAt(header->width()));
            test_support::PaintedTexts headerDrawn(header->size());
            header->render(&headerDrawn);
            EXPECT_EQ(test_support::ellipsisSide(headerDrawn.runs()), ownEnd) << "chat header";
            themed.scope().setChild(nullptr);
            delete page;
        }
}

// The form's field titles, made in the light theme, take the dark theme's text colour after a switch.
TEST_F(TicketPageTest, TheFieldTitlesFollowAThemeSwitch) {
    // Starts light, so the titles first take the light colours and the switch has something to
    // change.
    ThemedWindow themed(GalleryCase{false, "en"});
    ASSERT_TRUE(themed.ready());
    TicketPageContent* page = showPage(themed);
    ASSERT_TRUE(waitUntil([&] { return page->form() != nullptr; }));
    ASSERT_TRUE(themed.switchTheme(true));
    // The titles are found by their text, which begins with a blank. They are looked up again on
    // each call, so widgets replaced by the switch would still be found.
    const auto titles = [&] {
        std::vector<KitText*> found;
        for (KitText* text : test_support::childrenOf<KitText>(page->form()))
            if (text->text() == QStringLiteral(" Title") || text->text() == QStringLiteral(" Description")) found.push_back(text);
        return found;
    };
    // Both titles must be there, or the loop below would pass without comparing anything.
    ASSERT_EQ(titles().size(), 2u);
    // The expected colour is read from the scheme in force at the title itself, so no colour value
    // is written into the test.
    for (KitText* title : titles())
        EXPECT_EQ(title->color(), ctx::colorScheme(title).onSurface) << title->text().toStdString();
    themed.scope().setChild(nullptr);
    delete page;
}

// Submit pressed on an incomplete form sends nothing and each missing field says so.
TEST_F(TicketPageTest, SubmitOnAnIncompleteFormSaysWhatIsMissing) {
    // The flags say which fields are filled in, and shown holds the error expected at each of the
    // four, with an empty string for none.
    struct Case {
        const char* name;
        bool title, description, category, type;
        QStringList shown;  // title, description, category, type
    };
    // Each case expects messages at just the fields left out: with a title alone, the first entry
    // is empty and the other three name what is missing.
    const std::vector<Case> cases{
        {"empty", false, false, false, false, {"input  Title", "input  Description", "Select category", "Select type"}},
        {"a title only", true, false, false, false, {"", "input  Description", "Select category", "Select type"}},
        {"all but the type", true, true, true, false, {"", "", "", "Select type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, so errors and texts do not carry over from the one before.
        TicketPageContent page(services());
        page.resize(1000, 700);
        page.show();
        CreateTicketForm* form = page.form();
        ASSERT_NE(form, nullptr);
        if (c.title) form->titleText()->setText(QStringLiteral("Printer"));
        if (c.description) form->descriptionText()->setText(QStringLiteral("Jammed"));
        if (c.category) form->category()->setSelected(QStringLiteral("IT"));
        if (c.type) form->type()->setSelected(QVariantMap{{"name", "Bug"}, {"id", 4}});
        // The button stays available on an incomplete form, since pressing it is what brings up
        // the messages.
        ASSERT_TRUE(form->submit()->isVisible());
        form->submit()->click();
        auto* title = page.findChild<InputField*>(QStringLiteral("createTicketTitle"));
        auto* description = page.findChild<InputField*>(QStringLiteral("createTicketDescription"));
        ASSERT_TRUE(title && description);
        // Read straight after the click, with no waiting: the form checks its fields itself,
        // without the server.
        EXPECT_EQ((QStringList{title->shownError(), description->shownError(), form->category()->shownError(),
                               form->type()->shownError()}),
                  c.shown);
        // Lets a request that was sent after all reach the server, so that the zero below counts.
        w.settle();
        EXPECT_EQ(w.proxyCalls("post", ""), 0);
    }
}

// The screens in both languages and themes at two widths: the list loaded, searched, empty, in
// error and loading; the chat empty and with own, others', failed and sending messages; the
// details; the form empty, with an error and done.
class TicketPageGalleryTest : public TicketPageTest, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(TicketPageGalleryTest, EveryState) {
    const GalleryCase c = GetParam();
    // These two guards hold for the whole test, so motion and the platform's dark preference do
    // not depend on the machine it runs on.
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    QWidget& window = themed.window();
    // Texts that come from the scripted tickets, people and messages and so read the same in both
    // languages. They are handed to each gallery check along with the look.
    const QStringList data{"Ticket 1", "Ticket 2", "Ticket 3", "Ticket 42",
                           "About 42", "Omar", "Sara", "Person 9", "Author 9", "Person 5", "Person 9, Person 5", "Hello", "Printer", "My own words", "IT", "--",
                           "PS"};
    // prepare scripts the answers and runs before the page is built; ready then tells when the
    // page shows the state that is to be pictured.
    struct Scene {
        QString name;
        std::function<void()> prepare;
        std::function<bool(TicketPageContent&)> ready;
    };
    const QString slowQuery = "?per_page=10";
    // The answer a shot shows still awaited, let go once the shot is taken (the next requests of
    // the list or the chat queue behind it).
    std::shared_ptr<test_support::AnswerHold> unanswered;
    // Does nothing when no answer is held. After a release it settles, so the late answer is dealt
    // with before the next scene scripts its own.
    const auto letGo = [&] {
        if (!unanswered) return;
        unanswered->release();
        unanswered.reset();
        w.settle();
    };
    std::vector<Scene> scenes = {
        {"list_loaded",
         [&] {
             w.proxy.next("get", slowQuery, answer(200, ticketsPage({{.id = 1, .unread = 3}, {.id = 2, .status = "processing"}, {.id = 3, .status = "complete"}})));
         },
         [](TicketPageContent& p) { return p.ticketsList() && p.ticketsList()->model()->rowCount() == 3; }},
        {"list_empty_form_error",
         [&] {
             // Two states share one picture: the empty list, and beside it the form with a failed
             // creation.
             w.proxy.next("get", slowQuery, answer(200, ticketsPage({})));
             w.proxy.next("post", "", answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "Could not create"}, {"ar", "تعذر الإنشاء"}}}})));
             // Sent to the bloc without filling in the form, because the failure text follows from
             // the state alone.
             w.bloc->add(TicketChatCreateTicket{CreateTicketParams{"T", "D", "IT", "Bug", 4, std::nullopt}});
         },
         [](TicketPageContent& p) {
             return p.ticketsList() && p.ticketsList()->shownBody()->objectName() == "ticketsEmpty" && p.form() &&
                    !p.form()->failureText().isEmpty();
         }},
        {"list_error",
         [&] { w.proxy.next("get", slowQuery, answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "Server down"}, {"ar", "الخادم متوقف"}}}}))); },
         [](TicketPageContent& p) { return p.ticketsList() && p.ticketsList()->shownBody()->objectName() == "ticketsError"; }},
        {"list_loading",
         [&] {
             // The held answer keeps the list loading until letGo() runs, so the picture does not
             // depend on timing.
             LoopbackHttpServer::Response slow = answer(200, ticketsPage({}));
             unanswered = std::make_shared<test_support::AnswerHold>();
             slow.hold = unanswered;
             w.proxy.next("get", slowQuery, slow);
         },
         [](TicketPageContent& p) { return p.ticketsList() && p.ticketsList()->shownBody()->objectName() == "ticketsLoading"; }},
    };
    for (const int width : {1300, 1920}) {
        const int height = width == 1300 ? 800 : 1080;
        for (const Scene& scene : scenes) {
            // The reset drops what the shots before left in flight; that is not waited for.
            w.bloc->add(TicketChatSessionReset{true});
            ASSERT_TRUE(test_support::drainPostedEvents());
            // Runs after the reset has been handled, otherwise the reset could also drop what the
            // scene just started.
            scene.prepare();
            window.resize(width, height);
            auto* page = new TicketPageContent(services(), &themed.scope());
            // The same shares of the window as the panel takes: 637 x 600 at 1300 x 800, and 940 x
            // 810 at 1920 x 1080.
            page->setFixedSize(int(0.49 * width), int(0.75 * height));
            themed.scope().setChild(page);
            window.show();
            ASSERT_TRUE(waitUntil([&] { return scene.ready(*page); })) << scene.name.toStdString();
            // Brings running animations to their end, so the picture shows the final state.
            test_support::finishAnimations(window);
            ASSERT_TRUE(test_support::drainPostedEvents());
            const QString stem = QStringLiteral("ticket_page_%1_%2").arg(scene.name).arg(width);
            const QStringList problems = test_support::galleryProblems(window, c.picture(data));
            // A plain expectation, so the picture is still saved when problems were found and can
            // be looked at.
            EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join('\n').toStdString();
            ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/chats"), stem)));
            themed.scope().setChild(nullptr);
            // The page goes before the held answer is let go, so that answer changes nothing on a
            // page still shown.
            delete page;
            letGo();
        }
        // The search results.
        {
            w.bloc->add(TicketChatSessionReset{true});
            w.loadMain({{.id = 1}, {.id = 2}});
            w.proxy.next("get", "?search=Printer", answer(200, ticketsPage({{.id = 3, .title = "Printer"}})));
            w.bloc->add(TicketChatDeselectTicket{});  // the next list keeps what is held
            w.bloc->add(TicketChatStarted{false, true});
            // The bloc is already in its search state when the page is built, so the page opens on
            // the results.
            ASSERT_TRUE(w.run(TicketChatSearchTickets{QStringLiteral("Printer")}, [](const TicketChatFeatureState& s) { return s.isSearch(); }));
            window.resize(width, height);
            auto* page = new TicketPageContent(services(), &themed.scope());
            page->setFixedSize(int(0.49 * width), int(0.75 * height));
            themed.scope().setChild(page);
            window.show();
            // One row is the search result; the main list would give two.
            ASSERT_TRUE(waitUntil([&] { return page->ticketsList()->model()->rowCount() == 1; }));
            test_support::finishAnimations(window);
            ASSERT_TRUE(test_support::drainPostedEvents());
            const QString stem = QStringLiteral("ticket_page_list_search_%1").arg(width);
            const QStringList problems = test_support::galleryProblems(window, c.picture(data));
            EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join('\n').toStdString();
            ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/chats"), stem)));
            themed.scope().setChild(nullptr);
            delete page;
        }
        // The details with the chat of own, others', failed and sending messages; then an
        // empty chat; then the form done.
        for (const QString& kind : {QStringLiteral("chat_messages"), QStringLiteral("chat_empty"), QStringLiteral("form_done")}) {
            w.bloc->add(TicketChatSessionReset{true});
            // Drained, not settled: just the reset has to be handled before the answers for this
            // picture are scripted.
            ASSERT_TRUE(test_support::drainPostedEvents());
            if (kind == "form_done") {
                LoopbackHttpServer::Response slow = answer(200, okAnswer());
                w.proxy.next("get", slowQuery, answer(200, ticketsPage({{.id = 1}})));
                w.proxy.next("post", "", slow);
            } else if (kind == "chat_messages") {
                // Messages made from TicketFields come from author 9, so the signed-in user's own
                // one is built here and put into the ticket's JSON by hand.
                QJsonObject own = chatJson(101, 42, kMe, 1, "My own words");
                TicketFields f{.id = 42, .messages = {100}, .participants = {9, kMe}};
                QJsonObject t = ticketJson(f);
                QJsonObject comments = t.value("comments").toObject();
                QJsonArray array = comments.value("data").toArray();
                // Messages run newest first, so 101 goes before 100.
                array.prepend(own);
                // The JSON values taken out above are copies. Without writing both levels back,
                // the ticket would keep its single message.
                comments.insert("data", array);
                t.insert("comments", comments);
                w.proxy.next("get", slowQuery,
                             answer(200, json(QJsonObject{{"data", QJsonObject{{"tickets", QJsonArray{t}},
                                                                                {"pagination", QJsonObject{{"total", 1}, {"per_page", 10}, {"current_page", 1}}},
                                                                                {"total_unread_comments", 0}}}})));
                // loadMain() builds its tickets from TicketFields and could not carry the altered
                // JSON, so the list is loaded here directly.
                ASSERT_TRUE(w.run(TicketChatFetchTickets{true}, [](const TicketChatFeatureState& s) { return s.tickets.has_value(); }));
                ASSERT_TRUE(w.listed(42));
                w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
                // Two sends fail; the first goes again and hangs: one sending, one failed.
                const auto refused = answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "No"}, {"ar", "لا"}}}}));
                // One refusal for each of the two sends below; the queue hands them out in order.
                w.proxy.next("post", "/42/chats", refused);
                w.proxy.next("post", "/42/chats", refused);
                w.bloc->add(TicketChatSendChat{SendChatParams{"Printer", 42}});
                w.bloc->add(TicketChatSendChat{SendChatParams{"Hello", 42}});
                ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) {
                    return s.selectedTicket->msgs.localeMsg.size() == 2 &&
                           s.selectedTicket->msgs.localeMsg[1].status == chats::MessageStatus::failed;
                }));
                LoopbackHttpServer::Response hang = answer(200, json(chatJson(300, 42, kMe)));
                // Held until letGo() after the picture, so the resent message stays in its sending
                // state.
                unanswered = std::make_shared<test_support::AnswerHold>();
                hang.hold = unanswered;
                w.proxy.next("post", "/42/chats", hang);
                // A resend passes the local message itself, where a first send passes the
                // parameters.
                w.bloc->add(TicketChatSendChat{w.bloc->state().selectedTicket->msgs.localeMsg[0]});
                ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) {
                    return s.selectedTicket->msgs.localeMsg[0].status == chats::MessageStatus::sending;
                }));
            } else {
                // Neither messages nor participants, so the chat and its header have nothing to
                // list.
                w.loadMain({{.id = 42, .participants = {}}});
                ASSERT_TRUE(w.listed(42));
                w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
                // Turns the details off, so the chat is pictured without them.
                w.bloc->add(TicketChatTicketInfoShow{false});
                ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket && !s.showTicketInfo; }));
            }
            window.resize(width, height);
            auto* page = new TicketPageContent(services(), &themed.scope());
            page->setFixedSize(int(0.49 * width), int(0.75 * height));
            themed.scope().setChild(page);
            window.show();
            if (kind == "form_done") {
                ASSERT_TRUE(waitUntil([&] { return page->form() != nullptr; }));
                // Added once the form exists. The check lasts half a second of the manual clock,
                // which stands still here, so it stays up for the picture.
                w.bloc->add(TicketChatCreateTicket{CreateTicketParams{"T", "D", "IT", "Bug", 4, std::nullopt}});
                ASSERT_TRUE(waitUntil([&] { return page->form()->showsCheck(); }));
            } else {
                ASSERT_TRUE(waitUntil([&] { return page->chat() != nullptr; }));
            }
            test_support::finishAnimations(window);
            ASSERT_TRUE(test_support::drainPostedEvents());
            const QString stem = QStringLiteral("ticket_page_%1_%2").arg(kind).arg(width);
            const QStringList problems = test_support::galleryProblems(window, c.picture(data));
            EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join('\n').toStdString();
            ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/chats"), stem)));
            // The empty chat serves for a second picture, with the menu opened over the same page.
            if (kind == "chat_empty") {
                // The top bar's menu open.
                DropDownCustom* menu = page->chat()->menu();
                QTest::mouseClick(menu, Qt::LeftButton);
                ASSERT_TRUE(waitUntil([&] { return menu->menuState() == DropDownCustom::MenuState::items; }));
                test_support::finishAnimations(window);
                ASSERT_TRUE(test_support::drainPostedEvents());
                QListWidget* entries = menu->menuList();
                for (int i = 0; i < entries->count(); ++i)  // the gallery's checker does not read list rows
                    EXPECT_LE(entries->visualItemRect(entries->item(i)).right(), entries->viewport()->width()) << i;
                const QString menuStem = QStringLiteral("ticket_page_chat_menu_%1").arg(width);
                const QStringList menuProblems = test_support::galleryProblems(window, c.picture(data));
                EXPECT_TRUE(menuProblems.isEmpty()) << menuStem.toStdString() << "\n" << menuProblems.join('\n').toStdString();
                ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/chats"), menuStem)));
                // Closed before the page that owns it is deleted.
                menu->close();
            }
            themed.scope().setChild(nullptr);
            delete page;
            letGo();
            // More than the 500 ms the check lasts, so a finished creation has run out before the
            // next kind begins.
            w.clock.advance(std::chrono::milliseconds(600));
        }
    }
}

// Names the cases by theme and language, such as light_en; test names may hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, TicketPageGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });
