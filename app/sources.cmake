# app/: start-up, main window and command table, tray icon, help screen, window appearance.
target_sources(optivane_core PRIVATE
  app/web_address.cpp
  app/system_tray.cpp
  app/help.cpp
  app/dark_mode.cpp
)
if(WIN32)
  target_sources(optivane_win PRIVATE
    app/startup.cpp
    app/running_copy.cpp
    app/main_window.cpp
    app/menu_commands.cpp
    app/system_tray_win.cpp
    app/help_win.cpp
    app/dark_mode_win.cpp
  )
endif()
