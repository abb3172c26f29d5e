#include "app/cli/CRecursiveConvertExternalReference.h"

#include "app/cli/ImpConverParam.h"
#include "app/engine/KorvelFileOperations.h"
#include "database/core/KvResourceLists.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/sutWriteFileParam.h"
#include "foundation/KvFileMd5Manager.h"
#include "foundation/KvInIData.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvT.h"

#include <deque>
#include <memory>

namespace {

// The web drawing version the converted references are written in.
constexpr int kWebDrawingVersion = 6;

void logFailure(const char* text, const std::string& path)
{
    Kv::writeLog(text, Kv::kLogError, KvLoss::kFailureMessages);
    Kv::writeLog(path.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
}

// A name from a drawing is joined to both folders: it must name a file directly inside them.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool acceptName(const std::string& name)
{
    if (isPlainFileName(name))
        return true;
    Kv::writeLog(("external reference name refused: " + name).c_str(), Kv::kLogError, "external references left out");
    return false;
}

} // namespace

bool CRecursiveConvertExternalReference::Do(TbDbDatabase* db, const KvStringA& sourcePath, const KvStringA& md5)
{
    KvStringA folder;
    KvStringA baseName;
    KvStringA extension;
    Korvel::SplitPath(sourcePath, folder, baseName, extension);
    // A source named without any folder lies in the working folder, not at the root.
    if (folder.empty())
        folder = ".";
    m_outputFolder.Format("%s/%s", folder.c_str(), md5.c_str());

    std::vector<std::string> names;
    Kv::GetTheFromExternalReferenceUsed(db, names);
    if (names.empty())
        return true;
    if (!KvT::createDir(m_outputFolder.c_str())) {
        KvT::Bug("CRecursiveConvertExternalReference::Do :createDir failed");
        KvT::Bug(m_outputFolder.c_str());
        return false;
    }

    m_database = db;
    std::deque<std::string> queue;
    for (const std::string& name : names) {
        if (acceptName(name) && m_names.insert(name).second)
            queue.push_back(name);
    }
    while (!queue.empty()) {
        const std::string name = std::move(queue.front());
        queue.pop_front();
        std::vector<std::string> references;
        ConvertExternalReferenceFile(name, folder, m_outputFolder, references);
        for (const std::string& reference : references) {
            if (m_names.count(reference) == 0 && acceptName(reference)) {
                m_names.insert(reference);
                queue.push_back(reference);
            }
        }
    }
    return true;
}

bool CRecursiveConvertExternalReference::ConvertExternalReferenceFile(const KvStringA& name,
    const KvStringA& sourceFolder, const KvStringA& outputFolder, std::vector<std::string>& references)
{
    if (!isPlainFileName(name)) {
        acceptName(name);
        return false;
    }
    const std::string path = sourceFolder + "/" + name;
    auto database = std::make_unique<TbDbDatabase>(true, false);
    const int readContent = static_cast<int>(KvSingleton<KvInIData>::getInstance()->getDwgReadContent());
    if (database->readDwgFile(path.c_str(), 64, false, nullptr, readContent, {}) != 0) {
        logFailure("read external reference file error", sourceFolder);
        return false;
    }
    Kv::GetTheFromExternalReferenceUsed(database.get(), references);

    sutWriteFileParam write;
    write.compression = ImpConverParam::getInstance()->compression();
    write.md5 = KvSingleton<KvFileMd5Manager>::getInstance()->getFileMd5(path.c_str());
    // The output extension is always the web drawing's own, whatever the configuration names.
    const std::string output = outputFolder + "/" + name + ".kvweb";
    if (database->writeKvFile(output.c_str(), TbDb::TbDbKvgVersion(kWebDrawingVersion), nullptr, 1, 0, false,
            nullptr, &write)
        != 0)
        logFailure("write external reference file error", output);
    return true;
}
