# Where the game's store links go. Whoever publishes the game fills in the host of the store it
# is published in (`-DTB_STORE_HOST=store.example.org`); the project builds in no store of its
# own. Left empty, the links have nowhere to go and the game tells the grown-up so. The program's
# --store-host overrides it for one run. The address is always https://HOST/<fixed path>, so the
# setting is held to the same rule as --store-host: a plain host name, optionally with a port.
set(TB_STORE_HOST "" CACHE STRING
    "Host of the store the game's store links open (empty: the game has no store links)")

if(NOT TB_STORE_HOST STREQUAL "")
  if(NOT TB_STORE_HOST MATCHES "^[A-Za-z0-9][A-Za-z0-9.-]*(:[0-9]+)?$"
     OR TB_STORE_HOST MATCHES "\\.(:|$)")
    message(FATAL_ERROR "TB_STORE_HOST \"${TB_STORE_HOST}\" is not a host name: letters, digits, "
                        "dots and hyphens, optionally with :PORT")
  endif()
  string(LENGTH "${TB_STORE_HOST}" tb_store_host_length)
  if(tb_store_host_length GREATER 253)
    message(FATAL_ERROR "TB_STORE_HOST is longer than a host name can be")
  endif()
  if(TB_STORE_HOST MATCHES ":([0-9]+)$")
    if(CMAKE_MATCH_1 EQUAL 0 OR CMAKE_MATCH_1 GREATER 65535)
      message(FATAL_ERROR "TB_STORE_HOST: port ${CMAKE_MATCH_1} is not between 1 and 65535")
    endif()
  endif()
endif()

# Only the one file that holds the setting is rebuilt when it changes.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/links/Links.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS "TB_STORE_HOST=\"${TB_STORE_HOST}\"")
