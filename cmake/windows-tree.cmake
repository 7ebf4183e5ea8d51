# The Windows installation tree, laid out at build time in windows-tree/:
# the files of install/ with install/windows/ laid over them, the Linux-only
# files left out, every text file in Shift_JIS with CRLF line ends (pages
# declaring charset Shift_JIS), and the template shell link.
find_program(MIPA_ICONV iconv REQUIRED)

set(MIPA_TREE_SOURCE ${PROJECT_SOURCE_DIR}/install)
set(MIPA_TREE ${PROJECT_BINARY_DIR}/windows-tree)
set(MIPA_TEXT_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake)
set(MIPA_LINK_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/windows-link.cmake)

file(GLOB_RECURSE MIPA_TREE_FILES CONFIGURE_DEPENDS RELATIVE ${MIPA_TREE_SOURCE}
    ${MIPA_TREE_SOURCE}/*)
set(MIPA_LINUX_ONLY templete/mipa.desktop gnuplot/gnuplotrc)
set(MIPA_TREE_OUTPUTS)
foreach(rel IN LISTS MIPA_TREE_FILES)
    if(rel MATCHES "(^|/)\\.gitkeep$" OR rel IN_LIST MIPA_LINUX_ONLY)
        continue()
    endif()
    string(REGEX REPLACE "^windows/" "" dst "${rel}")
    if(NOT rel MATCHES "^windows/" AND EXISTS ${MIPA_TREE_SOURCE}/windows/${rel})
        continue() # the Windows file of the same name stands instead
    endif()
    add_custom_command(OUTPUT ${MIPA_TREE}/${dst}
        COMMAND ${CMAKE_COMMAND} -DSRC=${MIPA_TREE_SOURCE}/${rel} -DDST=${MIPA_TREE}/${dst}
            -DICONV=${MIPA_ICONV} -P ${MIPA_TEXT_SCRIPT}
        DEPENDS ${MIPA_TREE_SOURCE}/${rel} ${MIPA_TEXT_SCRIPT}
        COMMENT "Windows tree: ${dst}" VERBATIM)
    list(APPEND MIPA_TREE_OUTPUTS ${MIPA_TREE}/${dst})
endforeach()

add_custom_command(OUTPUT ${MIPA_TREE}/templete/mipa.lnk
    COMMAND ${CMAKE_COMMAND} -DDST=${MIPA_TREE}/templete/mipa.lnk -P ${MIPA_LINK_SCRIPT}
    DEPENDS ${MIPA_LINK_SCRIPT}
    COMMENT "Windows tree: templete/mipa.lnk" VERBATIM)
list(APPEND MIPA_TREE_OUTPUTS ${MIPA_TREE}/templete/mipa.lnk)

add_custom_target(mipa_windows_tree ALL DEPENDS ${MIPA_TREE_OUTPUTS})
install(DIRECTORY ${MIPA_TREE}/ DESTINATION . FILES_MATCHING PATTERN "*.htm"
    PATTERN "kyuu_conf" EXCLUDE PATTERN "templete" EXCLUDE PATTERN "gnuplot" EXCLUDE)
# the teacher's files: added where missing, never replaced
foreach(kept kyuu_conf templete gnuplot)
    install(CODE "set(SRC \"${MIPA_TREE}/${kept}\")
        set(DST \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${kept}\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/install-kept.cmake\")")
endforeach()
