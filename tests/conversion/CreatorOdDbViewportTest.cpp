/*
 * Checks viewports, and the raster images of whole drawings, through conversion in both
 * directions. The values of a kit or engine object are flattened into one text by fields() or
 * imageFields(), so the two sides can be compared as strings. The smaller tests cover what such a
 * text cannot show: the inverted hidden-line switch, skipped increments, extended data, extension
 * dictionaries and links to clip entities. Two tests drive the write with a KvOptDatabase of their
 * own and find the results by handle; the others use writeBack() and go by index.
 */
#include "ConversionRoadTestSupport.h"

#include "conversion/KvOdString.h"
#include "database/core/KvTbut.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbRasterImage.h"
#include "database/tables/TbDbViewport.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbViewport.h"
#include "kit/runtime/OdResBuf.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

class CreatorOdDbViewportTest : public ConversionRoadTest {
protected:
    // A kit viewport with a value of its own in every field the converter carries.
    OdDbViewportPtr kitViewport()
    {
        OdDbViewportPtr viewport = OdDbViewport::createObject();
        viewport->setCenterPoint(OdGePoint3d(5, 6, 0));
        viewport->setWidth(30);
        viewport->setHeight(20);
        viewport->setViewTarget(OdGePoint3d(1, 2, 3));
        viewport->setViewDirection(OdGeVector3d(0, 1, 1));
        viewport->setViewHeight(10); // custom scale 2
        viewport->setViewCenter(OdGePoint2d(7, 8));
        viewport->setTwistAngle(0.5);
        viewport->setUcs(OdGePoint3d(1, 1, 1), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
        viewport->setSnapBasePoint(OdGePoint2d(0.5, 1.5));
        viewport->setSnapIncrement(OdGeVector2d(0.25, 0.75));
        viewport->setGridIncrement(OdGeVector2d(2, 3));
        viewport->setLensLength(35);
        viewport->setFrontClipDistance(4);
        viewport->setBackClipDistance(-4);
        viewport->setSnapAngle(0.125);
        // Larger than 32767, so a conversion that squeezed the number through a signed 16-bit
        // field would change it.
        viewport->setCircleSides(40000);
        viewport->setPerspectiveOn();
        viewport->setBackClipOn();
        viewport->setFrontClipAtEyeOff();
        viewport->setUcsIconInvisible();
        viewport->setFastZoomOn();
        viewport->setGridOn();
        viewport->setSnapIsometric();
        viewport->removeHiddenLines();
        viewport->setLocked();
        viewport->setOff();
        viewport->setRenderMode(OdDb::kFlatShaded);
        viewport->setBrightness(0.25);
        viewport->setContrast(0.75);
        return viewport;
    }

    // The fields both sides keep, written the same way from either, for comparing them.
    template <class Viewport> static std::string fields(const Viewport& v)
    {
        // The hidden-line switch is left out because the two sides hold opposite values, and the
        // custom scale because it follows from the heights; tests check both separately. Since
        // std::to_string() prints six decimals, 0.125 becomes "0.125000" and differences well
        // below a millionth go unnoticed.
        std::string text;
        auto add = [&text](double value) { text += std::to_string(value) + " "; };
        add(v.height());
        add(v.width());
        add(v.centerPoint().x);
        add(v.centerPoint().y);
        add(v.viewTarget().z);
        add(v.viewDirection().y);
        add(v.viewHeight());
        add(v.viewCenter().x);
        add(v.twistAngle());
        add(v.snapBasePoint().y);
        add(v.snapIncrement().x);
        add(v.snapIncrement().y);
        add(v.gridIncrement().y);
        add(v.lensLength());
        add(v.frontClipDistance());
        add(v.backClipDistance());
        add(v.snapAngle());
        add(v.circleSides());
        add(v.brightness());
        add(v.contrast());
        // Compared as a number, so the kit's and the engine's render modes must agree in their
        // numeric values.
        add(static_cast<int>(v.renderMode()));
        // Adds one digit per switch, fourteen in all, so the position of a differing digit in a
        // failure message tells which switch went wrong.
        for (const bool on : { v.isNonRectClipOn(), v.isPerspectiveOn(), v.isFrontClipOn(), v.isBackClipOn(),
                 v.isUcsFollowModeOn(), v.isFrontClipAtEyeOn(), v.isUcsIconVisible(), v.isUcsIconAtOrigin(),
                 v.isFastZoomOn(), v.isSnapOn(), v.isGridOn(), v.isSnapIsometric(), v.isLocked(), v.isOn() })
            text += on ? '1' : '0';
        return text;
    }
};

// The code must be one whose nodes hold a string, because rstring is read without a further check.
// The strings are copied, so the chain can be released afterwards, and a null chain gives an empty
// result.
std::vector<std::string> stringsOf(const resbuf* chain, int code)
{
    std::vector<std::string> strings;
    for (const resbuf* node = chain; node != nullptr; node = node->next) {
        if (node->restype == code)
            strings.emplace_back(node->value.rstring);
    }
    return strings;
}

} // namespace

