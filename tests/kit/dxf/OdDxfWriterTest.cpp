// The DXF writer on drawings made in code: what it writes reads back equal in every version, texts
// travel in each version's encoding, opaque records go back only to their own version, and write
// errors reach the caller.
#include "DxfDatabaseDigest.h"
#include "DxfReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeKnotVector.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

template <class T> OdSmartPtr<T> Open(const OdDbObjectId& id)
{
    return OdSmartPtr<T>(T::cast(id.openObject(OdDb::kForWrite).get()));
}

OdDbObjectId Append(OdDbDatabase* db, OdDbEntity* entity, OdDbObjectId blockId = OdDbObjectId())
{
    OdDbBlockTableRecordPtr block = Open<OdDbBlockTableRecord>(blockId.isNull() ? db->getModelSpaceId() : blockId);
    entity->setDatabaseDefaults(db);
    return block->appendOdDbEntity(entity);
}

// True when the bytes are UTF-8 that starts and ends with whole characters.
bool WholeUtf8(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >= 0xF0 ? 4 : (lead >= 0xE0 ? 3 : (lead >= 0xC0 ? 2 : 0)));
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// The groups of the records of a DXF name in written bytes (code, value), record by record.
std::vector<std::vector<std::pair<int, std::string>>> Records(const std::string& bytes, const std::string& name)
{
    std::vector<std::vector<std::pair<int, std::string>>> records;
    bool in = false;
    for (const auto& [code, value] : dxftest::scanAsciiPairs(bytes)) {
        if (code == 0) {
            in = value == name;
            if (in) {
                records.emplace_back();
            }
            continue;
        }
        if (in) {
            records.back().emplace_back(code, value);
        }
    }
    return records;
}

} // namespace

TEST(OdDxfWriter, DrawingMadeInCodeReadsBackEqualInEveryVersion)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    // The application a layer transparency needs is registered in the file when the drawing lacks
    // it; registered here, the drawings compare one to one.
    bool registered = false;
    for (const auto& apps : Records(dxftest::writeDxf(db, OdDb::kDHL_1015), "APPID")) {
        registered = registered || std::count(apps.begin(), apps.end(), std::pair(2, std::string("AcCmTransparency")));
    }
    EXPECT_TRUE(registered);
    db->newRegApp(L"AcCmTransparency");
    for (const dxftest::WrittenVersion& version : dxftest::writtenVersions()) {
        SCOPED_TRACE(version.name);
        const std::string bytes = dxftest::writeDxf(db, version.version);
        OdStaticRxObject<dxftest::LogServices> log;
        OdDbDatabasePtr back = dxftest::readDxf(bytes, &log);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        EXPECT_EQ(dxftest::compareDigests(dxftest::digestFor(db, version.version),
                      dxftest::digestFor(back, version.version, db->handseed().value()), 1e-15),
            "");
        EXPECT_EQ(dxftest::compareHeaders(db, back, version.version, 1e-15), "");

        // The fields DXF keeps in extended data and entity data the comparison does not name.
        dxftest::expectMadeInCodeContent(back);
    }
}

