#pragma once

#include <QtGlobal>
#include <iterator>
#include <random>

// Seeded one-character changes of a text, for checking a reader against Qt's: every third
// round removes a character, the others replace one with the next of `replacements`.
template <class Text, class Char, std::size_t N, class Check>
void forEachChangedText(const Text& original, const Char (&replacements)[N], unsigned seed, int rounds, Check check) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> position(0, original.size() - 1);
    for (int round = 0; round < rounds; ++round) {
        Text text = original;
        const qsizetype at = position(random);
        if (round % 3 == 0) text.remove(at, 1);
        else text[at] = replacements[static_cast<std::size_t>(round) % N];
        check(text);
    }
}