TEST_F(CreatorOdDbViewportTest, ValuesCrossBothWaysWithTheHiddenLineSwitchInverted)
{
    OdDbViewportPtr kit = kitViewport();
    // A name outside ASCII, to show that it survives the engine's narrow string and comes back as
    // the same wide text.
    kit->setPlotStyleSheet(L"\u56fe\u7eb8.ctb");
    const OdDbObjectId overall = addToKitModelSpace(kit);
    const std::string kitFields = fields(*kit);
    const OdDbObjectId other = addToKitModelSpace(OdDbViewport::createObject());
    // The overall viewports have to be known before the entities are converted. The one listed
    // here must arrive with isValid() false, the other with true.
    ASSERT_TRUE(read([&](KvOptDatabase& context) { context.m_overallViewports.insert(overall); }));

    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 2u);
    {
        EngineObject<TbDbViewport> viewport(ids[0], TbDb::kForWrite);
        ASSERT_TRUE(viewport.isA());
        EXPECT_EQ(handleOf(viewport.get()), uint64_t(overall.getHandle()));
        EXPECT_EQ(fields(*viewport.get()), kitFields);
        EXPECT_DOUBLE_EQ(viewport->customScale(), 2.0);
        // The kit viewport has hidden lines removed and the engine's says the opposite. The
        // default viewport below shows the reverse case, and after writing both are back at their
        // kit values because the switch is inverted twice.
        EXPECT_FALSE(viewport->hiddenLinesRemoved());
        EXPECT_FALSE(viewport->isValid());
        EXPECT_EQ(viewport->plotStyleSheet(), KvStringA(KvOdString(OdString(L"\u56fe\u7eb8.ctb")).c_str()));
        TbGePoint3d origin;
        TbGeVector3d xAxis, yAxis;
        viewport->getUcs(origin, xAxis, yAxis);
        EXPECT_EQ(xAxis, TbGeVector3d(0, 1, 0));
        // The custom scale is never written: the kit derives it from the heights.
        viewport->setCustomScale(3.0);
    }
    {
        EngineObject<TbDbViewport> viewport(ids[1]);
        ASSERT_TRUE(viewport.isA());
        EXPECT_TRUE(viewport->isValid());
        EXPECT_TRUE(viewport->hiddenLinesRemoved());
        EXPECT_EQ(handleOf(viewport.get()), uint64_t(other.getHandle()));
    }

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 2u);
    OdDbViewportPtr back = written[0];
    EXPECT_EQ(back->getDbHandle(), overall.getHandle());
    EXPECT_EQ(fields(*back), kitFields);
    EXPECT_DOUBLE_EQ(back->customScale(), 2.0);
    EXPECT_TRUE(back->hiddenLinesRemoved());
    EXPECT_EQ(back->plotStyleSheet(), OdString(L"\u56fe\u7eb8.ctb"));
    EXPECT_FALSE(OdDbViewportPtr(written[1])->hiddenLinesRemoved());
}

