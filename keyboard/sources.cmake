# keyboard/: hotkey model, low-level hook, hotkey dialog.
target_sources(optivane_core PRIVATE
  keyboard/hotkey.cpp
  keyboard/hook_decision.cpp
)
if(WIN32)
  target_sources(optivane_win PRIVATE
    keyboard/hotkey_win.cpp
    keyboard/keyboard_hook.cpp
    keyboard/hotkey_dialog.cpp
  )
endif()
