# Read by cpack for each generator before it packs. A Debian package whose dependencies
# could not be worked out would install on a clean machine and then fail to start, so its
# build stops here instead.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  find_program(QM_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(QM_FILE file)
  if(NOT QM_DPKG_SHLIBDEPS OR NOT QM_FILE)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps (package dpkg-dev) and file "
                        "to declare its dependencies; scripts/deps.sh installs them.")
  endif()
endif()
