# magnifier/: lens window, capture engines, geometry, lens input, touch bar, export.
target_sources(optivane_core PRIVATE
  magnifier/geometry.cpp
  magnifier/keyboard_follow.cpp
  magnifier/picture_filter.cpp
  magnifier/picture_smoothing.cpp
  magnifier/lens_input.cpp
  magnifier/picture_file.cpp
  magnifier/touch_bar.cpp
)
if(WIN32)
  target_sources(optivane_win PRIVATE
    magnifier/lens_window.cpp
    magnifier/lens_messages.cpp
    magnifier/lens_clipboard.cpp
    magnifier/lens_engine.cpp
    magnifier/lens_tracking.cpp
    magnifier/touch_bar_win.cpp
    magnifier/mouse_hook_win.cpp
    magnifier/screen_source.cpp
    magnifier/picture_file_win.cpp
  )
endif()
