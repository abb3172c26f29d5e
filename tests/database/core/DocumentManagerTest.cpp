#include "DbCoreTestSupport.h"

#include "database/core/ArxData.h"
#include "database/core/KvArxSystemEventReactor.h"
#include "database/core/KvUndo.h"
#include "database/core/KvUndoData.h"
#include "database/core/TbApDocManagerImp.h"
#include "database/core/TbApDocumentImp.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbHostApplicationServices.h"
#include "database/core/TbEdCommandEvent.h"
#include "display/KvDocArx.h"
#include "foundation/KvKernel.h"

#include <string>
#include <vector>

namespace {

class EngineDocument : public KvDocArx {
public:
    void onPaintEvent() override { }
};

// Notes the documents it is told about.
class NotedReactor : public TbApDocManagerReactor {
public:
    void documentCreated(TbApDocument* document) override { events.push_back(document != nullptr ? "created" : ""); }
    void documentToBeDestroyed(TbApDocument*) override { events.emplace_back("to be destroyed"); }
    void documentDestroyed(const char* fileName) override { events.push_back(std::string("destroyed ") + fileName); }
    std::vector<std::string> events;
};

class DocumentManagerTest : public ArxRuntimeTest {
protected:
    void TearDown() override
    {
        Kv::SetActiveDoc(nullptr);
        ArxRuntimeTest::TearDown();
    }
};

TEST_F(DocumentManagerTest, CommandReturnAndReactors)
{
    TbApDocManagerImp* manager = Kv::tbDocManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getCommandParam(), nullptr);
    manager->setCommandReturn("a\"b\"");
    EXPECT_EQ(manager->getCommandReturn(), "a'b'");
    EXPECT_EQ(manager->sendStringToExecute(nullptr, "LINE", true, false, false, nullptr, false, false), 0);

    NotedReactor reactor;
    manager->addReactor(&reactor);
    manager->addReactor(&reactor);
    EXPECT_EQ(manager->reactors().size(), 1u);
    EngineDocument display;
    manager->FireDocumentCreatedEvent(display.TbApDoc());
    manager->FireDocumentBeDestroyedEvent(display.TbApDoc());
    manager->FireDocumentDestroyedEvent("a.dwg");
    EXPECT_EQ(reactor.events, (std::vector<std::string> { "created", "to be destroyed", "destroyed a.dwg" }));
    manager->removeReactor(&reactor);
    EXPECT_TRUE(manager->reactors().empty());

    // The runtime's stop deletes the manager; a new start makes an empty one.
    Kv::UnInitArx();
    EXPECT_EQ(Kv::tbDocManager(), nullptr);
    Kv::InitArx();
    ASSERT_NE(Kv::tbDocManager(), nullptr);
    EXPECT_TRUE(Kv::tbDocManager()->getCommandReturn().empty());
}

TEST_F(DocumentManagerTest, DocumentsOfDisplayDocumentsAndDatabases)
{
    EngineDocument display;
    TbApDocument* document = display.TbApDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isKindOf(TbApDocumentImp::desc()));
    EXPECT_EQ(document->Doc(), &display);
    EXPECT_EQ(document->database(), nullptr) << "no services yet";
    document->setFileName(nullptr);
    EXPECT_STREQ(document->fileName(), "");
    document->setFileName("plan.dwg");
    EXPECT_STREQ(document->fileName(), "plan.dwg");

    TbDbHostApplicationServices* services = display.CreateAppServices();
    EXPECT_EQ(document->database(), services->workingDatabase());
    TbApDocManagerImp* manager = Kv::tbDocManager();
    EXPECT_EQ(manager->document(services->workingDatabase()), document);
    EXPECT_EQ(manager->curDocument(), nullptr);
    Kv::SetActiveDoc(&display);
    EXPECT_EQ(manager->curDocument(), document);
}

TEST_F(DocumentManagerTest, StartingACommandSeparatesUndoSteps)
{
    EngineDocument display;
    TbDbDatabase* database = display.CreateAppServices()->workingDatabase();
    KvUndo* undo = database->undoController();
    undo->EnableRecordUndo(true);
    const uint16_t step = undo->undoStep();

    TbEdCommandEvent event;
    event.commandName = "MOVE";
    ArxData::Instance()->eventReactor->startRunCommand(&display, &event);
    ASSERT_EQ(undo->undoData()->size(), 1u);
    EXPECT_EQ(undo->undoData()->at(0)->commandName, "MOVE");
    EXPECT_EQ(undo->undoStep(), step + 1);

    event.flags = 0x1000000;
    ArxData::Instance()->eventReactor->startRunCommand(&display, &event);
    EXPECT_EQ(undo->undoData()->size(), 1u) << "no step of its own";
}

} // namespace
