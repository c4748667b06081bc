#pragma once

// The one way product code includes the Windows headers. The build defines UNICODE, _UNICODE,
// WIN32_LEAN_AND_MEAN, NOMINMAX and _WIN32_WINNT; these guards keep a file that is compiled
// some other way on the same footing. Header names are lower case for case-sensitive file systems.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif

#include <windows.h>
