#include "app/cli/KvWriteTarget.h"

#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"

#include <sys/stat.h>
#include <unistd.h>

std::string KvWriteTarget::NameFault(const std::string& name)
{
    if (name.find('\0') != std::string::npos)
        return "the output name holds a zero byte";
    if (name.find_first_of("/\\") != std::string::npos)
        return "the output name holds a path separator";
    if (name == "." || name == "..")
        return "the output name names a folder";
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.size() >= 2 && letter(name[0]) && name[1] == ':')
        return "the output name begins with a drive";
    return std::string();
}

std::string KvWriteTarget::TargetFault(const std::string& source, const std::string& target)
{
    struct stat written {};
    if (::stat(target.c_str(), &written) != 0)
        return std::string();
    struct stat read {};
    if (::stat(source.c_str(), &read) == 0 && read.st_dev == written.st_dev && read.st_ino == written.st_ino)
        return "the target is the source";
    if (!S_ISREG(written.st_mode))
        return "the target is not a regular file";
    // A file without any write permission is read-only also for a process that could override it;
    // access() answers for the others and for files marked immutable.
    if ((written.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
        return "the target may not be written";
    return std::string();
}

std::string KvWriteTarget::Fault(const std::string& outName, const std::string& source, const std::string& target)
{
    if (!outName.empty()) {
        std::string fault = NameFault(outName);
        if (!fault.empty())
            return fault;
    }
    return TargetFault(source, target);
}

void KvWriteTarget::LogRefusal(const std::string& fault, const std::string& outName, const std::string& target)
{
    const bool byName = !outName.empty() && !NameFault(outName).empty();
    Kv::writeLog(("write refused: " + fault + ": " + (byName ? outName : target)).c_str(), Kv::kLogError,
        KvLoss::kFailureMessages);
}
