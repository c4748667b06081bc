#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <vector>

#include "magnifier/geometry.h"
#include "magnifier/keyboard_follow.h"

namespace {

constexpr LensRect kScreen{0, 0, 1920, 1080};
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

FollowReading Reading(int px, int py, std::uintptr_t caretWindow, LensRect caret, std::uintptr_t focusWindow) {
    FollowReading r;
    r.pointer = {px, py};
    r.caretWindow = caretWindow;
    r.caretClient = caret;
    r.focusWindow = focusWindow;
    return r;
}

struct ChangeCase {
    const char* what;
    std::vector<FollowReading> readings;
    std::vector<FollowChange> changes;  // one per reading
};

TEST(KeyboardFollow, WhatMovedSinceTheLastReading) {
    const LensRect c1{10, 20, 11, 36};
    const LensRect c2{18, 20, 19, 36};
    const ChangeCase cases[] = {
        {"the first reading only records", {Reading(5, 5, 7, c1, 7)}, {FollowChange::None}},
        {"nothing moves", {Reading(5, 5, 7, c1, 7), Reading(5, 5, 7, c1, 7)}, {FollowChange::None, FollowChange::None}},
        {"typing moves the caret",
         {Reading(5, 5, 7, c1, 7), Reading(5, 5, 7, c2, 7), Reading(5, 5, 7, c2, 7)},
         {FollowChange::None, FollowChange::Caret, FollowChange::None}},
        {"Tab to a button: focus moves, the caret is gone",
         {Reading(5, 5, 7, c1, 7), Reading(5, 5, 0, {}, 9)},
         {FollowChange::None, FollowChange::Focus}},
        {"Tab into another edit: the caret wins over the focus",
         {Reading(5, 5, 0, {}, 9), Reading(5, 5, 8, c1, 8)},
         {FollowChange::None, FollowChange::Caret}},
        {"the same caret rectangle in another window is a move",
         {Reading(5, 5, 7, c1, 7), Reading(5, 5, 8, c1, 8)},
         {FollowChange::None, FollowChange::Caret}},
        {"the pointer wins over everything",
         {Reading(5, 5, 7, c1, 7), Reading(6, 5, 8, c2, 9)},
         {FollowChange::None, FollowChange::Pointer}},
        {"focus lost (none) is no move",
         {Reading(5, 5, 0, {}, 9), Reading(5, 5, 0, {}, 0)},
         {FollowChange::None, FollowChange::None}},
        {"focus back to the same window after none is a move",
         {Reading(5, 5, 0, {}, 9), Reading(5, 5, 0, {}, 0), Reading(5, 5, 0, {}, 9)},
         {FollowChange::None, FollowChange::None, FollowChange::Focus}},
    };
    for (const ChangeCase& c : cases) {
        KeyboardFollower follower;
        ASSERT_EQ(c.readings.size(), c.changes.size()) << c.what;
        for (size_t i = 0; i < c.readings.size(); ++i)
            EXPECT_EQ(follower.Update(c.readings[i]), c.changes[i]) << c.what << ", reading " << i;
    }
}

TEST(KeyboardFollow, ResetMakesTheNextReadingRecordOnly) {
    KeyboardFollower follower;
    follower.Update(Reading(5, 5, 7, {10, 20, 11, 36}, 7));
    follower.FollowCaret({110, 220, 111, 236}, kScreen);
    follower.Reset();
    EXPECT_EQ(follower.Target(), FollowTarget::Pointer);
    EXPECT_EQ(follower.Update(Reading(50, 50, 7, {40, 20, 41, 36}, 7)), FollowChange::None);
    EXPECT_EQ(follower.Update(Reading(50, 50, 7, {48, 20, 49, 36}, 7)), FollowChange::Caret);
}

TEST(KeyboardFollow, PointFollowed) {
    KeyboardFollower follower;
    follower.FollowCaret({300, 200, 302, 216}, kScreen);
    EXPECT_EQ(follower.Target(), FollowTarget::Caret);
    EXPECT_EQ(follower.Point(), (LensPoint{301, 208}));
    EXPECT_EQ(follower.Caret(), (LensRect{300, 200, 302, 216}));
    follower.FollowFocus({100, 100, 181, 125}, kScreen);
    EXPECT_EQ(follower.Target(), FollowTarget::Focus);
    EXPECT_EQ(follower.Point(), (LensPoint{140, 112}));
    follower.FollowPointer({7, 9});
    EXPECT_EQ(follower.Target(), FollowTarget::Pointer);
    EXPECT_EQ(follower.Point(), (LensPoint{7, 9}));
}

// Another program's caret and focused window can be anywhere an integer reaches: each edge is
// held to the screen before the follower measures anything.
TEST(KeyboardFollow, CaretAndFocusAreHeldToTheScreen) {
    const struct {
        const char* what;
        LensRect reported;
        LensRect screen;
        LensRect held;
        LensPoint point;
    } rows[] = {
        {"above the screen", {300, -300, 302, -280}, kScreen, {300, 0, 302, 0}, {301, 0}},
        {"below and right of it", {2000, 1200, 2002, 1216}, kScreen, {1920, 1080, 1920, 1080}, {1920, 1080}},
        {"the whole integer range", {kMin, kMin, kMax, kMax}, kScreen, {0, 0, 1920, 1080}, {960, 540}},
        {"at the top of the range", {kMax - 2, kMax - 16, kMax, kMax}, kScreen, {1920, 1080, 1920, 1080}, {1920, 1080}},
        {"a minimised window", {-32000, -32000, -31840, -31972}, kScreen, {0, 0, 0, 0}, {0, 0}},
        {"a screen left of and above the primary",
         {-5000, -5000, 5000, 5000},
         {-1920, -200, 1920, 1080},
         {-1920, -200, 1920, 1080},
         {0, 440}},
    };
    for (const auto& row : rows) {
        KeyboardFollower caret;
        caret.FollowCaret(row.reported, row.screen);
        EXPECT_EQ(caret.Caret(), row.held) << row.what;
        EXPECT_EQ(caret.Point(), row.point) << row.what;
        KeyboardFollower focus;
        focus.FollowFocus(row.reported, row.screen);
        EXPECT_EQ(focus.Point(), row.point) << row.what;
    }
}

// A 600 x 150 lens on a 1920 x 1080 screen, following a caret 16 pixels high.
struct ClearCase {
    const char* what;
    LensRect lens;
    LensRect caret;
    int screenTop;
    int screenBottom;
    LensRect expected;
};

TEST(KeyboardFollow, TheLensLeavesTheCaretLineFree) {
    const ClearCase cases[] = {
        {"room below: top 8 below the caret", {0, 133, 600, 283}, {300, 200, 301, 216}, 0, 1080, {0, 224, 600, 374}},
        {"exactly room below", {0, 0, 600, 150}, {300, 900, 301, 922}, 0, 1080, {0, 930, 600, 1080}},
        {"near the bottom: bottom 8 above the caret",
         {0, 900, 600, 1050},
         {300, 1000, 301, 1016},
         0,
         1080,
         {0, 842, 600, 992}},
        {"an offset screen", {0, -200, 600, -50}, {300, -100, 301, -84}, -1080, 0, {0, -258, 600, -108}},
        {"no room either side, more below", {0, 0, 600, 150}, {300, 60, 301, 76}, 0, 200, {0, 50, 600, 200}},
        {"no room either side, more above", {0, 0, 600, 150}, {300, 120, 301, 136}, 0, 200, {0, 0, 600, 150}},
        // A caret beyond the screen leaves the lens on the screen, at the edge nearest the caret.
        {"a caret above the screen", {0, -365, 600, -215}, {300, -300, 302, -280}, 0, 1080, {0, 0, 600, 150}},
        {"a caret below the screen", {0, 1135, 600, 1285}, {300, 1200, 302, 1220}, 0, 1080, {0, 930, 600, 1080}},
        {"a caret over the whole integer range",
         {0, 0, 600, 150},
         {kMin, kMin, kMax, kMax},
         0,
         1080,
         {0, 930, 600, 1080}},
        {"a caret at the top of the integer range",
         {0, 0, 600, 150},
         {0, kMax - 16, 2, kMax},
         0,
         1080,
         {0, 930, 600, 1080}},
        {"a caret at the bottom of the integer range",
         {0, 0, 600, 150},
         {0, kMin, 2, kMin + 16},
         0,
         1080,
         {0, 0, 600, 150}},
    };
    for (const ClearCase& c : cases) {
        EXPECT_EQ(LensClearOfCaret(c.lens, c.caret, c.screenTop, c.screenBottom, kCaretGap), c.expected) << c.what;
    }
}

// The followed point goes through the pointer's geometry: near the right edge the window lens hangs
// over the edge as it does for the pointer, and in full screen the caret stays inside the source.
TEST(KeyboardFollow, TheCaretUsesThePointersGeometry) {
    KeyboardFollower follower;
    follower.FollowCaret({1900, 500, 1902, 516}, kScreen);  // centre (1901, 508)
    LensLayout window;
    window.cx = 600;
    window.cy = 150;
    window.zoom = 2.0f;
    window.screenW = 1920;
    window.screenH = 1080;
    const LensPlacement w = ComputeLensPlacement(window, follower.Point());
    EXPECT_EQ(w.lens, (LensRect{1601, 433, 2201, 583}));
    EXPECT_EQ(w.source, (LensRect{1751, 471, 2051, 545}));

    LensLayout full = window;
    full.fullScreen = 1;
    full.zoom = 4.0f;
    const LensPlacement f = ComputeLensPlacement(full, follower.Point());
    EXPECT_EQ(f.lens, (LensRect{0, 0, 1920, 1080}));
    // The source is a quarter of the screen, at its right edge, with the caret inside.
    EXPECT_EQ(f.source.Width(), 480);
    EXPECT_GE(f.source.left, 0);
    EXPECT_LE(f.source.right, 1920);
    EXPECT_GT(f.source.right, 1901);
    EXPECT_LE(f.source.left, 1901);
    EXPECT_GE(f.source.top, 0);
    EXPECT_LE(f.source.bottom, 1080);
    EXPECT_LE(f.source.top, 508);
    EXPECT_GT(f.source.bottom, 516);
}

// The refresh's path for a followed caret: held to the screen, centred on in a window, then moved
// off the caret's line. Wherever the caret is reported, the lens ends up on the screen's rows.
TEST(KeyboardFollow, ACaretAnywhereLeavesTheLensOnTheScreen) {
    const struct {
        const char* what;
        LensRect caret;
        LensRect lens;
    } rows[] = {
        // Held to (300, 0)-(302, 0): the lens goes 8 below the top edge.
        {"above the screen", {300, -300, 302, -280}, {1, 8, 601, 158}},
        // Held to the bottom edge: the lens goes 8 above it.
        {"below the screen", {300, 1200, 302, 1220}, {1, 922, 601, 1072}},
        // Held to the whole screen: no room on either side, the lens sits on the bottom edge.
        {"the whole integer range", {kMin, kMin, kMax, kMax}, {660, 930, 1260, 1080}},
        {"at the top of the range", {kMax - 2, kMax - 16, kMax, kMax}, {1620, 922, 2220, 1072}},
        {"at the bottom of the range", {kMin, kMin, kMin + 2, kMin + 16}, {-300, 8, 300, 158}},
    };
    LensLayout window;
    window.cx = 600;
    window.cy = 150;
    window.zoom = 2.0f;
    window.screenW = 1920;
    window.screenH = 1080;
    for (const auto& row : rows) {
        KeyboardFollower follower;
        follower.FollowCaret(row.caret, kScreen);
        const LensPlacement placed = ComputeLensPlacement(window, follower.Point());
        const LensRect lens = LensClearOfCaret(placed.lens, follower.Caret(), 0, 1080, kCaretGap);
        EXPECT_EQ(lens, row.lens) << row.what << ": " << lens.left << "," << lens.top << "," << lens.right << ","
                                  << lens.bottom;
    }
}

}  // namespace
