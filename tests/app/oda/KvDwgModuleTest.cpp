#include "BridgeTestSupport.h"

#include "app/oda/IKvDwgImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/MyServices.h"
#include "database/core/ArxData.h"
#include "database/core/CKvDwgOpt.h"
#include "foundation/KernelData.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/TbGeVector3d.h"
#include "kit/db/OdDbPlaceholderModules.h"
#include "kit/db/OdDwfImport.h"
#include "kit/ge/OdGeContext.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/render/PdfExporter.h"
#include "kit/render/SvgExportModule.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdLocalTime.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxDynamicLinker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

IKvDwg* installedDwgService()
{
    return ArxData::Instance()->dwgService;
}

// The start flags and the one attempt at "kvcode.bin" are process-wide: scenarios that depend on
// them run in a fresh process and report their failed checks through its exit status.
struct ChildChecks {
    std::string failures;
    void expect(bool ok, const std::string& what)
    {
        if (!ok)
            failures += what + "\n";
    }
};

[[noreturn]] void finishChild(const ChildChecks& checks)
{
    std::filesystem::remove_all(bridgetest::ExecutableFolder());
    if (!checks.failures.empty())
        std::fprintf(stderr, "%s", checks.failures.c_str());
    std::fflush(stderr);
    std::_Exit(checks.failures.empty() ? 0 : 1);
}

#define EXPECT_CHILD_PASSES(scenario)                                                                                  \
    do {                                                                                                               \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                                \
        EXPECT_EXIT(finishChild(scenario()), ::testing::ExitedWithCode(0), "");                                        \
    } while (false)

void putKvcodeBin()
{
    std::filesystem::copy_file(bridgetest::ProgramFolder() + "kvcode.bin",
        bridgetest::ExecutableFolder() + "kvcode.bin", std::filesystem::copy_options::overwrite_existing);
}

ChildChecks startWithoutKvcodeBin()
{
    ChildChecks checks;
    std::string log;
    {
        bridgetest::LogCapture capture;
        KvDwgModule::Init();
        log = capture.finish();
    }
    checks.expect(bridgetest::countOf(log, "{error:") == 1, "one error line: " + log);
    checks.expect(bridgetest::countOf(log, "}init kvcode.bin does not exist") == 1, "the missing file: " + log);
    checks.expect(installedDwgService() == &IKvDwgImp::s_instance, "the interface is installed");

    // The file is attempted once per process, also across a stop and a new start.
    putKvcodeBin();
    KvDwgModule::Uninit();
    {
        bridgetest::LogCapture capture;
        KvDwgModule::Init();
        log = capture.finish();
    }
    checks.expect(log.find("kvcode") == std::string::npos, "no second attempt: " + log);
    checks.expect(KvDwgInit::IsSucInit(), "started again");
    KvDwgModule::Uninit();
    return checks;
}

ChildChecks startWithKvcodeBin()
{
    ChildChecks checks;
    putKvcodeBin();
    bridgetest::LogCapture capture;
    KvDwgModule::Init();
    const std::string log = capture.finish();
    checks.expect(log.find("kvcode") == std::string::npos, "no kvcode line: " + log);
    checks.expect(KvDwgInit::IsSucInit(), "started");
    KvDwgModule::Uninit();
    return checks;
}

ChildChecks startWithoutExecutableFolder()
{
    ChildChecks checks;
    // The kernel answers "" for an executable folder it cannot find: no link to the program and a
    // working folder that no longer exists.
    const std::string gone = bridgetest::ExecutableFolder() + "gone";
    std::filesystem::create_directory(gone);
    checks.expect(::chdir(gone.c_str()) == 0 && ::rmdir(gone.c_str()) == 0, "working folder removed");
    KernelData::s_pExecutableLink = "/nonexistent/kvbridge-link";
    KernelData::Instance()->m_dllPath.clear();
    checks.expect(std::string(Kv::GetDllPath()).empty(), "no executable folder");
    bridgetest::LogCapture capture;
    KvDwgModule::Init();
    const std::string log = capture.finish();
    checks.expect(bridgetest::countOf(log, "}init kvcode.bin does not exist") == 1, "treated as missing: " + log);
    checks.expect(KvDwgInit::IsSucInit(), "started");
    KvDwgModule::Uninit();
    return checks;
}

bool g_failKitStart = false;

ChildChecks failedKitStart()
{
    ChildChecks checks;
    odrxAddLayerHooks(
        [] {
            if (g_failKitStart)
                throw OdError(eNotApplicable);
        },
        nullptr);
    g_failKitStart = true;
    KvDwgModule::Init();
    checks.expect(!KvDwgInit::IsSucInit(), "the start failed");
    checks.expect(installedDwgService() == nullptr, "no interface");
    checks.expect(odSystemServices() == nullptr, "the kit is not running");
    CKvDwgOpt dwg;
    checks.expect(dwg.readDwgFile(nullptr, "a.dwg", 0, false, nullptr, Kcad::kReadContentDefault, nullptr) == 3,
        "reading answers 3");
    checks.expect(dwg.PrintPdf(nullptr) == -2, "printing answers -2");
    checks.expect(!dwg.DwgToSVG(nullptr), "SVG answers false");

    // The failed start stays failed: a new Init starts nothing, Uninit stops nothing.
    g_failKitStart = false;
    KvDwgModule::Init();
    checks.expect(!KvDwgInit::IsSucInit() && installedDwgService() == nullptr, "a second Init starts nothing");
    KvDwgModule::Uninit();
    checks.expect(odSystemServices() == nullptr, "still not running");
    return checks;
}

} // namespace

