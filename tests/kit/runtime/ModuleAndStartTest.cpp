/*
 * Loads modules from a static table, starts and ends the runtime, and swaps the clock and
 * assertion hooks. The modules write their init and uninit calls to one shared list, from which
 * the first test reads how often and in what order they ran. The linker, the services and the
 * hooks outlive a single call, so the tests unload, uninitialize or reset what they set up before
 * they end.
 */
#include "kit/runtime/ExSystemServices.h"
#include "kit/runtime/OdAssert.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdLocalTime.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxDynamicLinker.h"
#include "kit/runtime/OdRxObjectImpl.h"
#include "kit/runtime/OdString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all the modules, so a test that loads some clears it at its end; events left over
// would upset the count of 8 in the module test.
std::vector<std::string>& events()
{
    static std::vector<std::string> list;
    return list;
}

class TestModule : public OdRxModule {
public:
    // The event carries the module's own name, which lets one class stand behind every entry of
    // the table.
    void initApp() override { events().push_back("init " + std::string(static_cast<const char*>(moduleName()))); }
    void uninitApp() override { events().push_back("uninit " + std::string(static_cast<const char*>(moduleName()))); }
};

// The entry with the null name ends the table, and the loop in the module test stops on it. The
// eight entries before it are the 8 events expected there, so a new entry must raise that number.
const OdStaticModuleDesc kModules[] = {
    { L"ModelerGeometry", &odrxStaticModuleFactory<TestModule> },
    { L"RecomputeDimBlock", &odrxStaticModuleFactory<TestModule> },
    { L"RasterProcessor", &odrxStaticModuleFactory<TestModule> },
    { L"TD_Dwf7Import", &odrxStaticModuleFactory<TestModule> },
    { L"TD_PdfExport", &odrxStaticModuleFactory<TestModule> },
    { L"TD_SvgExport", &odrxStaticModuleFactory<TestModule> },
    { L"RxRasterServices", &odrxStaticModuleFactory<TestModule> },
    { L"ODDrawing", &odrxStaticModuleFactory<TestModule> },
    { nullptr, nullptr },
};

// Only counts and never deletes itself, so it can live on the test's stack and show whether it is
// still held.
class Services : public ExSystemServices {
public:
    void addRef() override { ++refs; }
    void release() override { --refs; }
    int refs = 0;
};

} // namespace

TEST(Modules, RegisteredNamesLoadAndUnknownNamesAnswerNull)
{
    odrxInitStaticModuleMap(kModules);
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    for (const OdStaticModuleDesc* desc = kModules; desc->name != nullptr; ++desc) {
        OdRxModulePtr module = linker->loadModule(desc->name, true);
        ASSERT_FALSE(module.isNull()) << static_cast<const char*>(OdString(desc->name));
        EXPECT_EQ(module->moduleName(), OdString(desc->name));
        EXPECT_TRUE(module->isKindOf(OdRxModule::desc()));
    }
    EXPECT_EQ(events().size(), 8u);
    // A loaded module is answered again without a second initApp; names ignore case.
    EXPECT_EQ(linker->loadApp(L"td_pdfexport", true).get(), linker->getModule(L"TD_PdfExport").get());
    EXPECT_EQ(events().size(), 8u);
    EXPECT_TRUE(linker->loadModule(L"TD_DynBlocks", true).isNull());
    EXPECT_TRUE(linker->loadModule(L"TD_DynBlocks", false).isNull());
    EXPECT_TRUE(linker->loadApp(L"", true).isNull());

    EXPECT_TRUE(linker->unloadModule(L"ODDrawing"));
    // The module is already gone, so the second call answers false and adds no event.
    EXPECT_FALSE(linker->unloadModule(L"ODDrawing"));
    EXPECT_EQ(events().back(), "uninit ODDrawing");
    linker->unloadAll();
    EXPECT_EQ(events().back(), "uninit ModelerGeometry"); // the first loaded goes last
    EXPECT_TRUE(linker->getModule(L"TD_SvgExport").isNull());
    events().clear();
}

TEST(Start, InitializeHoldsTheServicesAndRunsTheLayerHooks)
{
    // Static because the hooks are lambdas without captures and could not reach a local list.
    static std::vector<std::string> calls;
    odrxAddLayerHooks([] { calls.push_back("db up"); }, [] { calls.push_back("db down"); });
    odrxAddLayerHooks([] { calls.push_back("dxf up"); }, nullptr);

    EXPECT_THROW(odInitialize(nullptr), OdError);
    Services services;
    odrxInitStaticModuleMap(kModules);
    odInitialize(&services);
    EXPECT_EQ(services.refs, 1);
    EXPECT_EQ(odSystemServices(), &services);
    odInitialize(&services); // nested: only counted
    EXPECT_EQ(services.refs, 1);
    EXPECT_EQ(calls, (std::vector<std::string> { "db up", "dxf up" }));

    // Narrow text without a code page follows the system code page of the services.
    services.setSystemCodePage(CP_ANSI_1252);
    // Byte E9 is U+00E9 in code page 1252, so both directions depend on the page set just above.
    EXPECT_EQ(OdString("caf\xE9"), OdString(L"caf\u00E9"));
    EXPECT_STREQ(static_cast<const char*>(OdString(L"\u00E9")), "\xE9");
    services.setSystemCodePage(CP_UTF_8);

    // Left loaded on purpose: the check after the second odUninitialize() shows that ending the
    // runtime unloads it.
    odrxDynamicLinker()->loadModule(L"RasterProcessor");
    // Two starts need two ends. The first only lowers the count; the second runs the "db down"
    // hook, drops the services and releases their reference.
    odUninitialize();
    EXPECT_EQ(odSystemServices(), &services);
    odUninitialize();
    EXPECT_EQ(odSystemServices(), nullptr);
    EXPECT_EQ(services.refs, 0);
    EXPECT_TRUE(odrxDynamicLinker()->getModule(L"RasterProcessor").isNull());
    EXPECT_EQ(calls, (std::vector<std::string> { "db up", "dxf up", "db down" }));
    odUninitialize(); // without a start: nothing
    events().clear();
}

TEST(Start, ClockAndAssertionHooks)
{
    // Sets no minute, so the 0 expected below shows that the hook is handed a time whose minute is
    // already zero.
    g_pLocalTimeFunc = [](OdLocalTime& now) {
        now.year = 2009;
        now.month = 12;
        now.day = 22;
        now.hour = 18;
    };
    const OdLocalTime fixed = odrxLocalTime();
    EXPECT_EQ(fixed.year, 2009);
    EXPECT_EQ(fixed.hour, 18);
    EXPECT_EQ(fixed.minute, 0);
    // Without a hook the real clock answers, so the next check needs a machine whose date is set
    // to 2024 or later.
    g_pLocalTimeFunc = nullptr;
    EXPECT_GE(odrxLocalTime().year, 2024);

    static int asserted = 0;
    odSetAssertFunc([](const char*, const char*, int) { ++asserted; });
    // Execution goes on after a failed assertion; of these two only the false one reaches the
    // hook.
    ODA_ASSERT(1 + 1 == 3);
    ODA_ASSERT(true);
    EXPECT_EQ(asserted, 1);
    // With no hook, the failure is written to stderr with the expression as its text.
    odSetAssertFunc(nullptr);
    testing::internal::CaptureStderr();
    ODA_ASSERT(false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Assertion failed: false"), std::string::npos);
}
