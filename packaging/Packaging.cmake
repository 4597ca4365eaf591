# Installation into a prefix (binaries, desktop entry, AppStream metadata, MIME types, icons,
# man pages, copyright and changelog) and the Debian package made with CPack.
include(GNUInstallDirs)

install(TARGETS quillmere-highlight RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillmere)
  install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The desktop entry, the icon theme, AppStream, shared-mime-info and man pages are the
# freedesktop and Unix ways of showing a program; Windows and macOS have their own.
if(UNIX AND NOT APPLE)
  if(TARGET quillmere)
    include(${CMAKE_SOURCE_DIR}/packaging/FileTypes.cmake)

    # The release named in the AppStream metadata is the changelog's first entry, which
    # must be this version.
    file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog QM_CHANGELOG_TOP LIMIT_COUNT 1)
    if(NOT QM_CHANGELOG_TOP MATCHES "^quillmere \\(${PROJECT_VERSION}\\) ")
      message(FATAL_ERROR "packaging/debian/changelog starts with \"${QM_CHANGELOG_TOP}\", "
                          "not with an entry for ${PROJECT_VERSION}")
    endif()
    file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog QM_CHANGELOG_TRAILER
         REGEX "^ -- " LIMIT_COUNT 1)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT QM_CHANGELOG_TRAILER MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      message(FATAL_ERROR "no date in the changelog's line \"${QM_CHANGELOG_TRAILER}\"")
    endif()
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    if(month LESS 10)
      set(month 0${month})
    endif()
    set(QM_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1})

    # The AppStream id is the maker's domain reversed; halvaro.example stands for it until
    # the maker's own domain is set.
    set(QM_APPSTREAM_ID "example.halvaro.quillmere" CACHE STRING
        "The AppStream component id (reverse-DNS, lower case)")
    set(QM_APPSTREAM_HOMEPAGE "https://halvaro.example/quillmere/")
    if(DEFINED QM_HOMEPAGE_URL)
      set(QM_APPSTREAM_HOMEPAGE ${QM_HOMEPAGE_URL})
    endif()
    set(QM_DESKTOP_MIME_TYPES "")
    set(QM_METAINFO_MEDIATYPES "")
    foreach(type IN LISTS QM_MIME_TYPES)
      string(APPEND QM_DESKTOP_MIME_TYPES "${type};")
      string(APPEND QM_METAINFO_MEDIATYPES "    <mediatype>${type}</mediatype>\n")
    endforeach()
    set(generated ${CMAKE_BINARY_DIR}/packaging)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/quillmere.desktop.in
                   ${generated}/quillmere.desktop @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/quillmere.metainfo.xml.in
                   ${generated}/${QM_APPSTREAM_ID}.metainfo.xml @ONLY)
    file(CONFIGURE OUTPUT ${generated}/quillmere-mime.xml CONTENT
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<!-- The kinds of file Quillmere highlights that shared-mime-info has no type or glob for
     (made from packaging/FileTypes.cmake). -->
<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">
${QM_MIME_DEFINITIONS}</mime-info>
")

    install(FILES ${generated}/quillmere.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${generated}/${QM_APPSTREAM_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${generated}/quillmere-mime.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quillmere.xml)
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

  # The licence and the history, where Debian's policy puts them: the copyright file
  # uncompressed, the changelog compressed like the man pages.
  set(QM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillmere)
  set(changelog ${CMAKE_SOURCE_DIR}/packaging/debian/changelog)
  if(QM_GZIP)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                       COMMAND ${QM_GZIP} -9 -n -c ${changelog} > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                       DEPENDS ${changelog} VERBATIM)
    add_custom_target(qm_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
    set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${changelog}
          DESTINATION ${QM_DOC_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillmere)

  # Packaged binaries keep no compiler version strings; strip(1) leaves .comment in.
  if(CMAKE_OBJCOPY)
    set(QM_STRIP_COMMENT_TARGETS quillmere-highlight)
    if(TARGET quillmere)
      list(APPEND QM_STRIP_COMMENT_TARGETS quillmere)
    endif()
    foreach(target IN LISTS QM_STRIP_COMMENT_TARGETS)
      install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
                          RESULT_VARIABLE status)
          if(NOT status EQUAL 0)
            message(FATAL_ERROR \"objcopy could not strip .comment from ${target}\")
          endif()
        endif()")
    endforeach()
  endif()

  # A prefix install refreshes the desktop's caches itself, so that "Open With" offers the
  # editor at once. A staged install (DESTDIR, as cpack makes) leaves it to the system
  # where the files end up: Debian's desktop-file-utils and shared-mime-info have triggers.
  if(TARGET quillmere)
    set(code [[
      if("$ENV{DESTDIR}" STREQUAL "")
        find_program(QM_UPDATE_DESKTOP_DATABASE update-desktop-database)
        find_program(QM_UPDATE_MIME_DATABASE update-mime-database)
        if(QM_UPDATE_DESKTOP_DATABASE)
          message(STATUS "Refreshing ${CMAKE_INSTALL_PREFIX}/share/applications/mimeinfo.cache")
          execute_process(COMMAND "${QM_UPDATE_DESKTOP_DATABASE}" -q
                                  "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/applications")
        endif()
        if(QM_UPDATE_MIME_DATABASE)
          message(STATUS "Refreshing ${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/mime")
          execute_process(COMMAND "${QM_UPDATE_MIME_DATABASE}"
                                  "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/mime")
        endif()
      endif()
    ]])
    string(CONFIGURE "${code}" code @ONLY)
    install(CODE "${code}")
  endif()
endif()

set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "Halvaro")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Text editor for web pages and scripts")
# Lines of at most 80 characters, as Debian's control files want; README.md and the man
# pages say the same (tests/e2e/docs_in_step.py).
set(CPACK_PACKAGE_DESCRIPTION
"Quillmere edits any number of text files in tabs, with syntax highlighting of\n\
ASP, C/C++, CSS, HTML, Java, JavaScript, Perl, PHP, SQL, VBScript and XML\n\
(HTML, PHP and ASP pages as mixtures of languages), a file explorer panel,\n\
find and replace, and printing. Files are kept byte for byte, except that\n\
saving adds a line break after the last line where it is missing and writes a\n\
file that mixed line-break styles with one style throughout.\n\
\n\
The package also holds quillmere-highlight, which runs the editor's\n\
highlighters over a file and prints the tokens as JSON lines or the file as an\n\
HTML page.")
set(CPACK_PACKAGE_CONTACT "The Quillmere developers <quillmere@halvaro.example>")
# The licence as SPDX names it, where a package format has a field for it (the AppStream
# metadata says it too; Debian's copyright file calls it Expat).
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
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
