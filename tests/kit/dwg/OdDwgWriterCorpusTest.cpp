// The DWG writer against the shared drawings: every drawing read (DWG or DXF), written in each
// version and read again gives the same database, apart from what the version cannot hold.
#include "DwgReadSupport.h"
#include "DxfDatabaseDigest.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDbDate.h"
#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbOpaqueData.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgContainer.h"
#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgObjectMap.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgWriter.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

// The versions the DWG writer writes.
const std::vector<dxftest::WrittenVersion>& DwgVersions()
{
    static const std::vector<dxftest::WrittenVersion> versions
        = { { OdDb::kDHL_1015, "AC1015" }, { OdDb::kDHL_1018, "AC1018" }, { OdDb::kDHL_1021, "AC1021" },
              { OdDb::kDHL_1024, "AC1024" }, { OdDb::kDHL_1027, "AC1027" }, { OdDb::kDHL_1032, "AC1032" } };
    return versions;
}

struct Case {
    std::string path;
    dxftest::WrittenVersion version;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    std::vector<std::string> files = dwgtest::corpusDwgFiles();
    const std::vector<std::string> dxf = dxftest::corpusDxfFiles();
    files.insert(files.end(), dxf.begin(), dxf.end());
    for (const std::string& path : files) {
        for (const dxftest::WrittenVersion& version : DwgVersions()) {
            cases.push_back({ path, version });
        }
    }
    // Without the shared drawings one case stands for the set and skips.
    if (cases.empty()) {
        cases.push_back({ std::string(), DwgVersions().front() });
    }
    return cases;
}

// A test name: every character other than a letter or digit becomes '_'.
std::string Identifier(std::string name)
{
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    if (info.param.path.empty()) {
        return "NoCorpus";
    }
    const std::filesystem::path p(info.param.path);
    std::string name
        = dxftest::testNameOf(info.param.path) + "_" + p.extension().string().substr(1) + "_" + info.param.version.name;
    return Identifier(name);
}

