#include "app/cli/CKvPrintPdf.h"

#include "app/cli/ImpConverParam.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "conversion/KvConversionReport.h"
#include "database/core/CKvDwgOpt.h"
#include "foundation/KvInIData.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvSingleton.h"

bool CKvPrintPdf::Print(KvOcxObject* object)
{
    double width = 2048.0;
    double height = 2048.0;
    ImpConverParam* param = ImpConverParam::getInstance();
    if (!param->getPaperSize(width, height)) {
        Kv::writeLog("getPaperSize error", Kv::kLogError, KvLoss::kFailureMessages);
        return false;
    }
    const int readContent = static_cast<int>(KvSingleton<KvInIData>::getInstance()->getDwgReadContent());
    {
        // The read's report, which the engine's joins: its failure lines count in its end line.
        KvConversionReport report("read", m_source);
        if (object == nullptr
            || !Korvel::ReadFile(m_source.c_str(), object, readContent, false, nullptr, false, true)) {
            Kv::writeLog("read file error", Kv::kLogError, KvLoss::kFailureMessages);
            Kv::writeLog(m_source.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
            return false;
        }
    }
    // The paper goes height first; the PDF export makes the page "width" wide and "height" high.
    IKvDwg::stuPrintPdf record;
    record.outputPath = m_output;
    record.database = object->getDatabase();
    record.firstCorner = m_corner1;
    record.secondCorner = m_corner2;
    record.paperHeight = height;
    record.paperWidth = width;
    record.rotation = m_rotation;
    record.parameters = param->textTable();
    CKvDwgOpt dwg;
    m_answer = dwg.PrintPdf(&record);
    return m_answer == 0;
}
