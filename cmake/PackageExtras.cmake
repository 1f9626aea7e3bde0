# Run by CPack after installing into its staging tree, before the package is
# built: compresses the man pages (gzip -9n, no time stamp) and adds the
# copyright file and the compressed changelog, where Debian policy wants
# them.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/zentaku-keys")
  message(FATAL_ERROR "no staged tree at ${root}")
endif()
file(GLOB pages "${root}/share/man/man1/*.1")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_ZENTAKU_PACKAGING_SOURCE}/debian/copyright" DESTINATION "${doc}")
configure_file("${CPACK_ZENTAKU_PACKAGING_SOURCE}/debian/changelog" "${doc}/changelog.Debian" COPYONLY)
foreach(file ${pages} "${doc}/changelog.Debian")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
