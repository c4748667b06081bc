#pragma once

// Whether the program runs under Wine, where some system behaviour differs from Windows.
bool RunsUnderWine();

// Wine draws layered windows into copies of the screen, where Windows leaves them out.
inline bool ScreenCopyShowsLayeredWindows() { return RunsUnderWine(); }
