# cmake -DSRC=in -DDST=out -DICONV=iconv -P windows-text.cmake
# Writes the UTF-8 text file SRC as the Shift_JIS file DST with CRLF line
# ends; an HTML page's charset declaration then says Shift_JIS. Other files
# (not text by their extension) are copied unchanged.
get_filename_component(ext "${SRC}" LAST_EXT)
string(TOLOWER "${ext}" ext)
get_filename_component(dir "${DST}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
if(NOT ext MATCHES "^\\.(txt|htm|html|vbs|dem|ini)$")
    file(COPY_FILE "${SRC}" "${DST}")
    return()
endif()

file(READ "${SRC}" text)
string(REPLACE "\r\n" "\n" text "${text}")
if(ext MATCHES "^\\.html?$")
    string(REGEX REPLACE "charset=(\"?)[Uu][Tt][Ff]-8" "charset=\\1Shift_JIS" text "${text}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${DST}.utf8" "${text}")
execute_process(COMMAND "${ICONV}" -f UTF-8 -t CP932
    INPUT_FILE "${DST}.utf8" OUTPUT_FILE "${DST}" RESULT_VARIABLE rc ERROR_VARIABLE err)
file(REMOVE "${DST}.utf8")
if(NOT rc EQUAL 0)
    file(REMOVE "${DST}")
    message(FATAL_ERROR "${SRC} cannot be written in Shift_JIS: ${err}")
endif()
