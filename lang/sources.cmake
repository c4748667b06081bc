# lang/: LZARI decoder, language archive and lookup, context menu, text catalogue.
target_sources(optivane_core PRIVATE
  lang/lzari.cpp
  lang/language_archive.cpp
  lang/menu.cpp
  lang/translation_tools.cpp
)
if(WIN32)
  target_sources(optivane_win PRIVATE
    lang/language_archive_win.cpp
    lang/menu_win.cpp
  )
endif()
