# cmake -DDST=mipa.lnk -P windows-link.cmake
# Writes the template shell link: a shell link header (no target yet, shown
# in a normal window, no hotkey) and the terminal block. The first run copies
# it to the desktop, where the program points it at itself.
get_filename_component(dir "${DST}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(bytes
    4C 00 00 00                                     # header size
    01 14 02 00 00 00 00 00 C0 00 00 00 00 00 00 46 # CLSID_ShellLink
    00 00 00 00                                     # link flags: nothing follows
    00 00 00 00                                     # file attributes
    00 00 00 00 00 00 00 00                         # creation time
    00 00 00 00 00 00 00 00                         # access time
    00 00 00 00 00 00 00 00                         # write time
    00 00 00 00                                     # file size
    00 00 00 00                                     # icon index
    01 00 00 00                                     # SW_SHOWNORMAL
    00 00                                           # hotkey: none
    00 00 00 00 00 00 00 00 00 00                   # reserved
    00 00 00 00)                                    # terminal block
set(format "")
foreach(b IN LISTS bytes)
    math(EXPR v "0x${b}")
    math(EXPR o1 "${v} / 64")
    math(EXPR o2 "(${v} / 8) % 8")
    math(EXPR o3 "${v} % 8")
    string(APPEND format "\\${o1}${o2}${o3}")
endforeach()
execute_process(COMMAND printf "${format}" OUTPUT_FILE "${DST}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "printf could not write ${DST}")
endif()