TEST(KvDwgModule, StartsTheKitInstallsTheInterfaceAndStopsForANewStart)
{
    KvDwgModule::Init();
    ASSERT_TRUE(KvDwgInit::IsSucInit());
    EXPECT_EQ(installedDwgService(), &IKvDwgImp::s_instance);
    EXPECT_EQ(odSystemServices(), static_cast<OdRxSystemServices*>(MyServices::getInstance()));
    EXPECT_FALSE(MyServices::getInstance()->isOutputDisabled());

    // The map in its order, with the class of the module the kit provides (null where it has none).
    const std::vector<std::pair<std::wstring, OdRxClass*>> modules = {
        { L"ModelerGeometry", ModelerModule::desc() },
        { L"RecomputeDimBlock", OdRecomputeDimBlockModule::desc() },
        { L"RasterProcessor", OdRasterProcessingServicesImpl::desc() },
        { L"TD_Dwf7Import", Dwf7ImportModule::desc() },
        { L"TD_PdfExport", OdPdfExportModule::desc() },
        { L"TD_SvgExport", SvgExportModule::desc() },
        { L"RxRasterServices", ExRasterModule::desc() },
        { L"ODDrawing", nullptr },
    };
    for (size_t i = 0; i < modules.size(); ++i) {
        const auto& [name, rxClass] = modules[i];
        ASSERT_NE(g_ODRX_STATIC_MODULE_MAP[i].name, nullptr);
        EXPECT_EQ(std::wstring(g_ODRX_STATIC_MODULE_MAP[i].name), name);
        const OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(name.c_str()));
        if (rxClass == nullptr) {
            EXPECT_TRUE(module.isNull()) << i;
        } else {
            ASSERT_FALSE(module.isNull()) << i;
            EXPECT_EQ(module->isA(), rxClass) << i;
        }
    }
    EXPECT_EQ(g_ODRX_STATIC_MODULE_MAP[modules.size()].name, nullptr);
    EXPECT_TRUE(odrxDynamicLinker()->loadModule(OdString(L"NoSuchModule")).isNull());

    // The hooks: a fixed clock and silent assertion and geometry error handlers.
    const OdLocalTime now = odrxLocalTime();
    EXPECT_EQ(std::vector<int>({ now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond }),
        std::vector<int>({ 2009, 12, 22, 18, 0, 0, 0 }));
    EXPECT_EQ(OdGeContext::gErrorFunc, &MyGeError);

    // A second start changes nothing.
    KvDwgModule::Init();
    EXPECT_TRUE(KvDwgInit::IsSucInit());
    EXPECT_EQ(installedDwgService(), &IKvDwgImp::s_instance);

    KvDwgModule::Uninit();
    EXPECT_FALSE(KvDwgInit::IsSucInit());
    EXPECT_EQ(installedDwgService(), nullptr);
    EXPECT_EQ(odSystemServices(), nullptr);

    KvDwgModule::Init();
    EXPECT_TRUE(KvDwgInit::IsSucInit());
    EXPECT_EQ(odSystemServices(), static_cast<OdRxSystemServices*>(MyServices::getInstance()));
    KvDwgModule::Uninit();
}

TEST(KvDwgModule, OperationsWithoutTheirInputFailAndTheMatrixIsTheKits)
{
    KvDwgModule::Init();
    CKvDwgOpt dwg;
    EXPECT_EQ(dwg.readDwgFile(nullptr, "a.dwg", 0, false, nullptr, Kcad::kReadContentDefault, nullptr), 3);
    EXPECT_EQ(dwg.saveAs(nullptr, "a.dwg", nullptr, nullptr, TbDb::TbDbDwgVersion(23), TbDb::kDwg), 3);
    // Without a request, a print or cut has no output path.
    EXPECT_EQ(dwg.PrintPdf(nullptr), 6);
    EXPECT_EQ(dwg.CutDwg(nullptr, nullptr), 6);
    EXPECT_FALSE(dwg.ImportDWF(nullptr, "a.dwf", nullptr));
    EXPECT_FALSE(dwg.DwgDxfInterconvert("a.dxf", "a.dwg"));
    bool flag = true;
    EXPECT_FALSE(dwg.ProcTzFile("a.dwg", flag));
    EXPECT_TRUE(flag);

    const TbGeMatrix3d up = dwg.GetOCSToWCSMatrix(TbGeVector3d(0, 0, 1));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(up.entry[row][column], row == column ? 1.0 : 0.0);
    }
    for (const TbGeVector3d& normal : { TbGeVector3d(0, 0, -1), TbGeVector3d(0.01, 0.0, 1.0), TbGeVector3d(1, 2, 3) }) {
        const TbGeMatrix3d matrix = dwg.GetOCSToWCSMatrix(normal);
        const OdGeMatrix3d kit = OdGeMatrix3d::planeToWorld(OdGeVector3d(normal.x, normal.y, normal.z));
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(matrix.entry[row][column], kit.entry[row][column]);
        }
    }
    KvDwgModule::Uninit();
}

TEST(KvDwgModule, MissingKvcodeBinIsLoggedOnceAndNeverTriedAgain)
{
    EXPECT_CHILD_PASSES(startWithoutKvcodeBin);
}

TEST(KvDwgModule, ReadableKvcodeBinLogsNothing)
{
    EXPECT_CHILD_PASSES(startWithKvcodeBin);
}

TEST(KvDwgModule, UnknownExecutableFolderCountsAsMissingKvcodeBin)
{
    EXPECT_CHILD_PASSES(startWithoutExecutableFolder);
}

TEST(KvDwgModule, FailedKitStartLeavesEveryDwgServiceUninstalled)
{
    EXPECT_CHILD_PASSES(failedKitStart);
}
