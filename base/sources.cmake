# base/: what every folder shares, free of Windows and of the rest of the program: the string value
# and its formatter, the Windows constants that the portable code names, and the program's name.
target_sources(optivane_core PRIVATE
  base/wide_string.cpp
  base/wide_format.cpp
)
