# Hardening of what the project ships, for the MinGW-w64 build.
#
# Every object of a Windows build gets the stack protector (its runtime, libssp, is linked in
# statically with the rest) and the checked forms of the C library's string and memory functions.
# optivane_harden(TARGET) sets what the file header of a shipped file carries: Windows 7 (6.1) as
# the oldest system and subsystem, address space randomisation with high entropy, and no code run
# from data pages.
if(MINGW)
  add_compile_options(-fstack-protector-strong)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_link_options(-fstack-protector-strong)
endif()

function(optivane_harden target)
  if(MINGW)
    target_link_options(${target} PRIVATE
      -Wl,--major-subsystem-version,6,--minor-subsystem-version,1
      -Wl,--major-os-version,6,--minor-os-version,1
      -Wl,--dynamicbase,--nxcompat,--high-entropy-va)
  endif()
endfunction()
