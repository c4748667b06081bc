#include "settings/autostart.h"

// Autostart is not built yet: no entry is seen, written or removed.
int ProbeAutostart(const wchar_t*) { return 0; }
int EnableAutostart(const wchar_t*) { return 0; }
int DisableAutostart(const wchar_t*) { return 0; }
