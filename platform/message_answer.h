#pragma once

#include <optional>

#include "platform/win.h"

// What a message handler of the program's windows answers, the one convention of their window
// procedures: the message's result, or none where the message goes on to DefWindowProcW.
using Answer = std::optional<LRESULT>;
