#include "EngineObjectTest.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/KcadErrorStatus.h"
#include "database/core/sutWriteFileParam.h"
#include "display/KvDispalyTable.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path corpusFile(const char* name)
{
    const char* env = std::getenv("KV_CORPUS_DIR");
    const fs::path root = env != nullptr && env[0] != '\0' ? fs::path(env) : fs::path(KV_CORPUS_DIR);
    if (root.empty() || !fs::exists(root / name))
        return fs::path();
    return root / name;
}

class EngineDisplayHandle : public EngineObjectTest {
protected:
    EngineDisplayHandle()
        : EngineObjectTest("kvenginehandles")
    {
    }
    // One handle listed, current, of the engine object's size.
    void expectOneCurrentHandle(const char* when) const
    {
        SCOPED_TRACE(when);
        KvDocBase* doc = object->getDoc();
        std::vector<void*> handles;
        doc->DisplayTable()->GetAllDisplayHandle(handles);
        ASSERT_EQ(handles.size(), 1u);
        EXPECT_EQ(doc->DisplayHandle(), handles[0]);
        const KvViewData* view = KvDisplay::GetViewData(handles[0]);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetVxlong(), 1700.0);
        EXPECT_EQ(view->GetVylong(), 1200.0);
    }
};

} // namespace

TEST_F(EngineDisplayHandle, ReadsKeepOneCurrentHandle)
{
    expectOneCurrentHandle("created");
    const long live = KvDisplay::LiveHandleCount();
    const fs::path dxf = corpusFile("libredwg/sample_2000.dxf");
    const fs::path dwg = corpusFile("libredwg/sample_2018.dwg");
    if (dxf.empty() || dwg.empty())
        GTEST_SKIP() << "shared drawings absent";
    auto read = [&](const std::string& file) {
        return Korvel::ReadFile(file.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true);
    };
    ASSERT_TRUE(read(dxf.string()));
    expectOneCurrentHandle("dxf");
    const std::string web = path("sample.kvweb");
    ASSERT_TRUE(Korvel::WriteFile(web.c_str(), object, nullptr, false, false));
    ASSERT_TRUE(read(dwg.string()));
    expectOneCurrentHandle("dwg");
    ASSERT_TRUE(read(web));
    expectOneCurrentHandle("web");
    EXPECT_EQ(KvDisplay::LiveHandleCount(), live);
}
