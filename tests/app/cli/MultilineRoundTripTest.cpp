// Multilines through the converter program: a DWG into a web drawing and that web drawing back into
// a DXF keep every multiline's definition and every multiline style.
#include "CliTestSupport.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

OdString kitPath(const fs::path& path)
{
    return OdString(path.string().c_str(), CP_UTF_8);
}

// What a multiline keeps: flags, vertices and every element's parameters, as one comparable text.
std::vector<std::string> multilinesOf(OdDbDatabase* db)
{
    std::vector<std::string> out;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbMlinePtr mline = OdDbMline::cast(it->entity());
        if (mline.isNull())
            continue;
        std::string text = std::to_string(mline->justification()) + " " + std::to_string(mline->scale()) + " "
            + std::to_string(mline->closedMline()) + std::to_string(mline->supressStartCaps())
            + std::to_string(mline->supressEndCaps());
        for (int i = 0; i < mline->numVertices(); ++i) {
            const OdGePoint3d point = mline->vertexAt(i);
            text += " | " + std::to_string(point.x) + "," + std::to_string(point.y) + "," + std::to_string(point.z);
            OdMLSegmentArray parameters;
            mline->getParametersAt(i, parameters);
            for (const OdMLSegment& segment : parameters) {
                text += " [";
                for (double value : segment.m_SegParams)
                    text += std::to_string(value) + " ";
                text += "/";
                for (double value : segment.m_AreaFillParams)
                    text += " " + std::to_string(value);
                text += "]";
            }
        }
        out.push_back(text);
    }
    return out;
}

// What each multiline style keeps: name, flags, fill, cap angles and its elements in order.
std::vector<std::string> stylesOf(OdDbDatabase* db)
{
    std::vector<std::string> out;
    OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getMLStyleDictionaryId(false).openObject().get());
    if (styles.isNull())
        return out;
    for (OdDbDictionaryIteratorPtr it = styles->newIterator(); !it->done(); it->next()) {
        OdDbMlineStylePtr style = OdDbMlineStyle::cast(it->getObject().get());
        if (style.isNull())
            continue;
        std::string text = std::string(static_cast<const char*>(style->name())) + " "
            + std::string(static_cast<const char*>(style->description())) + " " + std::to_string(style->flags()) + " "
            + std::to_string(style->fillColor().color()) + " " + std::to_string(style->startAngle()) + " "
            + std::to_string(style->endAngle());
        for (int i = 0; i < style->numElements(); ++i) {
            double offset = 0.0;
            OdCmColor color;
            OdDbObjectId linetype;
            style->getElementAt(i, offset, color, linetype);
            text += " | " + std::to_string(offset) + " " + std::to_string(color.color()) + " "
                + std::to_string(!linetype.isNull());
        }
        out.push_back(text);
    }
    return out;
}

} // namespace

class MultilineRoundTrip : public ::testing::TestWithParam<std::string> { };

TEST_P(MultilineRoundTrip, MultilinesSurviveAWebDrawingInBothDirections)
{
    const fs::path corpus = clitest::corpusFile(GetParam());
    if (corpus.empty())
        GTEST_SKIP() << "shared drawings not present";
    OdStaticRxObject<ExHostAppServices> services;
    std::vector<std::string> expected;
    std::vector<std::string> expectedStyles;
    {
        OdDbDatabasePtr db = services.readFile(kitPath(corpus));
        ASSERT_FALSE(db.isNull());
        expected = multilinesOf(db.get());
        expectedStyles = stylesOf(db.get());
    }
    // A drawing of multilines holds some; any drawing holds the standard style.
    ASSERT_TRUE(!expected.empty() || GetParam().find("Multiline") == std::string::npos);
    ASSERT_FALSE(expectedStyles.empty());

    clitest::TempFolder folder;
    ASSERT_EQ(clitest::runProgram({ clitest::conversionCommand(corpus, folder.path(), "web.kvweb") }).status, 0);
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    ASSERT_TRUE(fs::exists(web));
    ASSERT_EQ(clitest::runProgram({ clitest::conversionCommand(web, folder.path(), "back.dxf") }).status, 0);
    const fs::path back = fs::path(folder.path()) / "back.dxf";
    ASSERT_TRUE(fs::exists(back));

    OdDbDatabasePtr db = services.readFile(kitPath(back));
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(multilinesOf(db.get()), expected);
    EXPECT_EQ(stylesOf(db.get()), expectedStyles);
}

INSTANTIATE_TEST_SUITE_P(Versions, MultilineRoundTrip,
    ::testing::Values("libredwg/2000/Multiline.dwg", "libredwg/2004/Multiline.dwg", "libredwg/2007/Multiline.dwg",
        "libredwg/2010/Multiline.dwg", "libredwg/2013/Multiline.dwg", "libredwg/2018/Multiline.dwg",
        "libredwg/2000/entities-2d.dxf"),
    [](const ::testing::TestParamInfo<std::string>& info) {
        std::string name = info.param.substr(info.param.find('/') + 1);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
