# platform/: the thin layer over Windows (Win32 only), one file per API area, and the Windows half of
# base/ (base/ itself includes nothing, not even the Windows headers).
if(WIN32)
  target_sources(optivane_win PRIVATE
    platform/system_library.cpp
    platform/magnification.cpp
    platform/layered_window.cpp
    platform/dwm.cpp
    platform/dpi.cpp
    platform/theme.cpp
    platform/wine.cpp
    platform/module_path.cpp
    platform/whole_file.cpp
    platform/gdiplus_library.cpp
    platform/gdiplus_process.cpp
    platform/touch_input.cpp
    platform/shell_library.cpp
    platform/string_resource.cpp
    platform/wide_string_win.cpp
  )
endif()
