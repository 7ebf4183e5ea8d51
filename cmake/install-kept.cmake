# Copies the files below SRC into DST, but only those missing there: an
# installation over an existing folder adds new files and keeps the ones a
# teacher has edited (grade configurations, exam tables, templates,
# plotting settings).
# cmake -DSRC=tree -DDST=folder -P install-kept.cmake (or included with both set)
file(GLOB_RECURSE kept_files RELATIVE "${SRC}" "${SRC}/*")
foreach(rel IN LISTS kept_files)
    if(rel MATCHES "(^|/)\\.gitkeep$")
        continue()
    endif()
    if(EXISTS "${DST}/${rel}")
        message(STATUS "Kept: ${DST}/${rel}")
        continue()
    endif()
    get_filename_component(dir "${DST}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    message(STATUS "Installing: ${DST}/${rel}")
    file(COPY "${SRC}/${rel}" DESTINATION "${dir}")
endforeach()
