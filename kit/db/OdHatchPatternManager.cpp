#include "kit/db/OdHatchPatternManager.h"

#include "foundation/KvLossKind.h"
#include "kit/db/OdDbPatReader.h"
#include "kit/db/OdDbPredefinedPatterns.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <fstream>
#include <iterator>

KV_RX_NO_CONS_DEFINE_MEMBERS(OdHatchPatternManager, OdRxObject)

namespace {

// Pattern files larger than this are not read.
constexpr std::streamoff kMaxPatternFileBytes = 64 * 1024 * 1024;

} // namespace

OdResult OdHatchPatternManager::appendPattern(OdDbHatch::HatchPatternType type, const OdString& name,
    const OdHatchPattern& lines, OdDb::MeasurementValue measurement)
{
    if (name.isEmpty() || type == OdDbHatch::kUserDefined)
        return eInvalidInput;
    m_appended[{ { OdDbSymUtil::upperKey(name), type }, measurement }] = lines;
    return eOk;
}

OdResult OdHatchPatternManager::retrievePattern(OdDbHatch::HatchPatternType type, const OdString& name,
    OdDb::MeasurementValue measurement, OdHatchPattern& lines, OdRxObject* database)
{
    if (name.isEmpty() || type == OdDbHatch::kUserDefined)
        return eInvalidInput;
    const Key key { OdDbSymUtil::upperKey(name), type };
    const int other = measurement == OdDb::kMetric ? OdDb::kEnglish : OdDb::kMetric;
    for (const int m : { static_cast<int>(measurement), other }) {
        const auto it = m_appended.find({ key, m });
        if (it != m_appended.end()) {
            lines = it->second;
            return eOk;
        }
    }
    if (m_services != nullptr) {
        const OdString file = type == OdDbHatch::kCustomDefined ? name + OdString(L".pat")
            : measurement == OdDb::kMetric                      ? OdString(L"acadiso.pat")
                                                                : OdString(L"acad.pat");
        if (const OdHatchPattern* found = fromFile(file, name, database)) {
            lines = *found;
            return eOk;
        }
    }
    return OdDbPredefinedPatterns::find(name, measurement, lines) ? eOk : eKeyNotFound;
}

const OdHatchPattern* OdHatchPatternManager::fromFile(const OdString& fileName, const OdString& name, OdRxObject* database)
{
    const OdString path = m_services->findFile(fileName, database, OdDbBaseHostAppServices::kPatternFile);
    if (path.isEmpty())
        return nullptr;
    auto [entry, added] = m_files.try_emplace(path.str());
    if (added) {
        std::ifstream in(OdAnsiString(path, CP_UTF_8).c_str(), std::ios::binary);
        in.seekg(0, std::ios::end);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (size >= 0 && size <= kMaxPatternFileBytes) {
            in.seekg(0);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::vector<std::string> problems;
            for (OdDbPatReader::Pattern& pattern : OdDbPatReader::read(text, &problems))
                entry->second.emplace(OdDbSymUtil::upperKey(pattern.name), std::move(pattern.lines));
            for (const std::string& problem : problems)
                m_services->warning(
                    KvLoss::kValuesDropped, fileName + OdString(L": ") + OdString(problem.c_str(), CP_UTF_8));
        } else {
            m_services->warning(KvLoss::kPatternsNotFound, fileName + OdString(L": the pattern file cannot be read"));
        }
    }
    const auto it = entry->second.find(OdDbSymUtil::upperKey(name));
    return it == entry->second.end() ? nullptr : &it->second;
}

OdHatchPatternManager* OdHatchPatternManager::forServices(OdDbHostAppServices& services, OdRxObjectPtr& holder)
{
    OdSmartPtr<OdHatchPatternManager> manager = OdRxObjectImpl<OdHatchPatternManager>::createObject();
    manager->m_services = &services;
    holder = OdRxObjectPtr(manager.get());
    return manager.get();
}

OdHatchPatternManager* OdHatchPatternManager::standalone()
{
    static OdStaticRxObject<OdHatchPatternManager> manager;
    return &manager;
}
