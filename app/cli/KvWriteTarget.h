#pragma once

#include <string>

// Whether a conversion may write where a request says. The output name is a plain file name in the
// output folder; the target is never the source (the same file through any link) and never an
// existing file that the process may not write, which a write through a temporary file and a
// rename would replace all the same.
class KvWriteTarget {
public:
    // Why an output name is no plain file name (a path separator, "." or "..", a zero byte, a drive
    // prefix), or the empty text when it is one.
    static std::string NameFault(const std::string& name);
    // Why the target may not be written by a conversion of the source (it is the source, it is not
    // a regular file, it may not be written), or the empty text. A target that does not exist, or
    // that cannot be looked at, is left to the write.
    static std::string TargetFault(const std::string& source, const std::string& target);
    // The fault of a request: that of its output name when it names one, else that of its target.
    static std::string Fault(const std::string& outName, const std::string& source, const std::string& target);
    // Logs a refused write as the command line logs its failures: the reason, then the name or path.
    static void LogRefusal(const std::string& fault, const std::string& outName, const std::string& target);
};
