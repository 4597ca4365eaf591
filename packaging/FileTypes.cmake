# The kinds of file the editor highlights, as the desktop knows them: one line each. The
# desktop entry claims these types, the AppStream metadata lists them, and a type given
# a COMMENT (a type of our own) or GLOBS is written into the shared-mime-info package
# file installed beside them. A new highlighter adds its types here and nowhere else.
#
#   qm_file_type(TYPE [COMMENT text] [SUB_CLASS_OF parent] [GLOBS pattern...]
#                [MAGIC priority match...])
#
# TYPE is the name shared-mime-info 2.2 gives the files (not one of its aliases, except
# where a later release made the alias the name). A type that shared-mime-info already
# defines only gains GLOBS for the extensions it lacks; a type of our own needs a COMMENT
# and a SUB_CLASS_OF (text/plain or text/html), so that programs for the parent type stay
# offered. MAGIC gives a priority and one or more "string:OFFSET:VALUE" matches, any of
# which identifies the file when its name does not.
#
# Not claimed: text/plain, which would offer the editor for every text file (the Text
# filter's .txt, .ini, .conf, .diz and .nfo files are edited, not highlighted), and *.stm,
# which shared-mime-info gives to Scream Tracker music (audio/x-stm).
set(QM_MIME_TYPES)
set(QM_MIME_DEFINITIONS "")

# Text for an XML attribute or element.
function(qm_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(qm_file_type type)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMMENT;SUB_CLASS_OF" "GLOBS;MAGIC")
  if(arg_COMMENT AND NOT arg_SUB_CLASS_OF)
    message(FATAL_ERROR "qm_file_type(${type}): a type of our own needs SUB_CLASS_OF")
  endif()
  set(types ${QM_MIME_TYPES})
  list(APPEND types ${type})
  set(QM_MIME_TYPES ${types} PARENT_SCOPE)
  if(NOT arg_COMMENT AND NOT arg_GLOBS)
    return()
  endif()
  set(xml "  <mime-type type=\"${type}\">\n")
  if(arg_COMMENT)
    qm_xml_escape(comment "${arg_COMMENT}")
    string(APPEND xml "    <comment>${comment}</comment>\n")
    string(APPEND xml "    <sub-class-of type=\"${arg_SUB_CLASS_OF}\"/>\n")
  endif()
  foreach(glob IN LISTS arg_GLOBS)
    string(APPEND xml "    <glob pattern=\"${glob}\"/>\n")
  endforeach()
  if(arg_MAGIC)
    list(POP_FRONT arg_MAGIC priority)
    string(APPEND xml "    <magic priority=\"${priority}\">\n")
    foreach(match IN LISTS arg_MAGIC)
      string(REGEX MATCH "^([a-z0-9]+):([0-9:]+):(.*)$" parts "${match}")
      if(NOT parts)
        message(FATAL_ERROR "qm_file_type(${type}): MAGIC wants TYPE:OFFSET:VALUE, not ${match}")
      endif()
      qm_xml_escape(value "${CMAKE_MATCH_3}")
      string(APPEND xml "      <match type=\"${CMAKE_MATCH_1}\" offset=\"${CMAKE_MATCH_2}\""
                        " value=\"${value}\"/>\n")
    endforeach()
    string(APPEND xml "    </magic>\n")
  endif()
  string(APPEND xml "  </mime-type>\n")
  set(QM_MIME_DEFINITIONS "${QM_MIME_DEFINITIONS}${xml}" PARENT_SCOPE)
endfunction()

# HTML pages (MultiHTML).
qm_file_type(text/html)
# A page without its extension is told by a leading server-side include: above text/html's
# weak "<!--" (40), below its doctype and tags (50), of which it is a kind anyway.
qm_file_type(text/x-server-parsed-html COMMENT "server-parsed HTML page"
             SUB_CLASS_OF text/html GLOBS *.shtml *.shtm
             MAGIC 45 "string:0:<!--#include " "string:0:<!--#echo ")
qm_file_type(text/x-html-template COMMENT "HTML template"
             SUB_CLASS_OF text/html GLOBS *.htx *.htt *.otm)
# PHP pages (MultiPHP): shared-mime-info knows .php, .php3 and .phps only.
qm_file_type(application/x-php GLOBS *.pht *.phtml)
# ASP pages (MultiASP).
qm_file_type(application/x-asp)
qm_file_type(text/css)
# JavaScript: text/javascript is the name from shared-mime-info 2.3 on, an alias before.
# shared-mime-info knows *.mjs but not the CommonJS modules' *.cjs.
qm_file_type(application/javascript GLOBS *.cjs)
qm_file_type(text/javascript)
# Perl: the scripts of a web server's cgi-bin and Perl executables on Windows.
qm_file_type(application/x-perl GLOBS *.plx *.cgi)
qm_file_type(text/x-java)
qm_file_type(text/x-csrc)
qm_file_type(text/x-chdr)
qm_file_type(text/x-c++src)
# Template and inline implementation files are included like headers; shared-mime-info
# knows neither extension.
qm_file_type(text/x-c++hdr GLOBS *.ipp *.inl)
# XML, XML schemas (application/xml), style sheets and DTDs.
qm_file_type(application/xml)
qm_file_type(application/xslt+xml)
qm_file_type(application/xml-dtd)
qm_file_type(text/vbscript)
qm_file_type(application/sql)
# Shell scripts (SynShell): shared-mime-info knows *.sh, and scripts without an extension by
# their "#!" line.
qm_file_type(application/x-shellscript GLOBS *.bash *.zsh *.ksh *.bashrc *.profile)
# Python (SynPython): both names shared-mime-info 2.2 has for the files.
qm_file_type(text/x-python)
qm_file_type(text/x-python3 GLOBS *.pyw)
# TypeScript (SynTypeScript): shared-mime-info 2.2 gives *.ts only to Qt Linguist's
# translations, which the editor does not read, so the type is ours.
qm_file_type(text/x-typescript COMMENT "TypeScript source" SUB_CLASS_OF text/plain
             GLOBS *.ts *.mts *.cts *.tsx)
# JSON (SynJSON), with the variants that allow comments, web app manifests and HAR logs.
qm_file_type(application/json GLOBS *.jsonc *.json5 *.webmanifest *.har)
qm_file_type(application/x-yaml)
qm_file_type(text/markdown)
