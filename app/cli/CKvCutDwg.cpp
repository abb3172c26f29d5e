#include "app/cli/CKvCutDwg.h"

#include "app/cli/ImpConverParam.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "conversion/KvConversionReport.h"
#include "database/core/CKvDwgOpt.h"
#include "foundation/KvInIData.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvSingleton.h"

bool CKvCutDwg::Cut(KvOcxObject* object)
{
    const int readContent = static_cast<int>(KvSingleton<KvInIData>::getInstance()->getDwgReadContent());
    {
        // The read's report, which the engine's joins: its failure line counts in its end line.
        KvConversionReport report("read", m_source);
        if (object == nullptr
            || !Korvel::ReadFile(m_source.c_str(), object, readContent, false, nullptr, false, true)) {
            Kv::writeLog("cut:read file error", Kv::kLogError, KvLoss::kFailureMessages);
            return false;
        }
    }
    IKvDwg::stuClipData clip;
    clip.type = 2;
    clip.firstCorner = m_corner1;
    clip.secondCorner = m_corner2;
    clip.rotation = 0.0;
    clip.outputPath = m_output;
    clip.parameters = ImpConverParam::getInstance()->textTable();
    CKvDwgOpt dwg;
    m_answer = dwg.CutDwg(object->getDatabase(), &clip);
    return m_answer == 0;
}
