#include "ConversionTestSupport.h"
#include "tests/kit/KitTestStreams.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbCmColor.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// One corpus drawing per test, with the kit started as the bridge starts it.
class TableRoundTrip : public StartedKitConversionTest, public ::testing::WithParamInterface<std::filesystem::path> { };

using Records = std::map<std::string, std::string>;

std::string narrow(const OdString& text)
{
    return KvOdString(text);
}

// Names of records are compared as the tables compare them, without regard to case.
std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string nameOf(OdDbObjectId id)
{
    if (id.isNull())
        return "<none>";
    OdDbSymbolTableRecordPtr record = id.safeOpenObject(OdDb::kForRead, true);
    return upper(narrow(record->getName()));
}

// Every non-erased record of a kit table by upper-case name, with what describe says of it.
template <class Record, class Describe> Records recordsOf(OdDbObjectId tableId, Describe describe)
{
    Records records;
    OdDbSymbolTablePtr table = tableId.safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdSmartPtr<Record> record = it->getRecordId().safeOpenObject();
        const std::string name = upper(narrow(record->getName()));
        // The engine keeps no record without a name (the shape files some drawings list).
        if (name.empty())
            continue;
        std::ostringstream text;
        text.precision(12);
        describe(record.get(), text);
        records[name] = text.str();
    }
    return records;
}

Records stylesOf(OdDbDatabase* db)
{
    return recordsOf<OdDbTextStyleTableRecord>(
        db->getTextStyleTableId(), [](OdDbTextStyleTableRecord* style, std::ostringstream& text) {
            OdString typeface;
            bool bold = false;
            bool italic = false;
            int charset = 0;
            int pitch = 0;
            style->font(typeface, bold, italic, charset, pitch);
            // A style drawn by its typeface may come without a font file; the engine holds one for
            // every style, the default one for such a style.
            const std::string file = narrow(style->fileName());
            text << (file == "txt.shx" && !typeface.isEmpty() ? std::string() : file) << '|' << narrow(style->bigFontFileName()) << '|' << narrow(typeface)
                 << '|' << bold << italic << charset << '|' << style->isShapeFile() << style->isVertical()
                 << style->isBackwards() << style->isUpsideDown() << '|' << style->textSize() << '|' << style->xScale()
                 << '|' << style->obliquingAngle();
        });
}

Records linetypesOf(OdDbDatabase* db)
{
    return recordsOf<OdDbLinetypeTableRecord>(
        db->getLinetypeTableId(), [](OdDbLinetypeTableRecord* linetype, std::ostringstream& text) {
            text << narrow(linetype->comments()) << '|' << linetype->isScaledToFit() << '|' << linetype->numDashes();
            for (int i = 0; i < linetype->numDashes(); ++i) {
                text << '|' << linetype->dashLengthAt(i);
                if (linetype->shapeNumberAt(i) == 0 && linetype->textAt(i).isEmpty())
                    continue;
                text << " [" << nameOf(linetype->shapeStyleAt(i)) << ' ' << linetype->shapeNumberAt(i) << " \""
                     << narrow(linetype->textAt(i)) << "\" " << linetype->shapeOffsetAt(i).x << ','
                     << linetype->shapeOffsetAt(i).y << ' ' << linetype->shapeScaleAt(i) << ' '
                     << linetype->shapeRotationAt(i) << ' ' << linetype->shapeIsUcsOrientedAt(i) << ']';
            }
        });
}

Records layersOf(OdDbDatabase* db)
{
    return recordsOf<OdDbLayerTableRecord>(
        db->getLayerTableId(), [](OdDbLayerTableRecord* layer, std::ostringstream& text) {
            const OdCmColor colour = layer->color();
            // The engine keeps a palette colour as its table colour, so of two indexes with one
            // table colour (1 and 10, say) the lower comes back.
            if (colour.colorMethod() == OdCmEntityColor::kByACI) {
                TbCmColor engine;
                engine.setColorIndex(colour.colorIndex());
                text << "aci colour " << std::hex << engine.value << std::dec;
            } else {
                text << "rgb " << int(colour.red()) << ',' << int(colour.green()) << ',' << int(colour.blue());
            }
            text << '|' << layer->isFrozen() << layer->isOff() << layer->isLocked() << layer->isPlottable() << '|'
                 << int(layer->lineWeight()) << '|' << nameOf(layer->linetypeObjectId()) << '|'
                 << narrow(layer->description());
        });
}

// Every record of source is in target, described alike.
void expectContained(const Records& source, const Records& target, const char* kind)
{
    for (const auto& [name, description] : source) {
        auto found = target.find(name);
        if (found == target.end()) {
            ADD_FAILURE() << kind << ' ' << name << " is missing";
            continue;
        }
        EXPECT_EQ(found->second, description) << kind << ' ' << name;
    }
}

// The layer and linetype names of every entity of every block record, by handle.
std::map<OdUInt64, std::string> entityTablesOf(OdDbDatabase* db)
{
    std::map<OdUInt64, std::string> names;
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr records = blocks->newIterator(); !records->done(); records->step()) {
        OdDbBlockTableRecordPtr record = records->getRecordId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            if (!entity.isNull())
                names[OdUInt64(entity->objectId().getHandle())]
                    = nameOf(entity->layerId()) + "|" + nameOf(entity->linetypeId());
        }
    }
    return names;
}

} // namespace

// Every text style, linetype and layer of a drawing, read into the engine and written into a new
// kit database, is there alike, and again once that database is filed as DXF and read back.
TEST_P(TableRoundTrip, KeepsItsTablesThroughBothDrivers)
{
    const std::filesystem::path& path = GetParam();
    OdDbDatabasePtr source = readDxfFile(path, &services());
    database = std::make_unique<TbDbDatabase>();
    {
        KvOptDatabase reading(source.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        ASSERT_TRUE(reading.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    }
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    {
        KvOptDatabase writing(written.get(), database.get(), nullptr, KvStringA());
        ASSERT_TRUE(writing.Tb2Od());
    }

    const Records styles = stylesOf(source.get());
    const Records linetypes = linetypesOf(source.get());
    const Records layers = layersOf(source.get());
    expectContained(styles, stylesOf(written.get()), "text style");
    expectContained(linetypes, linetypesOf(written.get()), "linetype");
    expectContained(layers, layersOf(written.get()), "layer");

    // The entities converted both ways keep their layer and linetype by name.
    const std::map<OdUInt64, std::string> before = entityTablesOf(source.get());
    const std::map<OdUInt64, std::string> after = entityTablesOf(written.get());
    for (const auto& [handle, tables] : after) {
        auto found = before.find(handle);
        if (found != before.end()) {
            EXPECT_EQ(tables, found->second) << std::hex << handle;
        }
    }

    // The written database filed as DXF and read back holds the same records.
    OdStaticRxObject<kittest::MemoryStream> stream;
    written->writeFile(&stream, OdDb::kDxf, OdDb::kDHL_1027);
    OdDbDatabasePtr reread = services().createDatabase(false, OdDb::kEnglish);
    reread->setDatabaseLoading(true);
    OdDxfReader::read(*reread, stream.bytes().data(), stream.bytes().size());
    reread->setDatabaseLoading(false);
    expectContained(styles, stylesOf(reread.get()), "filed text style");
    expectContained(linetypes, linetypesOf(reread.get()), "filed linetype");
    expectContained(layers, layersOf(reread.get()), "filed layer");
}

INSTANTIATE_TEST_SUITE_P(Corpus, TableRoundTrip, ::testing::ValuesIn(corpusDxfFiles()),
    [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
        std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name + "_" + std::to_string(info.index);
    });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TableRoundTrip);
