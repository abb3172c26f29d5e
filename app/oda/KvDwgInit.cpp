#include "app/oda/KvDwgInit.h"

#include "app/oda/MyServices.h"
#include "conversion/KvConversionReport.h"
#include "foundation/KvKernel.h"
#include "foundation/KvLog.h"
#include "foundation/KvStringA.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbPlaceholderModules.h"
#include "kit/db/OdDwfImport.h"
#include "kit/ge/OdGeContext.h"
#include "kit/render/PdfExporter.h"
#include "kit/render/SvgExportModule.h"
#include "kit/runtime/OdAssert.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdLocalTime.h"

namespace {

// The factory of a module the kit does not provide.
OdRxModulePtr noModule(const OdString& /*moduleName*/)
{
    return OdRxModulePtr();
}

} // namespace

// The kit has no "ODDrawing" module.
const OdStaticModuleDesc g_ODRX_STATIC_MODULE_MAP[9] = {
    { L"ModelerGeometry", &odrxStaticModuleFactory<ModelerModule> },
    { L"RecomputeDimBlock", &odrxStaticModuleFactory<OdRecomputeDimBlockModule> },
    { L"RasterProcessor", &odrxStaticModuleFactory<OdRasterProcessingServicesImpl> },
    { L"TD_Dwf7Import", &odrxStaticModuleFactory<Dwf7ImportModule> },
    { L"TD_PdfExport", &odrxStaticModuleFactory<OdPdfExportModule> },
    { L"TD_SvgExport", &odrxStaticModuleFactory<SvgExportModule> },
    { L"RxRasterServices", &odrxStaticModuleFactory<ExRasterModule> },
    { L"ODDrawing", &noModule },
    { nullptr, nullptr },
};

void getLocalTime(OdLocalTime& localTime)
{
    localTime.year = 2009;
    localTime.month = 12;
    localTime.day = 22;
    localTime.hour = 18;
    localTime.minute = 0;
    localTime.second = 0;
    localTime.millisecond = 0;
}

void MyAssert(const char* /*expression*/, const char* /*fileName*/, int /*lineNumber*/)
{
}

void MyGeError(OdResult /*code*/)
{
}

bool KvDwgInit::m_isInit = false;
bool KvDwgInit::m_isSucInit = false;
bool KvDwgInit::m_isInitBinOk = false;

void KvDwgInit::Init()
{
    if (m_isInit)
        return;
    m_isSucInit = false;
    m_isInit = true;

    odrxInitStaticModuleMap(g_ODRX_STATIC_MODULE_MAP);
    MyServices* services = Services();
    services->disableOutput(false);
    g_pLocalTimeFunc = &getLocalTime;
    odSetAssertFunc(&MyAssert);
    OdGeContext::gErrorFunc = &MyGeError;

    try {
        odInitialize(services);
    } catch (const OdError&) {
        // A kit that did not start reads and writes nothing: the start fails and the DWG services
        // stay unavailable.
        Kv::writeLog(("the kit did not start: " + KvConversionReport::CaughtReason()).c_str(), Kv::kLogError);
        return;
    }
    InitKvcode();
    try {
        OdRxModulePtr dynamicBlocks = odrxDynamicLinker()->loadModule(OdString(L"TD_DynBlocks"), true);
    } catch (...) {
        // The start fails; the kit is not left running without anyone to stop it.
        Kv::writeLog(
            ("the kit did not load TD_DynBlocks: " + KvConversionReport::CaughtReason()).c_str(), Kv::kLogError);
        try {
            odUninitialize();
        } catch (...) {
            Kv::writeLog(("the kit did not stop after a failed start: " + KvConversionReport::CaughtReason()).c_str(),
                Kv::kLogError);
        }
        return;
    }
    m_isSucInit = true;
}

void KvDwgInit::UnInit()
{
    if (!m_isSucInit)
        return;
    m_isSucInit = false;
    m_isInit = false;
    try {
        odUninitialize();
    } catch (const OdError&) {
        Kv::writeLog(("the kit did not stop: " + KvConversionReport::CaughtReason()).c_str(), Kv::kLogError);
    }
}

void KvDwgInit::InitKvcode()
{
    if (m_isInitBinOk)
        return;
    m_isInitBinOk = true;
    try {
        const KvStringA folder = Kv::GetDllPath();
        KvStringA path;
        // Without a known executable folder the file counts as missing: nothing is looked for at the
        // root of the file system.
        if (!folder.empty())
            path.Format("%s/kvcode.bin", folder.c_str());
        if (path.empty() || !KvT::isFileExist(path)) {
            Kv::writeLog("init kvcode.bin does not exist", Kv::kLogError);
            return;
        }
        if (OdCharMapper::initialize(OdString(path.c_str())) != eOk)
            Kv::writeLog("init kvcode.bin failed", Kv::kLogError);
    } catch (...) {
        Kv::writeLog(("load kvcode.bin falid: " + KvConversionReport::CaughtReason()).c_str(), Kv::kLogError);
    }
}

MyServices* KvDwgInit::Services()
{
    return MyServices::getInstance();
}
