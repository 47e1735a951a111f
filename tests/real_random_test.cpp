// The shuffle on the real random source, seeded from the clock as in play.

#include "support/form_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A table whose shuffles draw from the real source.
class RealShuffle {
public:
    // The services are declared before form, so they are built first and Form1 is handed
    // constructed objects, with the temporary folder as its path.
    RealShuffle() : form(Services{scheduler, dialogs, sound, random, clock, folder.path()}) {}

    // The clock is set before PrepareRound and ShuffleDeck because the shuffle takes its seed from
    // the clock reading; the dealt order is read from List2.
    QStringList shuffle(double secondsSinceMidnight) {
        clock.seconds = secondsSinceMidnight;
        form.PrepareRound();
        form.ShuffleDeck();
        return listEntries(form.List2);
    }
    QStringList reference() const {
        return listEntries(form.List1);
    }

    ManualScheduler scheduler;
    ScriptedDialogs dialogs;
    RecordedSound sound;
    MersenneRandom random;
    FixedClock clock;
    QTemporaryDir folder;
    Form1 form;
};

} // namespace

TEST(RealShuffle, EveryShuffleIsAFullPermutationOfTheDeck) {
    RealShuffle table;
    std::set<QStringList> decks;
    // Through the whole day, midnight and the last moment before it included.
    for (double seconds = 0; seconds < 86400; seconds += 86400.0 / 997)
        decks.insert(table.shuffle(seconds));
    // The 997 readings 86400/997 s apart, plus 86399.99, give the 998 different decks expected
    // below.
    decks.insert(table.shuffle(86399.99));
    QStringList reference = table.reference();
    ASSERT_EQ(reference.size(), 52);
    // Once sorted, reference and deck compare as whole lists, so each deck must hold every card of
    // List1 exactly once.
    std::sort(reference.begin(), reference.end());
    for (QStringList deck : decks) {
        ASSERT_EQ(deck.size(), 52);
        std::sort(deck.begin(), deck.end());
        EXPECT_EQ(deck, reference);
    }
    EXPECT_EQ(decks.size(), 998u) << "each clock reading deals its own deck";
}

TEST(RealShuffle, SameClockReadingDealsTheSameDeck) {
    RealShuffle first, second;
    for (const double seconds : {0.0, 1.5, 43200.25, 86399.5}) {
        const QStringList deck = first.shuffle(seconds);
        // A shuffle at another reading in between must leave no trace in the next one.
        first.shuffle(seconds + 60); // whatever came between
        EXPECT_EQ(first.shuffle(seconds), deck) << seconds;
        EXPECT_EQ(second.shuffle(seconds), deck) << seconds;
    }
}

TEST(RealShuffle, ValuesLieInZeroToOneAndReachEveryCard) {
    MersenneRandom random;
    for (const float seed : {0.0f, 0.5f, 43200.25f, 86399.99f}) {
        random.reseed(seed);
        std::set<int> indexes;
        for (int draw = 0; draw < 5000; ++draw) {
            const float value = random.next();
            ASSERT_GE(value, 0.0f) << seed;
            ASSERT_LT(value, 1.0f) << seed;
            // Multiplying in double keeps the largest float below 1 from rounding to 52 in float
            // arithmetic; 5000 draws must hit every index from 0 to 51.
            indexes.insert(static_cast<int>(static_cast<double>(value) * 52));
        }
        EXPECT_EQ(indexes.size(), 52u) << seed;
        EXPECT_EQ(*indexes.rbegin(), 51) << seed;
    }
}
