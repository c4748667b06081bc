# Writes the licence texts of the release files with Windows line ends:
#   LICENSE.txt                     the program's licence notice
#   LICENSE-MinGW-w64-runtime.txt   the statements of the runtime parts linked into Optivane.exe,
#                                   verbatim from the distribution's copyright files
# Called by the build with OUT (the folder), PROGRAM_LICENCE, GCC_COPYRIGHT, MINGW_COPYRIGHT and GPL3.
cmake_minimum_required(VERSION 3.21)

function(crlf text out)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${PROGRAM_LICENCE} program)
crlf("${program}" program)
file(WRITE ${OUT}/LICENSE.txt "${program}")

file(READ ${GCC_COPYRIGHT} gcc)
file(READ ${MINGW_COPYRIGHT} mingw)
file(READ ${GPL3} gpl3)
set(rule "================================================================================\n")
set(text "Optivane.exe is linked statically with these parts of the MinGW-w64 tool chain:

- the GNU C++ library (libstdc++) and the GCC support library (libgcc) of GCC:
  GNU General Public License version 3 or later with the GCC Runtime Library
  Exception, version 3.1 (part 1 below; the licence text is part 3);
- the MinGW-w64 C runtime start-up and support code and the winpthreads
  library (part 2 below).

Their copyright and licence statements follow unchanged, as the Debian
packages gcc-mingw-w64-base and mingw-w64-common ship them.

${rule}1. GCC runtime libraries (file \"copyright\" of gcc-mingw-w64-base)
${rule}
${gcc}
${rule}2. MinGW-w64 runtime (file \"copyright\" of mingw-w64-common)
${rule}
${mingw}
${rule}3. GNU General Public License, version 3
${rule}
${gpl3}")
crlf("${text}" text)
file(WRITE ${OUT}/LICENSE-MinGW-w64-runtime.txt "${text}")