// A text with its "\U+XXXX" escapes as the characters they stand for (UTF-8).
std::string WithoutUnicodeEscapes(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size()
            && std::all_of(text.begin() + i + 3, text.begin() + i + 7,
                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
            const unsigned long unit = std::stoul(text.substr(i + 3, 4), nullptr, 16);
            if (unit < 0x80) {
                out += char(unit);
            } else if (unit < 0x800) {
                out += char(0xC0 | (unit >> 6));
                out += char(0x80 | (unit & 0x3F));
            } else {
                out += char(0xE0 | (unit >> 12));
                out += char(0x80 | ((unit >> 6) & 0x3F));
                out += char(0x80 | (unit & 0x3F));
            }
            i += 6;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool IsRecordClass(const std::string& name)
{
    static const std::set<std::string> records
        = { "LAYER", "LTYPE", "STYLE", "VIEW", "UCS", "VPORT", "APPID", "DIMSTYLE", "BLOCK_RECORD" };
    return records.count(name) != 0;
}

// The boundary of an image that is not clipped (71, 91, 14), where it is the whole image's rectangle.
void DropTheWholeImageBoundary(std::vector<dxftest::Fact>& facts)
{
    const auto number = [&facts](const char* key, int nth = 0) {
        for (const dxftest::Fact& f : facts) {
            if (f.key == key && nth-- == 0) {
                return f.number;
            }
        }
        return std::nan("");
    };
    const auto pixels = [](double size) { return size > 0.0 ? size : 1.0; };
    const bool whole = number("280") == 0.0 && number("71") == 1.0 && number("14.x") == -0.5
        && number("14.y") == -0.5 && number("14.x", 1) == pixels(number("13.x")) - 0.5
        && number("14.y", 1) == pixels(number("13.y")) - 0.5;
    if (whole) {
        facts.erase(std::remove_if(facts.begin(), facts.end(),
                        [](const dxftest::Fact& f) {
                            return f.key == "71" || f.key == "91" || f.key.rfind("14.", 0) == 0;
                        }),
            facts.end());
    }
}

// What a DWG file cannot hold of a drawing read from a DXF file, taken out of a digest:
// - the name of a shape (a DWG file keeps its number; the name needs the shape file),
// - the number of a viewport (the place of the viewport in its layout),
// - a leader's colour for ByBlock (kept by files of R14 and older only),
// - coordinate groups of extended data without their point (1020 to 1039 alone, which old DXF
//   files have): extended data of a DWG file keeps whole points only,
// - the "referenced" flag (64) of table records, which the DWG reader does not take,
// - before 2004, the pattern name of a solid gradient fill (the file keeps it as "SOLID"),
// - before 2018, the columns of a multiline text (75, 76, 78, 79, 48, 49, 50: the entity gains
//   them in 2018),
// - from 2010 on, the size of a leader's annotation (40, 41: the entity keeps it up to 2007),
// - before 2018, the multiline text of an attribute (101 and its groups: the file keeps the
//   attribute's single-line text),
// - in files of 8-bit texts, the difference between a character and its "\U+XXXX" escape, which
//   such a file writes for both,
// - the clip boundary of an image that is not clipped, when it is the whole image: a DWG file
//   holds a boundary for every image, the whole image's where the drawing gives none.
void DropWhatDwgCannotHold(std::vector<dxftest::ObjectDigest>& digest, OdDb::DwgVersion version)
{
    for (dxftest::ObjectDigest& object : digest) {
        auto& facts = object.facts;
        if (object.className == "IMAGE") {
            DropTheWholeImageBoundary(facts);
        }
        if ((object.className == "ATTRIB" || object.className == "ATTDEF") && version < OdDb::kDHL_1032) {
            const auto embedded = std::find_if(
                facts.begin(), facts.end(), [](const dxftest::Fact& f) { return f.key == "101"; });
            const auto named = std::find_if(embedded, facts.end(), [](const dxftest::Fact& f) {
                return !f.key.empty() && std::isalpha(static_cast<unsigned char>(f.key.front()));
            });
            facts.erase(embedded, named);
        }
        if (version < OdDb::kDHL_1021) {
            for (dxftest::Fact& f : facts) {
                f.text = WithoutUnicodeEscapes(f.text);
            }
        }
        const bool solidHatch = object.className == "HATCH"
            && std::any_of(
                facts.begin(), facts.end(), [](const dxftest::Fact& f) { return f.key == "70" && f.number == 1.0; });
        facts.erase(std::remove_if(facts.begin(), facts.end(),
                        [&object, version, solidHatch](const dxftest::Fact& f) {
                            const bool strayCoordinate = f.key.size() == 4 && f.key >= "1020" && f.key <= "1039";
                            static const std::set<std::string> columns = { "75", "76", "78", "79", "48", "49", "50" };
                            const bool mtextColumn
                                = object.className == "MTEXT" && version < OdDb::kDHL_1032 && columns.count(f.key) != 0;
                            const bool leaderSize = object.className == "LEADER" && version >= OdDb::kDHL_1024
                                && (f.key == "40" || f.key == "41");
                            return (object.className == "SHAPE" && (f.key == "2" || f.key == "name"))
                                || (object.className == "VIEWPORT" && f.key == "69")
                                || (object.className == "LEADER" && f.key == "77")
                                || (solidHatch && f.key == "2" && version < OdDb::kDHL_1018) || strayCoordinate
                                || mtextColumn || leaderSize;
                        }),
            facts.end());
        if (IsRecordClass(object.className)) {
            for (dxftest::Fact& f : facts) {
                if (f.key == "70") {
                    f.number = static_cast<double>(static_cast<long long>(f.number) & ~64LL);
                }
            }
        }
    }
}

// A DWG file keeps a spline's fit data or its control data, not both: the fit data before 2013
// (when there are any) and, from 2013 on, the data of the spline's definition method. The other
// set is taken out of the digest.
void DropTheSplineDataDwgLeavesOut(std::vector<dxftest::ObjectDigest>& digest, OdDbDatabase* db, OdDb::DwgVersion version)
{
    static const std::set<std::string> control = { "40", "10.x", "10.y", "10.z", "41" };
    static const std::set<std::string> fit
        = { "11.x", "11.y", "11.z", "12.x", "12.y", "12.z", "13.x", "13.y", "13.z", "44" };
    static const std::set<std::string> controlCounts = { "72", "73" };
    static const std::set<std::string> fitCounts = { "74" };
    for (dxftest::ObjectDigest& object : digest) {
        OdDbSplinePtr spline = OdDbSpline::cast(db->getOdDbObjectId(OdDbHandle(object.handle)).openObject().get());
        if (spline.isNull() || !spline->hasFitData() || spline->numControlPoints() == 0) {
            continue;
        }
        const bool keepsFit = version < OdDb::kDHL_1027 || spline->splineMethod() == OdDbSpline::kFitPoints;
        const std::set<std::string>& left = keepsFit ? control : fit;
        const std::set<std::string>& counts = keepsFit ? controlCounts : fitCounts;
        for (dxftest::Fact& f : object.facts) {
            if (counts.count(f.key) != 0) {
                f.number = 0.0;
            }
        }
        object.facts.erase(std::remove_if(object.facts.begin(), object.facts.end(),
                               [&left](const dxftest::Fact& f) { return left.count(f.key) != 0; }),
            object.facts.end());
    }
}

std::vector<dxftest::ObjectDigest> DwgDigest(OdDbDatabase* db, OdDb::DwgVersion version, OdUInt64 skipFrom)
{
    std::vector<dxftest::ObjectDigest> digest = dxftest::digestFor(db, version, skipFrom, &OdDwgWriter::recordName, &OdDwgWriter::standIn);
    DropWhatDwgCannotHold(digest, version);
    DropTheSplineDataDwgLeavesOut(digest, db, version);
    return digest;
}

class OdDwgWriterRoundTrip : public testing::TestWithParam<Case> { };

TEST_P(OdDwgWriterRoundTrip, ReadsBackEqual)
{
    const Case& c = GetParam();
    if (c.path.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    const bool dwg = std::filesystem::path(c.path).extension() == ".dwg";
    const std::string source = dxftest::readFile(c.path);
    OdDbDatabasePtr first;
    try {
        first = dwg ? dwgtest::readDwg(source) : dxftest::readDxf(source);
    } catch (const OdError& e) {
        if (e.code() == eNotImplementedYet) {
            GTEST_SKIP() << "the reader does not read it: " << Narrow(e.description());
        }
        throw;
    }
    const dxftest::ReadBack back = dxftest::writeAndReadBack(
        first, c.version.version,
        [](OdDbDatabase* db, OdDb::DwgVersion version) { return dwgtest::writeDwg(db, version, true); },
        &dwgtest::readDwg);
    ASSERT_EQ(back.failure, "");
    const OdDbDatabasePtr& second = back.db;
    // What the writer wrote reads without a check value, sentinel, skipped-object or reference line.
    for (const std::string& line : back.log) {
        ADD_FAILURE() << "reader: " << line;
    }
    EXPECT_EQ(second->originalFileVersion(), c.version.version);
    EXPECT_GE(second->handseed().value(), first->handseed().value());
    EXPECT_EQ(dxftest::compareDigests(DwgDigest(first, c.version.version, ~OdUInt64(0)),
                  DwgDigest(second, c.version.version, first->handseed().value()), 1e-15),
        "");
    // The file keeps universal creation and update times; the local ones come back equal to them.
    first->setTDCREATE(first->getTDUCREATE());
    first->setTDUPDATE(first->getTDUUPDATE());
    // A drawing without a code page has its texts written in ANSI_1252, and the file says so.
    if (first->getDWGCODEPAGE() <= CP_UNDEFINED || first->getDWGCODEPAGE() >= CP_CNT) {
        first->setDWGCODEPAGE(CP_ANSI_1252);
    }
    EXPECT_EQ(dxftest::compareHeaders(first, second, c.version.version, 1e-15, &OdDwgWriter::recordName), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, OdDwgWriterRoundTrip, testing::ValuesIn(Cases()), CaseName);

// The handles of an object map.
std::set<OdUInt64> MapHandles(const std::string& bytes)
{
    OdDbDatabasePtr scratch = OdDbDatabase::createObject();
    OdDwgReadContext ctx(*scratch);
    OdDwgFile file;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    odDwgOpenContainer(data, bytes.size(), file, ctx);
    std::set<OdUInt64> handles;
    for (const OdDwgObjectMap::Entry& e : OdDwgObjectMap::read(file.handles, file.objects.size(), ctx)) {
        handles.insert(e.handle);
    }
    return handles;
}

TEST(OdDwgWriterCorpus, SampleKeepsItsHandlesHeaderAndSize)
{
    const std::string original = dwgtest::corpusBytes("libredwg/sample_2000.dwg");
    if (original.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdDbDatabasePtr db = dwgtest::readDwg(original);
    const std::string written = dwgtest::writeDwg(db, OdDb::kDHL_1015, true);
    const std::set<OdUInt64> before = MapHandles(original);
    const std::set<OdUInt64> after = MapHandles(written);
    for (OdUInt64 h : before) {
        EXPECT_TRUE(after.count(h) != 0) << std::hex << "handle " << h << " is not in the written object map";
    }
    OdDbDatabasePtr back = dwgtest::readDwg(written);
    EXPECT_EQ(dxftest::compareHeaders(db, back, OdDb::kDHL_1015, 0.0, &OdDwgWriter::recordName), "");
    EXPECT_EQ(Narrow(back->getFINGERPRINTGUID()), Narrow(db->getFINGERPRINTGUID()));
    EXPECT_EQ(back->getTDUCREATE(), db->getTDUCREATE());
    EXPECT_GE(written.size(), original.size() / 2);
    EXPECT_LE(written.size(), original.size() * 3 / 2);
    EXPECT_EQ(back->thumbnailBitmap().size(), db->thumbnailBitmap().size());
}

// The opaque records of a database by handle: their version, fixed type number (a class number is
// the place of the class in the list the writer makes), data bits, texts and references (as
// handles).
std::map<OdUInt64, std::string> OpaqueRecords(OdDbDatabase* db)
{
    std::map<OdUInt64, std::string> out;
    for (const OdDbObjectId& id : db->allObjectIds()) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        const OdDbOpaqueData* data = object.isNull() ? nullptr : OdDbWritePlan::opaqueDataOf(object);
        if (data == nullptr || !data->hasDwgData()) {
            continue;
        }
        std::string text = std::to_string(data->dwgVersion) + "/"
            + std::to_string(data->dwgType < 500 ? data->dwgType : 0) + "/" + std::to_string(data->dwgDataBits) + ":";
        text.append(reinterpret_cast<const char*>(data->dwgData.data()), data->dwgData.size());
        text += "/" + std::to_string(data->dwgStringBits) + ":";
        text.append(reinterpret_cast<const char*>(data->dwgStrings.data()), data->dwgStrings.size());
        for (const OdDbOpaqueData::Reference& r : data->dwgReferences) {
            text += "/" + std::to_string(r.code) + ">" + std::to_string(r.id.isNull() ? 0 : r.id.getHandle().value());
        }
        out[id.getHandle().value()] = text;
    }
    return out;
}

// The drawings of each version the writer writes, to be written again in their own version.
std::vector<std::string> OwnVersionFiles()
{
    std::vector<std::string> files;
    for (const std::string& path : dwgtest::corpusDwgFiles()) {
        const std::string folder = std::filesystem::path(path).parent_path().filename().string();
        if (folder == "2004" || folder == "2007" || folder == "2010" || folder == "2013" || folder == "2018"
            || path.find("sample_2018.dwg") != std::string::npos
            || path.find("acadsharp/empty.dwg") != std::string::npos) {
            files.push_back(path);
        }
    }
    if (files.empty()) {
        files.push_back(std::string());
    }
    return files;
}

std::string FileCaseName(const testing::TestParamInfo<std::string>& info)
{
    if (info.param.empty()) {
        return "NoCorpus";
    }
    return Identifier(dxftest::testNameOf(info.param));
}

class OdDwgWriterOwnVersion : public testing::TestWithParam<std::string> { };

// A drawing written again in its own version keeps every handle of its object map and every opaque
// record bit for bit (its entity data the round trip above compares).
TEST_P(OdDwgWriterOwnVersion, KeepsHandlesAndOpaqueRecords)
{
    const std::string& path = GetParam();
    if (path.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    const std::string original = dxftest::readFile(path);
    OdDbDatabasePtr db = dwgtest::readDwg(original);
    const OdDb::DwgVersion version = db->originalFileVersion();
    const std::string written = dwgtest::writeDwg(db, version, true);
    RecordProperty("original_bytes", std::to_string(original.size()));
    RecordProperty("written_bytes", std::to_string(written.size()));
    const std::set<OdUInt64> before = MapHandles(original);
    const std::set<OdUInt64> after = MapHandles(written);
    for (OdUInt64 h : before) {
        EXPECT_TRUE(after.count(h) != 0) << std::hex << "handle " << h << " is not in the written object map";
    }
    OdDbDatabasePtr back = dwgtest::readDwg(written);
    EXPECT_EQ(back->originalFileVersion(), version);
    const std::map<OdUInt64, std::string> opaque = OpaqueRecords(db);
    const std::map<OdUInt64, std::string> again = OpaqueRecords(back);
    for (const auto& [handle, record] : opaque) {
        const auto it = again.find(handle);
        EXPECT_TRUE(it != again.end() && it->second == record) << std::hex << "opaque record " << handle;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, OdDwgWriterOwnVersion, testing::ValuesIn(OwnVersionFiles()), FileCaseName);

// A written drawing of 2018 is no larger than half again its original.
TEST(OdDwgWriterCorpus, Sample2018WrittenIsCompressed)
{
    const std::string original = dwgtest::corpusBytes("libredwg/sample_2018.dwg");
    if (original.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdDbDatabasePtr db = dwgtest::readDwg(original);
    const std::string written = dwgtest::writeDwg(db, OdDb::kDHL_1032, true);
    EXPECT_LE(written.size(), original.size() * 3 / 2) << "original " << original.size();
    EXPECT_EQ(dwgtest::readDwg(written)->thumbnailBitmap().size(), db->thumbnailBitmap().size());
}

} // namespace
