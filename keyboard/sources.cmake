# keyboard/: hotkey model, low-level hook, hotkey dialog.
target_sources(optivane_core PRIVATE
  keyboard/hotkey.cpp
  keyboard/hook.cpp
)
if(WIN32)
  target_sources(optivane_win PRIVATE
    keyboard/hotkey_win.cpp
    keyboard/hook_win.cpp
    keyboard/hotkey_dialog.cpp
  )
endif()
