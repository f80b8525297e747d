/*
 * Supplies the sentences, missing words and layout of the four-sentence game and passes them to
 * GapGame, which runs the play.
 */
#include "levels/school/sentence_game.h"

namespace {

// The index counts from zero: the letter game has 0, this game 1 and the matching game 2.
constexpr auto kRow = levels::subSceneRow(view9::kLevel, 1, 0.5, true);

// Each word fits its own sentence only, so the ids are the sentence numbers.
constexpr view9::GapTable kSentences{
    .size = 4,
    .line = "KVT_010622_V9M2Line.png",
    .button = "KVT_010622_V9M2Btn.png",
    .tray = "KVT_010622_V9M2Box.png",
    .slots = {{{121, 158}, {291, 158}, {471, 158}, {653, 158}}},
    .places = {{{395, 861}, {395, 751}, {395, 639}, {395, 531}}},
    .sets = {{
        {{
            {"You        a Girl.", "You are a Girl.", "are", 1, 20, {371, 831}},
            {"I cook in a         .", "I cook in a pan.", "pan", 2, 20, {539, 721}},
            {"Shut         door.", "Shut the door.", "the", 3, 20, {391, 609}},
            {"A          makes Honey.", "A bee makes Honey.", "bee", 4, 20, {221, 501}},
        }},
        {{
            {"My pet is       .", "My pet is cat.", "cat", 1, 20, {519, 831}},
            {"Will         play with me.", "Will you play with me.", "you", 2, 20, {267, 721}},
            {"I drive a blue        .", "I drive a blue bus.", "bus", 3, 20, {562, 609}},
            {"See my          toy doll!", "See my new toy doll!", "new", 4, 20, {389, 501}},
        }},
        {{
            {"We        students.", "We are students.", "are", 1, 20, {311, 831}},
            {"I wish, we          a car.", "I wish, we had a car.", "had", 2, 20, {453, 721}},
            {"        have nice a shirt.", "You have nice a shirt.", "You", 3, 20, {171, 609}},
            {"She         many friends.", "She has many friends.", "has", 4, 20, {264, 501}},
        }},
    }},
};

}  // namespace

// A GapSet has room for more than four gaps. The entries left over here are empty with null texts,
// and `.size = 4` keeps GapGame's loops from reaching them; raising it without adding rows would
// pass those nulls on as label texts.
SentenceGame::SentenceGame() : GapGame(kRow, kSentences) {}
