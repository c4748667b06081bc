#include "settings/autostart_entry.h"

WideString AutostartCommand(const WideString& programPath) { return L"\"" + programPath + L"\" -bg"; }
