/*
 * Checks that mapInSlices returns results by position, reports the error of the earliest failing
 * position and keeps a small count on the calling thread. The counts sit around 25, the largest
 * tried here as a single slice, and around larger numbers that do not divide evenly. The mapped
 * functions may run on several threads at once, so those used with large counts only read what
 * they share.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/helpers/sliced_map.h"

namespace {

TEST(SlicedMapTest, KeepsTheOrderWhateverTheCount) {
    for (const qsizetype count : {0, 1, 25, 26, 1000, 1013}) {
        const auto squares = mapInSlices<QList<qint64>>(count, [](qsizetype i) { return qint64(i) * i; });
        ASSERT_EQ(squares.size(), count) << count;
        for (qsizetype i = 0; i < count; ++i) ASSERT_EQ(squares[i], qint64(i) * i) << count << " at " << i;
    }
}

TEST(SlicedMapTest, TheFirstPositionThatThrowsThrowsItsOwnError) {
    struct Case {
        qsizetype count;
        std::vector<qsizetype> throwing;
        const char* expected;
    };
    const Case cases[] = {
        {10, {7}, "7"},                 // one slice, on the calling thread
        {1000, {999, 3, 512}, "3"},     // the earliest wins, whichever slice ends first
        {1000, {26, 25}, "25"},         // neighbours across a slice's edge
        {1000, {998, 999}, "998"},      // within the last slice
    };
    for (const Case& c : cases) {
        // Stays empty when nothing is thrown, so a lost error fails the comparison too.
        std::string caught;
        try {
            mapInSlices<std::vector<int>>(c.count, [&c](qsizetype i) {
                if (std::find(c.throwing.begin(), c.throwing.end(), i) != c.throwing.end())
                    throw std::runtime_error(std::to_string(i));
                return int(i);
            });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        EXPECT_EQ(caught, c.expected) << c.count;
    }
}

TEST(SlicedMapTest, ACountWithinOneSliceStaysOnTheCallingThread) {
    QSet<QThread*> threads;
    // The set is filled without a lock, which holds only because 25 positions stay on one thread.
    mapInSlices<std::vector<int>>(25, [&threads](qsizetype i) {
        threads.insert(QThread::currentThread());
        return int(i);
    });
    EXPECT_EQ(threads, QSet<QThread*>{QThread::currentThread()});
}

}  // namespace
