/*
 * Runs a table of texts through IsWebAddress: the scheme matches in any letter case, both slashes
 * are required, and a leading space, an empty text or a null pointer gives false.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "app/web_address.h"

namespace {

// Language texts 4 and 13 are opened with ShellExecuteW only when they are web addresses.
TEST(WebAddress, OnlyHttpAndHttpsAddressesAreOpened) {
    const struct {
        const wchar_t* text;
        bool open;
    } rows[] = {
        {L"https://optivane.example/", true},
        {L"http://optivane.example/donate", true},
        {L"HTTPS://Optivane.Example/", true},
        {L"hTtP://x", true},
        {L"http:/x", false},
        {L"https:", false},
        {L"", false},
        {nullptr, false},
        {L"C:\\Windows\\System32\\calc.exe", false},
        {L"file:///C:/Windows/System32/calc.exe", false},
        {L" https://optivane.example/", false},
        {L"ftp://optivane.example/", false},
        {L"mailto:translate@optivane.example", false},
    };
    // A mismatch does not end the loop, so the row number tells which entries failed.
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(IsWebAddress(rows[i].text), rows[i].open) << "row " << i;
    }
}

}  // namespace
