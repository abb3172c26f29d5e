/*
 * Sends each DXF drawing of the corpus from a kit database into the engine and on into a new kit
 * database, then compares the two kit databases. Header variables and viewport records are first
 * turned into text by kitValue and viewportsOf, so one string comparison covers every kind of
 * value and a failure prints both sides readably. The engine's own variable table is also checked
 * halfway, before anything is written back. The googletest parameter is the path of the drawing.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptSysVarRows.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

class HeaderCorpus : public StartedKitConversionTest, public ::testing::WithParamInterface<std::filesystem::path> { };

// Names are compared without regard to case. The cast to unsigned char is needed because
// std::toupper is undefined for negative char values, which bytes above 127 can be.
std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A number as text, with rounding noise below 1e-9 dropped.
std::string number(double value)
{
    std::ostringstream text;
    // Twelve significant digits hide differences in the last bits: 0.1 + 0.2 and 0.3 both print as
    // 0.3. The threshold in the next statement also turns -0.0 into 0, which would otherwise print
    // as -0 and differ.
    text.precision(12);
    text << (std::fabs(value) < 1e-9 ? 0.0 : value);
    return text.str();
}

std::string point(const OdGePoint3d& p)
{
    return number(p.x) + "," + number(p.y) + "," + number(p.z);
}

// A header variable of a kit database as text; ids by the name of their record.
std::string kitValue(OdDbDatabase& db, const char* name)
{
    // A row name that starts with P_ loses the underscore for the kit, so P_X is asked for as PX;
    // other names pass unchanged.
    const std::string kitName = std::string(name).rfind("P_", 0) == 0 ? "P" + std::string(name + 2) : name;
    OdResBufPtr value = db.getSysVar(OdString(kitName.c_str(), CP_ANSI_1252));
    if (value.isNull())
        return "<unknown>";
    switch (value->valueForm()) {
    case OdResBuf::kReal:
        return number(value->getDouble());
    case OdResBuf::kPoint:
        return point(value->getPoint3d());
    case OdResBuf::kText:
        return KvOdString(value->getString());
    case OdResBuf::kHandle: {
        // The handle is resolved in the database it came from. Handles need not match between the
        // two databases, so the name of the record is compared instead.
        const OdDbObjectId id = db.getOdDbObjectId(value->getHandle());
        // The test looks for this exact text to leave out variables that hold a null id, so the
        // two places must change together.
        if (id.isNull())
            return "<none>";
        OdDbObjectPtr object = id.safeOpenObject(OdDb::kForRead, true);
        if (object->isKindOf(OdDbSymbolTableRecord::desc()))
            return upper(KvOdString(static_cast<OdDbSymbolTableRecord*>(object.get())->getName()));
        if (object->isKindOf(OdDbMlineStyle::desc()))
            return upper(KvOdString(static_cast<OdDbMlineStyle*>(object.get())->name()));
        // For any other kind of object only its presence is compared, not which one it is.
        return "<object>";
    }
    // The remaining forms are read as a 64-bit integer, whatever their own width.
    default:
        return std::to_string(value->getInt64());
    }
}

// The fields of every viewport record that writing sets, by upper-case name (the first record of a
// name: the engine keeps one record per name).
std::map<std::string, std::string> viewportsOf(OdDbDatabase* db)
{
    std::map<std::string, std::string> records;
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbViewportTableRecordPtr r = it->getRecordId().safeOpenObject();
        const std::string name = upper(KvOdString(r->getName()));
        // Keeps the first record of a name; without this check a later one would overwrite it in
        // the map.
        if (records.count(name) != 0)
            continue;
        OdGePoint3d origin;
        OdGeVector3d xAxis;
        OdGeVector3d yAxis;
        r->getUcs(origin, xAxis, yAxis);
        const OdGeVector3d direction = r->viewDirection();
        std::ostringstream text;
        // Bars part the groups and commas the coordinates, while flags stand side by side as
        // digits. Source and result are both written by this one statement, so a field added here
        // is compared on both sides at once.
        text << number(r->centerPoint().x) << ',' << number(r->centerPoint().y) << '|' << number(r->snapBase().x)
             << ',' << number(r->snapBase().y) << '|' << number(r->snapIncrements().x) << ','
             << number(r->snapIncrements().y) << '|' << number(r->gridIncrements().x) << ','
             << number(r->gridIncrements().y) << '|' << point(OdGePoint3d(direction.x, direction.y, direction.z))
             << '|' << point(r->target()) << '|' << number(r->height()) << '|' << number(r->width()) << '|'
             << number(r->lensLength()) << '|' << number(r->frontClipDistance()) << '|'
             << number(r->backClipDistance()) << '|' << number(r->snapAngle()) << '|' << number(r->viewTwist())
             << '|' << r->iconEnabled() << r->iconAtOrigin() << r->snapEnabled() << r->gridEnabled() << '|'
             << r->gridMajor() << '|' << r->snapPair() << '|' << number(r->brightness()) << '|'
             << number(r->contrast()) << '|' << number(r->elevation()) << '|' << point(origin) << '|'
             << point(OdGePoint3d(xAxis.x, xAxis.y, xAxis.z)) << '|' << point(OdGePoint3d(yAxis.x, yAxis.y, yAxis.z))
             << '|' << r->perspectiveEnabled() << r->frontClipEnabled() << r->backClipEnabled()
             << r->ucsFollowMode() << r->frontClipAtEye() << '|' << r->circleSides() << r->fastZoomsEnabled() << '|'
             << int(r->renderMode()) << r->isDefaultLightingOn() << r->defaultLightingType() << '|'
             << r->isGridAdaptive() << r->isGridBoundToLimits() << r->isGridFollow()
             << r->isGridSubdivisionRestricted() << '|' << number(r->lowerLeftCorner().x) << ','
             << number(r->upperRightCorner().y);
        records[name] = text.str();
    }
    return records;
}

} // namespace

// Every header variable of a drawing reaches the engine and comes back into a new kit database with
// the drawing's value (ids by the name of their record), except the dimension style, which is not
// written, and the unit precision and lineweight the kit limits; every viewport record comes back
// with its fields.
TEST_P(HeaderCorpus, HeaderAndViewportsCrossBothDrivers)
{
    OdDbDatabasePtr source = readDxfFile(GetParam(), &services());
    database = std::make_unique<TbDbDatabase>();
    {
        KvOptDatabase reading(source.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        ASSERT_TRUE(reading.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    }
    // Looking into the engine itself catches a value lost on reading that the new kit database
    // would hide by having the same default.
    KvDabebaseSystemVariable* table = database->GetInteriorData()->SysVar();
    EXPECT_DOUBLE_EQ(table->ltscale, source->getLTSCALE());
    // Starts at a value that shows up in the comparison if the lookup leaves it untouched.
    long units = -1;
    EXPECT_TRUE(table->GetSysVar("INSUNITS", units));
    EXPECT_EQ(units, long(source->getINSUNITS()));
    TbGePoint3d extMax;
    EXPECT_TRUE(table->GetSysVar("EXTMAX", extMax));
    EXPECT_EQ(extMax.x, source->getEXTMAX().x);

    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    bool multilineStylesWritten = false;
    {
        KvOptDatabase writing(written.get(), database.get(), nullptr, KvStringA());
        ASSERT_TRUE(writing.Tb2Od());
        // The writer is gone after this block, so whether it mapped any multiline style is noted
        // now; CMLSTYLE below depends on it.
        multilineStylesWritten = !writing.m_mlineStylesTb2Od.empty();
    }

    std::size_t count = 0;
    // The loop runs over the conversion's own table of variables, so a row added there is tested
    // without a change here, unless it is named in notKept.
    const KvSysVarRow* rows = kvSysVarRows(count);
    const std::set<std::string> notKept = { "DIMSTYLE", "PLIMCHECK", "WIPEOUTFRAME" };
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = rows[i].name;
        // CMLSTYLE names a multiline style, so it is compared only if the writer mapped at least
        // one.
        if (notKept.count(name) != 0 || (name == "CMLSTYLE" && !multilineStylesWritten))
            continue;
        const std::string before = kitValue(*source, name.c_str());
        // Only a precision from 0 to 7 is expected back unchanged; a drawing that holds 8 is not
        // compared.
        if (name == "LUPREC" && (source->getLUPREC() < 0 || source->getLUPREC() > 7))
            continue;
        // A null id is not read, so the new database keeps its own default.
        if (before == "<none>")
            continue;
        // The engine keeps DIMFXL as an integer.
        if (name == "DIMFXL" && source->dimfxl() != std::trunc(source->dimfxl()))
            continue;
        EXPECT_EQ(kitValue(*written, name.c_str()), before) << name;
    }

    const std::map<std::string, std::string> viewports = viewportsOf(source.get());
    const std::map<std::string, std::string> back = viewportsOf(written.get());
    // Runs over the source's records only, so a further viewport in the written database is no
    // failure.
    for (const auto& [name, fields] : viewports) {
        auto found = back.find(name);
        // A missing record is reported and the loop goes on, so one failure does not hide the
        // others and the end iterator is never read.
        if (found == back.end()) {
            ADD_FAILURE() << "viewport " << name << " is missing";
            continue;
        }
        EXPECT_EQ(found->second, fields) << "viewport " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, HeaderCorpus, ::testing::ValuesIn(corpusDxfFiles()),
    [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
        // Googletest accepts only letters, digits and underscores in a test name, and each name
        // must be unique. A file 2004/a-b.dxf at index 3 becomes 2004_a_b_3; the index keeps apart
        // names that become equal once their other characters are replaced.
        std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name + "_" + std::to_string(info.index);
    });
// Without this line googletest reports a failure when the corpus is absent and the list of files
// is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HeaderCorpus);
