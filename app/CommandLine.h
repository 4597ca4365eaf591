// Which files the command line names. The shell may have split a path with blanks into
// several arguments, so arguments are joined with single blanks until the joined text names
// an existing file; a lone argument that names a file on its own is taken too, so that one
// mistyped name does not swallow the correct ones after it.
#pragma once

#include <functional>
#include <string>
#include <vector>

// `isFile` answers whether a path names an existing file (not a folder). Returns the paths
// to open, first to last, as they were matched (trimmed, single blanks inside).
std::vector<std::string> CommandLineFiles(const std::vector<std::string>& arguments,
                                          const std::function<bool(const std::string&)>& isFile);

// The first argument before "--" that looks like an option but is one of neither the
// program nor Qt, and names no file either; empty when there is none. `arguments` leaves
// out the program's name. Qt would only get to its own options after opening the display,
// so a mistyped option is caught here, where it can still be answered on the terminal.
std::string UnknownOption(const std::vector<std::string>& arguments,
                          const std::function<bool(const std::string&)>& isFile);