TEST_F(CreatorOdDbViewportTest, SnapAndGridIncrementsAreWrittenOnlyWhenBothComponentsAreNonZero)
{
    struct Row {
        TbGeVector2d increment;
        OdGeVector2d written;
    };
    // Taken from the snap increment of a fresh viewport but compared with the grid increment as
    // well, so the test relies on the kit starting both at the same value.
    const OdGeVector2d kitDefault = OdDbViewport::createObject()->snapIncrement();
    // One component near zero is enough to hold back the whole pair: with (0, 0.75) the 0.75 is
    // not written either. 1e-11 counts as zero and 2e-10 does not, so the limit lies between them.
    // The negative -0.25 passes, so it is the size of a component that matters and not its sign.
    const Row rows[] = {
        { { 0.0, 0.75 }, kitDefault },
        { { 0.75, 1e-11 }, kitDefault },
        { { 0.25, 0.75 }, { 0.25, 0.75 } },
        { { -0.25, 2e-10 }, { -0.25, 2e-10 } },
    };
    for (const Row& row : rows) {
        auto* viewport = new TbDbViewport();
        viewport->setSnapIncrement(row.increment);
        viewport->setGridIncrement(row.increment);
        addToEngineModelSpace(viewport);
    }
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        OdDbViewportPtr viewport = written[i];
        EXPECT_EQ(viewport->snapIncrement(), rows[i].written) << i;
        EXPECT_EQ(viewport->gridIncrement(), rows[i].written) << i;
    }
}

TEST_F(CreatorOdDbViewportTest, FrozenLayersTravelInTheAcadExtendedDataWhateverTheFlags)
{
    odDatabase->newRegApp(L"ACAD");
    odDatabase->newRegApp(L"OTHER");
    OdDbViewportPtr kit = kitViewport();
    addToKitModelSpace(kit);
    // Builds one chain with two applications: ACAD with two layer names in 1003 nodes, then OTHER
    // with a string in a 1000 node. chain keeps the head while tail moves to the node that the
    // next one is attached to.
    OdResBufPtr chain = OdResBuf::newRb(1001);
    chain->setString(L"ACAD");
    OdResBufPtr tail = chain;
    for (const wchar_t* layer : { L"FROZEN1", L"FROZEN2" }) {
        OdResBufPtr node = OdResBuf::newRb(1003);
        node->setString(layer);
        tail->setNext(node);
        tail = node;
    }
    OdResBufPtr other = OdResBuf::newRb(1001);
    other->setString(L"OTHER");
    tail->setNext(other);
    OdResBufPtr value = OdResBuf::newRb(1000);
    value->setString(L"not read");
    other->setNext(value);
    kit->setXData(chain);
    ASSERT_TRUE(read()); // extended data of entities (0x800) is not asked for

    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    {
        EngineObject<TbDbViewport> viewport(ids[0]);
        // Null asks for the data of every application, so finding ACAD alone proves that OTHER was
        // left behind. The returned chain is the caller's to release.
        resbuf* all = viewport->xData(nullptr);
        EXPECT_EQ(stringsOf(all, 1003), (std::vector<std::string> { "FROZEN1", "FROZEN2" }));
        EXPECT_EQ(stringsOf(all, 1001), (std::vector<std::string> { "ACAD" }));
        Kv::tbutRelRb(all);
    }
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    OdResBufPtr back = written[0]->xData(L"ACAD");
    std::vector<std::string> layers;
    for (OdResBufPtr node = back; !node.isNull(); node = node->next()) {
        if (node->restype() == 1003)
            layers.emplace_back(static_cast<const char*>(node->getString()));
    }
    EXPECT_EQ(layers, (std::vector<std::string> { "FROZEN1", "FROZEN2" }));
}

TEST_F(CreatorOdDbViewportTest, AViewportWithAnExtensionDictionaryIsWrittenOnce)
{
    auto* viewport = new TbDbViewport();
    const TbDbObjectId id = addToEngineModelSpace(viewport);
    {
        // The block ends the write access before writeBack() goes over the same viewport.
        EngineObject<TbDbViewport> open(id, TbDb::kForWrite);
        open->createExtensionDictionary();
    }
    // The capture must be ended by GetCapturedStderr(), which comes before the first ASSERT so
    // that an early return cannot leave stderr redirected. Empty output means that the write had
    // nothing to complain about.
    testing::internal::CaptureStderr();
    const std::vector<OdDbEntityPtr> written = writeBack();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(written[0]->isKindOf(OdDbViewport::desc()));
    EXPECT_FALSE(written[0]->extensionDictionary().isNull());
    EXPECT_EQ(written[0]->getDbHandle(), OdDbHandle(handleOf(EngineObject<TbDbViewport>(id).get())));
}

