# keyboard/: hotkey model, low-level hook, hotkey dialog.
target_sources(optivane_core PRIVATE
)
if(WIN32)
  target_sources(optivane_win PRIVATE
    keyboard/hotkey_win.cpp
  )
endif()
