# Installation into a prefix (binaries, desktop entry, icons, man pages) and the Debian
# package made with CPack.
include(GNUInstallDirs)

install(TARGETS quillmere-highlight RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillmere)
  install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The desktop entry, the icon theme and man pages are the freedesktop and Unix ways of
# showing a program; Windows and macOS have their own.
if(UNIX AND NOT APPLE)
  if(TARGET quillmere)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/quillmere.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/quillmere.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 24 32 48 64 128 256)
      install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}/quillmere.png
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
  endif()

  # Man pages go out compressed, as Debian's policy wants and man reads anywhere; -n keeps
  # the name and time out of the archive, so that the same page gives the same bytes.
  set(QM_MAN_PAGES quillmere-highlight.1)
  if(TARGET quillmere)
    list(APPEND QM_MAN_PAGES quillmere.1)
  endif()
  find_program(QM_GZIP gzip)
  set(QM_MAN_FILES)
  foreach(page IN LISTS QM_MAN_PAGES)
    set(source ${CMAKE_SOURCE_DIR}/packaging/${page})
    if(QM_GZIP)
      set(compressed ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
      add_custom_command(OUTPUT ${compressed}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                         COMMAND ${QM_GZIP} -9 -n -c ${source} > ${compressed}
                         DEPENDS ${source} VERBATIM)
      list(APPEND QM_MAN_FILES ${compressed})
    else()
      list(APPEND QM_MAN_FILES ${source})
    endif()
  endforeach()
  add_custom_target(qm_man_pages ALL DEPENDS ${QM_MAN_FILES})
  install(FILES ${QM_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "Halvaro")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Text editor for web pages and scripts")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmere edits any number of text files in tabs, with syntax highlighting of ASP, C/C++, \
CSS, HTML, Java, JavaScript, Perl, PHP, SQL, VBScript and XML (HTML, PHP and ASP pages as \
mixtures of languages), a file explorer panel, find and replace, and printing. Files are kept \
byte for byte.\n\
\n\
The package also holds quillmere-highlight, which runs the editor's highlighters over a file \
and prints the tokens as JSON lines or the file as an HTML page.")
set(CPACK_PACKAGE_CONTACT "Quillmere developers <quillmere@halvaro.example>")
if(DEFINED QM_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QM_HOMEPAGE_URL})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The dependencies are what dpkg-shlibdeps finds the binaries linked against; without it
# CPack would quietly build a package that declares none (packaging/CPackChecks.cmake).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/CPackChecks.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debug information stays in the build tree; the package gets lean binaries.
set(CPACK_STRIP_FILES ON)
if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR ZIP)
endif()
include(CPack)
