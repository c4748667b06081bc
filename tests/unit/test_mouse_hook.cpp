#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>

#include "magnifier/mouse_hook.h"

namespace {

constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uint32_t kWmMouseHWheel = 0x020E;
constexpr int32_t kVkShift = 0x10;
constexpr int32_t kVkLWin = 0x5B;

TEST(MouseHookDecision, Table) {
    using A = MouseHookAction;
    const struct {
        uint32_t message;
        int16_t delta;
        std::initializer_list<int32_t> held;
        MouseHookAction action;
    } rows[] = {
        // 0: Ctrl + Alt + the wheel, one step a notch, either way
        {kWmMouseWheel, 120, {kVkControl, kVkMenu}, A::ZoomIn},
        {kWmMouseWheel, -120, {kVkControl, kVkMenu}, A::ZoomOut},
        {kWmMouseWheel, 1, {kVkControl, kVkMenu}, A::ZoomIn},  // a fine-grained wheel's small delta
        {kWmMouseWheel, -32768, {kVkControl, kVkMenu}, A::ZoomOut},
        {kWmMouseWheel, 0, {kVkControl, kVkMenu}, A::Pass},
        // 5: other keys held as well do not matter
        {kWmMouseWheel, 120, {kVkControl, kVkMenu, kVkShift}, A::ZoomIn},
        {kWmMouseWheel, 120, {kVkControl, kVkMenu, kVkLWin}, A::ZoomIn},
        // one of the two is not enough: the wheel is the window's (Ctrl + wheel zooms many programs)
        {kWmMouseWheel, 120, {kVkControl}, A::Pass},
        {kWmMouseWheel, 120, {kVkMenu}, A::Pass},
        {kWmMouseWheel, -120, {}, A::Pass},
        // 10: every other mouse event, whatever is held
        {kWmMouseMove, 0, {kVkControl, kVkMenu}, A::Pass},
        {kWmLButtonDown, 0, {kVkControl, kVkMenu}, A::Pass},
        {kWmLButtonUp, 0, {kVkControl, kVkMenu}, A::Pass},
        {kWmMouseHWheel, 120, {kVkControl, kVkMenu}, A::Pass},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        auto held = [&](int32_t key) {
            for (int32_t k : r.held)
                if (k == key) return true;
            return false;
        };
        EXPECT_EQ(DecideMouseEvent(r.message, r.delta, held), r.action) << "row " << i;
    }
}

// The hook sees every mouse move on the desktop: only a wheel event reads a key, and Alt only
// while Ctrl is held.
TEST(MouseHookDecision, KeysAreReadOnlyForTheWheel) {
    const struct {
        uint32_t message;
        int16_t delta;
        bool ctrl;
        int reads;
    } rows[] = {
        {kWmMouseMove, 0, true, 0},     {kWmLButtonDown, 0, true, 0},  {kWmMouseWheel, 0, true, 0},
        {kWmMouseWheel, 120, false, 1}, {kWmMouseWheel, 120, true, 2},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        int reads = 0;
        DecideMouseEvent(rows[i].message, rows[i].delta, [&](int32_t key) {
            ++reads;
            return key == kVkControl ? rows[i].ctrl : true;
        });
        EXPECT_EQ(reads, rows[i].reads) << "row " << i;
    }
}

}  // namespace