TEST(OdDxfWriter, TextsTravelInTheEncodingOfTheVersion)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    db->setDWGCODEPAGE(CP_ANSI_1252);
    // Before 2007: the drawing's code page, characters outside it as \U+XXXX; later UTF-8. Long
    // texts come in pieces of at most 250 bytes, never cut inside a character or an escape.
    for (const auto& [version, expected] : { std::pair(OdDb::kDHL_1015, std::string("\\U+4E2D\\U+6587")),
             std::pair(OdDb::kDHL_1032, std::string("\xE4\xB8\xAD\xE6\x96\x87")) }) {
        const std::string bytes = dxftest::writeDxf(db, version);
        const auto mtexts = Records(bytes, "MTEXT");
        ASSERT_EQ(mtexts.size(), 1u);
        std::string joined;
        int pieces = 0;
        for (const auto& [code, value] : mtexts.front()) {
            if (code != 3 && code != 1) {
                continue;
            }
            EXPECT_LE(value.size(), 250u);
            // A piece ends after a whole character: no escape or UTF-8 sequence is cut.
            const std::size_t escape = value.rfind("\\U+");
            EXPECT_TRUE(escape == std::string::npos || value.size() - escape >= 7) << value;
            if (version != OdDb::kDHL_1015) {
                EXPECT_TRUE(WholeUtf8(value)) << pieces;
            }
            joined += value;
            ++pieces;
        }
        EXPECT_GE(pieces, 2);
        EXPECT_NE(joined.find(expected), std::string::npos);
        // The control characters and carets travel escaped.
        EXPECT_NE(joined.find("^ J line"), std::string::npos);
        OdDbDatabasePtr back = dxftest::readDxf(bytes);
        for (OdDbObjectIteratorPtr it = Open<OdDbBlockTableRecord>(back->getModelSpaceId())->newIterator();
             !it->done(); it->step()) {
            if (const OdDbMText* mtext = OdDbMText::cast(it->entity()).get()) {
                EXPECT_EQ(mtext->contents(), dxftest::longText());
            }
        }
    }
}

TEST(OdDxfWriter, ControlCharactersAndCaretsComeBack)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdDbTextPtr text = OdDbText::createObject();
    const OdString value(L"tab\there ^ caret ^J\r\nend");
    text->setTextString(value);
    Append(db, text);
    const std::string bytes = dxftest::writeDxf(db, OdDb::kDHL_1024);
    const auto texts = Records(bytes, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    bool seen = false;
    for (const auto& [code, written] : texts.front()) {
        if (code == 1) {
            EXPECT_EQ(written, "tab^Ihere ^  caret ^ J^M^Jend");
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
    OdDbDatabasePtr back = dxftest::readDxf(bytes);
    OdDbObjectIteratorPtr it = Open<OdDbBlockTableRecord>(back->getModelSpaceId())->newIterator();
    ASSERT_FALSE(it->done());
    EXPECT_EQ(OdDbText::cast(it->entity())->textString(), value);
}

TEST(OdDxfWriter, RealsInTheShortestFormThatKeepsThem)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    const struct {
        double value;
        const char* written;
    } cases[] = {
        { 0.0, "0.0" },
        { 1.0, "1.0" },
        { -2.5, "-2.5" },
        { 0.1, "0.1" },
        { 1e20, "1e+20" },
        { 1.0 / 3.0, "0.3333333333333333" },
        // 17 digits would keep this one exactly; 16 are the precision asked for.
        { 0.30000000000000004, "0.3" },
        { 123456789.123, "123456789.123" },
    };
    for (const auto& c : cases) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(c.value, 0, 0));
        Append(db, line);
    }
    const auto lines = Records(dxftest::writeDxf(db, OdDb::kDHL_1032), "LINE");
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const auto& [code, written] : lines[i]) {
            if (code == 10) {
                EXPECT_EQ(written, cases[i].written);
            }
        }
    }
}

