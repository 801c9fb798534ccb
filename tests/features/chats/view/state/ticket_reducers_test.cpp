/*
 * Checks the list functions behind the ticket list: merging a page, replacing one ticket and
 * removing one. Lists are built from bare ids and read back as ids, so the expectations speak of
 * order and membership, while comparing shared(i) tells whether two lists hold the very same entry
 * or only an equal one.
 */
#include <gtest/gtest.h>

#include "features/chats/view/state/tickets_and_chats_bloc/ticket_reducers.h"

namespace {

Ticket ticket(qint64 id) {
    Ticket t;
    // Title and id both come from the argument, so two tickets of one id are equal by value; the
    // rebuilt-list comparison below relies on this.
    t.id = id;
    t.title = QStringLiteral("Ticket %1").arg(id);
    return t;
}

TicketList listOf(std::initializer_list<qint64> ids) {
    TicketList list;
    for (qint64 id : ids) list.append(ticket(id));
    return list;
}

QList<qint64> idsOf(const TicketList& list) {
    QList<qint64> ids;
    for (const Ticket& t : list) ids.append(t.id);
    return ids;
}

TEST(TicketReducersTest, AMergeAppendsOnlyUnlistedTicketsAndSharesTheListedOnes) {
    struct Case {
        const char* name;
        std::initializer_list<qint64> existing, incoming;
        QList<qint64> merged;
    };
    const Case cases[] = {
        {"all new", {1, 2}, {3, 4}, {1, 2, 3, 4}},
        {"some listed", {1, 2, 3}, {3, 4, 1}, {1, 2, 3, 4}},
        {"all listed", {1, 2}, {2, 1}, {1, 2}},
        {"into nothing", {}, {5}, {5}},
        {"nothing new", {7}, {}, {7}},
    };
    for (const Case& c : cases) {
        const TicketList existing = listOf(c.existing);
        // Listed tickets keep their places and new ones follow in page order: {1, 2, 3} with {3,
        // 4, 1} skips 3 and 1, appends 4 and gives {1, 2, 3, 4}.
        const TicketList merged = TicketReducers::mergeUniqueTickets(existing, listOf(c.incoming));
        EXPECT_EQ(idsOf(merged), c.merged) << c.name;
        // The tickets already listed are the same objects, not copies.
        for (qsizetype i = 0; i < existing.size(); ++i) EXPECT_EQ(merged.shared(i), existing.shared(i)) << c.name;
    }
    // A page larger than the small-page scan goes through the id set.
    TicketList big;
    for (qint64 id = 1; id <= 100; ++id) big.append(ticket(id));
    TicketList page;
    // Ids 51 to 100 are in both lists, so the merge adds only 101 to 150: 100 + 50 = 150 entries,
    // with id 150 at index 149.
    for (qint64 id = 51; id <= 150; ++id) page.append(ticket(id));
    const TicketList merged = TicketReducers::mergeUniqueTickets(big, page);
    EXPECT_EQ(merged.size(), 150);
    EXPECT_EQ(merged[149].id, 150);
}

TEST(TicketReducersTest, AChangedTicketIsANewEntryAndTheOthersStayShared) {
    const TicketList before = listOf({1, 2, 3});
    TicketList after = before;
    // The replacement must touch only the copy: a list handed out earlier may not change under its
    // holder.
    after.replace(1, before[1].withUnread(4));
    EXPECT_EQ(before[1].unreadComments, 0);  // the earlier list still shows the ticket as it was
    EXPECT_EQ(after[1].unreadComments, 4);
    EXPECT_EQ(after.shared(0), before.shared(0));
    EXPECT_FALSE(after == before);
    // Equal by value: a list rebuilt from the same fields equals the original.
    EXPECT_EQ(listOf({1, 2, 3}), before);

    // Replacing through the reducer also moves the ticket to the front: 3 goes from index 2 to 0,
    // and ticket 1, still the same object, from index 0 to 1.
    const TicketList moved = TicketReducers::replaceTicket(before, before[2].withUnread(1));
    EXPECT_EQ(idsOf(moved), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(moved.shared(1), before.shared(0));
    const std::optional<TicketList> removed = TicketReducers::removeTicket(2, before);
    ASSERT_TRUE(removed);
    EXPECT_EQ(idsOf(*removed), (QList<qint64>{1, 3}));
    // An id that is not listed gives an empty optional, not an unchanged list, so a caller can
    // tell that nothing was removed.
    EXPECT_FALSE(TicketReducers::removeTicket(9, before));
}

}  // namespace
