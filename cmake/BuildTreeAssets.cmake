# A build folder carries its own copy of the assets beside the program, so the program finds
# them from its own location the way an installed one does, and a copied build folder still
# runs. Every build brings the copy up to date, removals included.
function(tb_copy_assets_beside target)
  set(src ${CMAKE_SOURCE_DIR}/assets)
  set(dst $<TARGET_FILE_DIR:${target}>/assets)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_assets.stamp)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${src}/*)
  # The list's hash is part of the command, so removing a file (which changes no input's time)
  # still reruns the copy.
  string(MD5 listed "${files}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSRC=${src} -DDST=${dst} -DLISTED=${listed}
            -P ${CMAKE_SOURCE_DIR}/cmake/SyncFolder.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/SyncFolder.cmake
    COMMENT "Copying the assets beside ${target}" VERBATIM)
  add_custom_target(${target}_assets ALL DEPENDS ${stamp})
  add_dependencies(${target} ${target}_assets)
endfunction()
