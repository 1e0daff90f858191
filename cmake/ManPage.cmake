# Writes the manual page from the program's own --help and --version (help2man), packed as
# Debian wants it (gzip -9, no time stamp, so the same build gives the same bytes).
# cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=... -DOUT=.../tumblebrook.6.gz -P ManPage.cmake
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
string(REGEX REPLACE "\\.gz$" "" page ${OUT})
# --help names the player's own folders; the page names them as they are for anyone.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME HOME=~
          ${HELP2MAN} --no-info --section=6 --include=${INCLUDE}
          "--name=household mini-games for young children" --output=${page} ${PROGRAM}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man could not write the manual page from ${PROGRAM} --help")
endif()
execute_process(COMMAND gzip -n -9 -f ${page} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not pack ${page}")
endif()