TEST(OdDxfWriter, OpaqueRecordsGoBackOnlyToTheirVersionAndAsProxiesToOthers)
{
    // An entity the kit does not model, read from a 2004 file.
    const std::vector<std::pair<int, std::string>> groups = { { 100, "AcDbMyShape" }, { 10, "1.5" }, { 20, "2.25" },
        { 90, "7" }, { 1, "payload" }, { 330, "1F" }, { 40, "0.125" } };
    std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
                      "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nMYSHAPE\n2\nAcDbMyShape\n3\nMyApp\n90\n1\n91\n1\n280\n0\n"
                      "281\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nMYSHAPE\n5\n80\n100\nAcDbEntity\n8\n0\n";
    for (const auto& [code, value] : groups) {
        dxf += std::to_string(code) + "\n" + value + "\n";
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(dxf, &log);
    db->setAppServices(&log);

    const auto same = Records(dxftest::writeDxf(db, OdDb::kDHL_1018), "MYSHAPE");
    ASSERT_EQ(same.size(), 1u);
    const auto& written = same.front();
    const auto own = std::find(written.begin(), written.end(), std::pair<int, std::string>(100, "AcDbMyShape"));
    ASSERT_NE(own, written.end());
    // The groups after the entity's common data, byte for byte (the handle reference included).
    const std::vector<std::pair<int, std::string>> ownGroups(own, written.end());
    EXPECT_EQ(ownGroups, groups);

    // Another version gets a proxy entity of the class in its place, at its handle, without the
    // groups it cannot take; the class stays listed for the proxy.
    log.lines.clear();
    const std::string other = dxftest::writeDxf(db, OdDb::kDHL_1027);
    EXPECT_TRUE(Records(other, "MYSHAPE").empty());
    const auto proxies = Records(other, "ACAD_PROXY_ENTITY");
    ASSERT_EQ(proxies.size(), 1u);
    EXPECT_NE(std::find(proxies.front().begin(), proxies.front().end(), std::pair<int, std::string>(5, "80")),
        proxies.front().end());
    EXPECT_EQ(std::find(proxies.front().begin(), proxies.front().end(), std::pair<int, std::string>(1, "payload")),
        proxies.front().end());
    EXPECT_NE(other.find("AcDbMyShape"), std::string::npos);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines.front().find(": MYSHAPE entity written as a proxy entity without graphics (it draws nothing)"),
        std::string::npos)
        << log.lines.front();
    EXPECT_NE(log.lines.front().find("AC1027"), std::string::npos);
}

// A hatch is solid when its file says so (group 70), whatever its pattern name: a gradient fill
// named "SOLID,_O" stays a solid fill without pattern data in every version, also in those that
// drop its gradient.
TEST(OdDxfWriter, HatchMarkedSolidStaysSolidWhateverItsName)
{
    const std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n0\nENDSEC\n"
                            "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\n80\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n"
                            "10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID,_O\n70\n1\n71\n0\n91\n1\n"
                            "92\n3\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n97\n0\n"
                            "75\n1\n76\n1\n98\n0\n450\n1\n451\n0\n452\n0\n453\n2\n460\n0\n461\n0\n462\n0\n"
                            "463\n0\n63\n5\n463\n1\n63\n2\n470\nLINEAR\n0\nENDSEC\n0\nEOF\n";
    OdDbDatabasePtr db = dxftest::readDxf(dxf);
    OdDbHatchPtr read = Open<OdDbHatch>(db->getOdDbObjectId(OdDbHandle(0x80)));
    ASSERT_FALSE(read.isNull());
    EXPECT_TRUE(read->isSolidFill());
    read.release();
    for (const dxftest::WrittenVersion& version : dxftest::writtenVersions()) {
        SCOPED_TRACE(version.name);
        const std::string bytes = dxftest::writeDxf(db, version.version);
        for (const auto& record : Records(bytes, "HATCH")) {
            EXPECT_EQ(std::count(record.begin(), record.end(), std::pair<int, std::string>(70, "1")), 1);
            for (const auto& [code, value] : record) {
                EXPECT_NE(code, 52) << "pattern data of a solid fill";
            }
        }
        OdDbDatabasePtr back = dxftest::readDxf(bytes);
        OdDbHatchPtr hatch = Open<OdDbHatch>(back->getOdDbObjectId(OdDbHandle(0x80)));
        ASSERT_FALSE(hatch.isNull());
        EXPECT_TRUE(hatch->isSolidFill());
        EXPECT_EQ(Narrow(hatch->patternName()), "SOLID,_O");
    }
}

TEST(OdDxfWriter, DatabaseWithoutContentGivesAReadableFile)
{
    // No tables, no dictionaries: the sections are there, empty; the reader completes the drawing.
    OdDbDatabasePtr empty = OdDbDatabase::createObject();
    const std::string bytes = dxftest::writeDxf(empty, OdDb::kDHL_1015);
    EXPECT_NE(bytes.find("ENTITIES"), std::string::npos);
    OdDbDatabasePtr back = dxftest::readDxf(bytes);
    EXPECT_FALSE(back->getModelSpaceId().isNull());
}