TEST_F(CreatorOdDbViewportTest, ClipEntitiesAreLinkedAfterTheEntityPassBothWays)
{
    // The viewport is added before the circle, so the circle has no engine counterpart yet when
    // the viewport is converted. The link can therefore be set only once the entities exist.
    OdDbViewportPtr viewport = kitViewport();
    viewport->setNonRectClipOn();
    const OdDbObjectId viewportId = addToKitModelSpace(viewport);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(3);
    const OdDbObjectId clipId = addToKitModelSpace(circle); // converted after the viewport
    viewport->setNonRectClipEntityId(clipId);
    viewport = nullptr;
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(EngineObject<TbDbViewport>(ids[0])->nonRectClipEntityId(), ids[1]);

    odDatabase = services().createDatabase(true, OdDb::kEnglish);
    // Written into a new database that odDatabase holds, so that the viewport and the circle can
    // be looked up by handle.
    KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(writing.Tb2Od());
    OdDbViewportPtr back = odDatabase->getOdDbObjectId(viewportId.getHandle()).safeOpenObject();
    EXPECT_EQ(back->nonRectClipEntityId(), odDatabase->getOdDbObjectId(clipId.getHandle()));
    // Two null ids would also pass the comparison above, for instance if the circle had not been
    // written at all.
    EXPECT_FALSE(back->nonRectClipEntityId().isNull());
}

namespace {

// The values of a kit image the conversion carries, with its definition's handle, as one text.
std::string imageFields(const OdDbRasterImage& image)
{
    // The order and spacing must match the engine overload below exactly, because the two texts
    // are compared as they are. A missing definition is written as handle 0 on both sides.
    std::string text = std::to_string(image.clipBoundaryType()) + " " + std::to_string(image.brightness()) + " "
        + std::to_string(image.contrast()) + " " + std::to_string(image.fade()) + " "
        + std::to_string(image.displayOptions()) + " " + std::to_string(image.imageSize().x) + " "
        + std::to_string(uint64_t(image.imageDefId().isNull() ? OdDbHandle() : image.imageDefId().getHandle()));
    for (OdGePoint2dArray::size_type i = 0; i < image.clipBoundary().size(); ++i)
        text += " " + std::to_string(image.clipBoundary()[i].x) + "," + std::to_string(image.clipBoundary()[i].y);
    OdGePoint3d origin;
    OdGeVector3d u, v;
    image.getOrientation(origin, u, v);
    text += " " + std::to_string(origin.x) + " " + std::to_string(u.x) + " " + std::to_string(v.y);
    return text;
}

std::string imageFields(const TbDbRasterImage& image)
{
    std::string text = std::to_string(image.clipBoundaryType()) + " " + std::to_string(image.brightness()) + " "
        + std::to_string(image.contrast()) + " " + std::to_string(image.fade()) + " ";
    // Rebuilds the kit's option mask by asking for one flag at a time: with flags 1 and 4 set,
    // options becomes 5, the number displayOptions() gives on the kit side.
    int options = 0;
    for (const int option : { 1, 2, 4, 8 })
        options |= image.isSetDisplayOpt(static_cast<TbDbRasterImage::ImageDisplayOpt>(option)) ? option : 0;
    text += std::to_string(options) + " " + std::to_string(image.getImageSize().x) + " ";
    uint64_t definition = 0;
    if (!image.imageDefId().isNull()) {
        TbDbObject* object = nullptr;
        // Opened just long enough to take the handle. If opening fails, definition stays 0 and the
        // text no longer matches a kit image that has a definition.
        if (Kv::tbdbOpenTbDbObject(object, image.imageDefId(), TbDb::kForRead) == Kcad::eOk) {
            definition = handleOf(object);
            object->close();
        }
    }
    text += std::to_string(definition);
    for (int i = 0; i < image.clipBoundary().length(); ++i)
        text += " " + std::to_string(image.clipBoundary()[i].x) + "," + std::to_string(image.clipBoundary()[i].y);
    TbGePoint3d origin;
    TbGeVector3d u, v;
    image.getOrientation(origin, u, v);
    text += " " + std::to_string(origin.x) + " " + std::to_string(u.x) + " " + std::to_string(v.y);
    return text;
}

// A cheap search of the raw bytes that spares a full reading of drawings with neither kind. A hit
// may be no more than a mention in some name; such a drawing is dropped later, when no values were
// collected. A file that cannot be opened gives no bytes and so counts as no hit.
bool mentionsViewportsOrImages(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find("VIEWPORT") != std::string::npos || bytes.find("IMAGE") != std::string::npos;
}

} // namespace

