#pragma once

#include <string>

// Running the other programs and scripts tests check their files with.
namespace kvtest {

// Runs a shell command; answers its exit status and fills what it printed on standard output.
int runTool(const std::string& command, std::string& output);
// The text quoted for the shell.
std::string shellQuoted(const std::string& text);
// The Python that has ezdxf (the system's first: the Debian package installs it there), or "".
std::string ezdxfPython();
// The folder of the tests' scripts (tests/tools), relative to the test programs' folder.
std::string testToolsFolder();
// Runs a script of that folder with the Python that has ezdxf, on the file; answers its exit status
// and fills what it printed, standard error included.
int runEzdxfScript(const std::string& script, const std::string& file, std::string& output);

} // namespace kvtest
