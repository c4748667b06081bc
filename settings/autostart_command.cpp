#include "settings/autostart_command.h"

WideString AutostartCommand(const WideString& programPath) { return L"\"" + programPath + L"\" -bg"; }
