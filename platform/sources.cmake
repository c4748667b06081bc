# platform/: the thin layer over Windows (Win32 only).
if(WIN32)
  target_sources(optivane_win PRIVATE
    platform/module_path.cpp
    platform/lens_apis.cpp
    platform/system_library.cpp
    platform/gdiplus_library.cpp
    platform/layered_update.cpp
    platform/touch_input.cpp
  )
endif()