// The viewports and images of the shared drawings arrive under their handles with their values,
// definitions and clip boundaries, and the writing driver gives them back.
TEST_F(CreatorOdDbViewportTest, CorpusViewportsAndImagesCrossBothWays)
{
    const auto files = corpusDxfFiles();
    if (files.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    size_t viewports = 0;
    size_t images = 0;
    for (const auto& path : files) {
        if (!mentionsViewportsOrImages(path))
            continue;
        SCOPED_TRACE(path.string());
        // Both databases are replaced for each drawing, so nothing from the previous one can
        // satisfy a lookup by handle.
        odDatabase = readDxfFile(path, &services());
        database = std::make_unique<TbDbDatabase>();
        // Keeps the values as text under their handles, because the kit database they come from is
        // replaced before the written drawing is checked.
        std::map<OdUInt64, std::string> expected;
        OdDbBlockTablePtr blocks = odDatabase->getBlockTableId().safeOpenObject();
        OdDbSymbolTableIteratorPtr it = blocks->newIterator(true, true);
        // Goes through the records of the whole block table, so entities in layouts and block
        // definitions are compared along with those in model space.
        for (it->start(true, true); !it->done(); it->step(true, true)) {
            for (const OdDbEntityPtr& entity : kitEntities(it->getRecordId())) {
                if (OdDbViewportPtr viewport = OdDbViewport::cast(entity); !viewport.isNull())
                    expected.emplace(OdUInt64(entity->getDbHandle()), fields(*viewport));
                else if (OdDbRasterImagePtr image = OdDbRasterImage::cast(entity); !image.isNull())
                    expected.emplace(OdUInt64(entity->getDbHandle()), imageFields(*image));
            }
        }
        if (expected.empty())
            continue;
        ASSERT_TRUE(read());
        for (const auto& [handle, text] : expected) {
            TbDbObject* object = nullptr;
            ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, engineIdOf(handle), TbDb::kForRead), Kcad::eOk) << handle;
            if (object->isKindOf(TbDbViewport::desc())) {
                EXPECT_EQ(fields(*static_cast<TbDbViewport*>(object)), text) << handle;
                ++viewports;
            } else {
                EXPECT_TRUE(object->isKindOf(TbDbRasterImage::desc())) << handle;
                EXPECT_EQ(imageFields(*static_cast<TbDbRasterImage*>(object)), text) << handle;
                ++images;
            }
            // Closes the object before the write pass opens it again.
            object->close();
        }

        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
        ASSERT_TRUE(writing.Tb2Od());
        for (const auto& [handle, text] : expected) {
            // A handle that was not written, or that now belongs to something other than an
            // entity, ends in a null pointer and stops the test here.
            OdDbEntityPtr entity = OdDbEntity::cast(odDatabase->getOdDbObjectId(OdDbHandle(handle)).openObject());
            ASSERT_FALSE(entity.isNull()) << handle;
            if (OdDbViewportPtr viewport = OdDbViewport::cast(entity); !viewport.isNull())
                EXPECT_EQ(fields(*viewport), text) << handle;
            else
                EXPECT_EQ(imageFields(*OdDbRasterImagePtr(entity)), text) << handle;
        }
    }
    // Without these two checks the test would pass even if the drawings had been skipped one after
    // another and nothing had been compared.
    EXPECT_GT(viewports, 0u);
    EXPECT_GT(images, 0u);
}
