// The owner of kernel handles with real kernel objects: both of the values Windows uses for "no
// handle" leave it empty, and what it owns is closed when it lets go.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel_handle.h"

namespace {

// Whether a named event still exists, that is, some handle to it is still open.
bool EventExists(const std::wstring& name) {
    HANDLE handle = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
    if (!handle) return false;
    CloseHandle(handle);
    return true;
}

std::wstring EventName(const wchar_t* what) {
    return L"OptivaneKernelHandleTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + what;
}

}  // namespace

TEST(KernelHandle, EitherValueForNoHandleLeavesItEmpty) {
    UniqueKernelHandle missing(
        CreateFileW(L"C:\\no such folder here\\no such file.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing) << "CreateFileW's INVALID_HANDLE_VALUE";
    EXPECT_EQ(missing.get(), nullptr);

    UniqueKernelHandle none(OpenEventW(SYNCHRONIZE, FALSE, EventName(L"never made").c_str()));
    EXPECT_FALSE(none) << "null from OpenEventW";

    const std::wstring name = EventName(L"replaced");
    UniqueKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_TRUE(event);
    event.reset(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(event);
    EXPECT_EQ(event.get(), nullptr);
    EXPECT_FALSE(EventExists(name)) << "the event it held is closed";
}

TEST(KernelHandle, ClosesWhatItOwnsOnlyWhenItLetsGo) {
    const std::wstring name = EventName(L"owned");
    {
        UniqueKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
        ASSERT_TRUE(event);
        UniqueKernelHandle moved(std::move(event));
        EXPECT_FALSE(event);
        EXPECT_TRUE(EventExists(name)) << "a move closes nothing";
        HANDLE given = moved.release();
        EXPECT_TRUE(EventExists(name)) << "released, not closed";
        moved.reset(given);
        EXPECT_TRUE(EventExists(name));
    }
    EXPECT_FALSE(EventExists(name)) << "closed when its owner ends";
}
