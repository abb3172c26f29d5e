// The drawing's raster image settings (RASTERVARIABLES), described once for DWG and once for DXF:
// a drawing written by another program reads, goes through DWG and DXF of every written version
// with the same values, and the other program reads our DXF to the same values.
#include "DwgReadSupport.h"
#include "DxfReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbRasterVariables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

struct Settings {
    int frame = -1;
    int quality = -1;
    int units = -1;
    bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Settings& s)
{
    return os << "frame " << s.frame << ", quality " << s.quality << ", units " << s.units;
}

// The settings of the drawing's ACAD_IMAGE_VARS object; all -1 when it has none.
Settings SettingsOf(OdDbDatabase* db)
{
    Settings s;
    OdDbDictionaryPtr root = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
    if (root.isNull())
        return s;
    OdDbRasterVariablesPtr vars = OdDbRasterVariables::cast(root->getAt(L"ACAD_IMAGE_VARS").openObject().get());
    if (vars.isNull())
        return s;
    s.frame = vars->imageFrame();
    s.quality = vars->imageQuality();
    s.units = vars->userScale();
    return s;
}

class RasterVariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool hasEzdxf = false;
        m_python = dxftest::pythonWithEzdxf(hasEzdxf);
        if (!hasEzdxf)
            GTEST_SKIP() << "no Python with the ezdxf package (Debian python3-ezdxf)";
        m_dir = std::filesystem::temp_directory_path() / ("kv_raster_vars_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }

    // Runs a script of ezdxf with the paths as its arguments; answers what it printed.
    std::string Ezdxf(const std::string& script, const std::vector<std::filesystem::path>& paths)
    {
        std::string command = m_python + " -c \"" + script + "\"";
        for (const std::filesystem::path& path : paths)
            command += " '" + path.string() + "'";
        std::string output;
        const int status = dxftest::runCommand(command, output);
        EXPECT_EQ(status, 0) << output;
        return output;
    }

    std::string m_python;
    std::filesystem::path m_dir;
};

TEST_F(RasterVariablesTest, ReadFromAnotherProgramAndWrittenInEveryVersionOfBothFormats)
{
    // No frame, draft quality, kilometres: none of them the default.
    const std::filesystem::path source = m_dir / "source.dxf";
    Ezdxf("import sys, ezdxf\n"
          "doc = ezdxf.new('R2010')\n"
          "doc.objects.set_raster_variables(frame=0, quality=0, units='km')\n"
          "doc.saveas(sys.argv[1])\n",
        { source });
    const Settings expected { 0, 0, 4 };
    OdDbDatabasePtr db = dxftest::readDxf(dxftest::readFile(source.string()));
    ASSERT_EQ(SettingsOf(db), expected);

    std::vector<std::filesystem::path> ours;
    std::string wanted;
    for (const dxftest::WrittenVersion& version : dxftest::writtenVersions()) {
        SCOPED_TRACE(version.name);
        const dxftest::ReadBack dwg = dxftest::writeAndReadBack(
            db, version.version, [](OdDbDatabase* d, OdDb::DwgVersion v) { return dwgtest::writeDwg(d, v); },
            &dwgtest::readDwg);
        ASSERT_EQ(dwg.failure, "");
        EXPECT_EQ(SettingsOf(dwg.db), expected);
        EXPECT_TRUE(dwg.log.empty()) << dwg.log.front();

        const std::string dxf = dxftest::writeDxf(db, version.version);
        EXPECT_EQ(SettingsOf(dxftest::readDxf(dxf)), expected);
        ours.push_back(m_dir / (std::string(version.name) + ".dxf"));
        std::ofstream(ours.back(), std::ios::binary) << dxf;
        wanted += "RASTERVARIABLES 0 0 4 True\n";
    }
    // The other program: in each file the object under the same name, with the same values, and its
    // class listed.
    EXPECT_EQ(Ezdxf("import sys, ezdxf\n"
                    "for path in sys.argv[1:]:\n"
                    "    doc = ezdxf.readfile(path)\n"
                    "    v = doc.rootdict['ACAD_IMAGE_VARS']\n"
                    "    print(v.dxftype(), v.dxf.frame, v.dxf.quality, v.dxf.units, "
                    "doc.classes.get('RASTERVARIABLES') is not None)\n",
                  ours),
        wanted);
}

TEST(RasterVariables, ValueOutOfRangeInDxfKeepsTheSettingWithALogLine)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdDbRasterVariablesPtr vars = OdDbRasterVariables::createObject();
    vars->setUserScale(OdDbRasterVariables::kFoot);
    OdDbDictionaryPtr root = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite).get());
    root->setAt(L"ACAD_IMAGE_VARS", vars);
    std::string dxf = dxftest::writeDxf(db, OdDb::kDHL_1032);
    // Units 6 (feet) become 12, which no unit is.
    const std::size_t subclass = dxf.find("100\r\nAcDbRasterVariables\r\n");
    ASSERT_NE(subclass, std::string::npos);
    const std::size_t units = dxf.find(" 72\r\n6\r\n", subclass);
    ASSERT_NE(units, std::string::npos) << dxf.substr(subclass, 80);
    dxf.replace(units, 8, " 72\r\n12\r\n");
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr back = dxftest::readDxf(dxf, &log);
    EXPECT_EQ(SettingsOf(back), (Settings { 1, 1, 0 }));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("72"), std::string::npos) << log.lines[0];
}

// The settings read from a drawing of the authoring program equal those its DXF twin holds.
TEST(RasterVariables, DwgReadsTheSettingsItsDxfTwinHolds)
{
    const char* const twins[][2] = {
        { "realworld/sample_AC1018.dwg", "realworld/sample_AC1018_ascii.dxf" },
        { "libredwg/r14/Leader.dwg", "libredwg/r14/Leader.dxf" },
        { "libredwg/2000/Leader.dwg", "libredwg/2000/Leader.dxf" },
        { "libredwg/2018/Leader.dwg", "libredwg/2018/Leader.dxf" },
    };
    for (const auto& twin : twins) {
        SCOPED_TRACE(twin[0]);
        const std::string dwg = dwgtest::corpusBytes(twin[0]);
        const std::string dxf = dwgtest::corpusBytes(twin[1]);
        if (dwg.empty() || dxf.empty())
            GTEST_SKIP() << "the shared drawings are absent";
        const Settings fromDxf = SettingsOf(dxftest::readDxf(dxf));
        EXPECT_NE(fromDxf.frame, -1);
        EXPECT_EQ(SettingsOf(dwgtest::readDwg(dwg)), fromDxf);
    }
}

} // namespace
