# zentaku_windows_resources(<target> <description>): adds to a Windows program
# of the project its resources: the icon MAINICON (every size of the icon
# set), the version information that Explorer's Details tab shows (product
# Zentaku, the project version, the description given, the licence) and an
# application manifest that names Windows 7 to 11 as supported. Does nothing
# for other platforms.
set(ZENTAKU_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../window/res)

function(zentaku_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(ZENTAKU_RC_NAME ${target})
  set(ZENTAKU_RC_DESCRIPTION "${description}")
  set(patch "${PROJECT_VERSION_PATCH}")
  if(patch STREQUAL "")
    set(patch 0)
  endif()
  set(ZENTAKU_RC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${patch},0")
  set(ZENTAKU_RC_VERSION4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${patch}.0")
  get_filename_component(ZENTAKU_RC_ICON ${ZENTAKU_RESOURCE_DIR}/zentaku.ico ABSOLUTE)
  set(ZENTAKU_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${ZENTAKU_RESOURCE_DIR}/program.manifest.in ${ZENTAKU_RC_MANIFEST} @ONLY)
  configure_file(${ZENTAKU_RESOURCE_DIR}/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # The resource compiler reads the icon and the manifest: a change to either
  # rebuilds the resources.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
                              OBJECT_DEPENDS "${ZENTAKU_RC_ICON};${ZENTAKU_RC_MANIFEST}")
endfunction()
