/*
 * Supplies the words, gaps and layout of the six-word letter game and passes them to GapGame,
 * which runs the play.
 */
#include "levels/school/letter_game.h"

namespace {

constexpr auto kRow = levels::subSceneRow(view9::kLevel, 0, 0.5, true);

// Rows with the same id in a set must have the same answer, because GapGame accepts a drop on the
// id alone. In the first set "C a r" and "B a g" share id 4, so their two "a" buttons are
// interchangeable. Ids matter only within their set, since one set is built at a time: id 4 stands
// for "o" in the second set and "M" in the third.
constexpr view9::GapTable kLetters{
    .size = 6,
    .line = "KVT_010622_V9M1Line.png",
    .button = "KVT_010622_V9M1Btn.png",
    .tray = "KVT_010622_V9M1Box.png",
    .slots = {{{114, 218}, {222, 100}, {432, 100}, {317, 218}, {529, 218}, {649, 100}}},
    .places = {{{227, 740}, {227, 650}, {227, 550}, {540, 740}, {540, 650}, {540, 550}}},
    .sets = {{
        {{
            {"F    x", "F o x", "o", 1, 20, {228, 710}},
            {"    e s t", "N e s t", "N", 2, 10, {167, 620}},
            {"D    g", "D o g", "o", 1, 20, {228, 520}},
            {"    a p p y", "H a p p y", "H", 3, 10, {445, 710}},
            {"C    r", "C a r", "a", 4, 20, {554, 620}},
            {"B    g", "B a g", "a", 4, 20, {544, 520}},
        }},
        {{
            {"N    w", "N e w", "e", 1, 20, {228, 710}},
            {"   i g", "P i g", "P", 2, 20, {177, 620}},
            {"C a   ", "C a t", "t", 3, 20, {282, 520}},
            {"L o    k", "L o o k", "o", 4, 10, {566, 710}},
            {"H    u s e", "H o u s e", "o", 4, 20, {501, 620}},
            {"   o a t", "B o a t", "B", 5, 10, {474, 520}},
        }},
        {{
            {"F    s h", "F i s h", "i", 1, 20, {205, 710}},
            {"B o   ", "B o y", "y", 2, 20, {278, 620}},
            {"K i    e", "K i t e", "t", 3, 20, {249, 520}},
            {"     i l k", "M i l k", "M", 4, 10, {489, 710}},
            {"T    e e s", "T r e e s", "r", 5, 20, {495, 620}},
            {"A p    l e", "A p p l e", "p", 6, 20, {556, 520}},
        }},
    }},
};

}  // namespace

LetterGame::LetterGame() : GapGame(kRow, kLetters) {}