TEST(OdDxfWriter, RefusesVersionsItDoesNotWrite)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    for (const OdDb::DwgVersion version : { OdDb::kDHL_1009, OdDb::kDHL_1014, static_cast<OdDb::DwgVersion>(24) }) {
        OdStaticRxObject<dxftest::MemoryStream> stream;
        try {
            db->writeFile(&stream, OdDb::kDxf, version);
            ADD_FAILURE() << "version " << version << " written";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eNotImplementedYet);
            EXPECT_NE(Narrow(e.description()).find(std::to_string(version)), std::string::npos);
        }
        EXPECT_TRUE(stream.bytes().empty());
    }
}

TEST(OdDxfWriter, StreamFailuresReachTheCaller)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    const std::size_t size = dxftest::writeDxf(db, OdDb::kDHL_1015).size();
    // A stream that takes only part of the file, or whose flush fails, fails the write.
    for (const std::size_t limit : { std::size_t(0), size / 2, size - 1 }) {
        OdStaticRxObject<dxftest::MemoryStream> stream;
        stream.failAfter(limit);
        EXPECT_THROW(db->writeFile(&stream, OdDb::kDxf, OdDb::kDHL_1015), OdError) << limit;
    }
    OdStaticRxObject<dxftest::MemoryStream> flushing;
    flushing.failFlush();
    EXPECT_THROW(db->writeFile(&flushing, OdDb::kDxf, OdDb::kDHL_1015), OdError);
    // A whole write flushes once, at its end.
    OdStaticRxObject<dxftest::MemoryStream> stream;
    db->writeFile(&stream, OdDb::kDxf, OdDb::kDHL_1015);
    EXPECT_EQ(stream.bytes().size(), size);
    EXPECT_EQ(stream.flushes(), 1u);
}

TEST(OdDxfWriter, ThumbnailOnlyWhenAskedAndPresent)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    EXPECT_EQ(dxftest::writeDxf(db, OdDb::kDHL_1018, true).find("THUMBNAILIMAGE"), std::string::npos);
    const unsigned char bitmap[300] = { 40, 0, 0, 0, 1, 2, 3 };
    db->setThumbnailBitmap(bitmap, sizeof(bitmap));
    EXPECT_EQ(dxftest::writeDxf(db, OdDb::kDHL_1018, false).find("THUMBNAILIMAGE"), std::string::npos);
    OdDbDatabasePtr back = dxftest::readDxf(dxftest::writeDxf(db, OdDb::kDHL_1018, true));
    ASSERT_EQ(back->thumbnailBitmap().size(), sizeof(bitmap));
    const bool same = std::equal(bitmap, bitmap + sizeof(bitmap), back->thumbnailBitmap().begin());
    EXPECT_TRUE(same);
}

TEST(OdDxfWriter, IndependentReaderOpensTheDrawingMadeInCode)
{
    bool hasEzdxf = false;
    const std::string python = dxftest::pythonWithEzdxf(hasEzdxf);
    if (python.empty()) {
        GTEST_SKIP() << "no Python";
    }
    ASSERT_TRUE(hasEzdxf) << "Python without the ezdxf package (Debian python3-ezdxf)";
    OdDbDatabasePtr db = dxftest::madeInCode();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kv_dxf_writer_made_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const dxftest::WrittenVersion& version : dxftest::writtenVersions()) {
        SCOPED_TRACE(version.name);
        const std::filesystem::path out = dir / (std::string(version.name) + ".dxf");
        {
            std::ofstream file(out, std::ios::binary);
            file << dxftest::writeDxf(db, version.version);
        }
        EXPECT_EQ(dxftest::ezdxfAuditErrors(python, out.string()), "");
    }
    std::filesystem::remove_all(dir);
}
