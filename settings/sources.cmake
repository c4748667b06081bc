# settings/: command line, settings file, INI store, profiles, autostart.
target_sources(optivane_core PRIVATE
  settings/command_line.cpp
  settings/value_forms.cpp
  settings/ini_file.cpp
  settings/profile.cpp
  settings/settings_path.cpp
  settings/autostart_entry.cpp
)
if(WIN32)
  target_sources(optivane_win PRIVATE
    settings/settings_store.cpp
    settings/ini_file_win.cpp
    settings/settings_path_win.cpp
    settings/profile_win.cpp
    settings/autostart_entry_win.cpp
  )
endif()
