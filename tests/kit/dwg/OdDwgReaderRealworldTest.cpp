// The DWG reader on whole drawings saved by the authoring program (the shared "realworld" folder):
// every drawing reads without a skipped object, a dropped reference or a failed check value, and
// every entity an independent reader finds (reference-census.json) is read under its handle, with
// its type, in a block with the entities the census puts beside it.
#include "DwgReadSupport.h"
#include "DxfWriteSupport.h"
#include "IndependentReader.h"
#include "ReferenceCensus.h"
#include "TestTools.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

TEST(OdDwgReaderRealworld, EveryCensusEntityIsReadWithoutLoss)
{
    const kvtest::ReferenceCensus census(dwgtest::corpusBytes("realworld/reference-census.json"));
    if (census.drawings().empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    for (const std::string& name : census.drawings()) {
        SCOPED_TRACE(name);
        OdStaticRxObject<dxftest::LogServices> services;
        try {
            OdDbDatabasePtr db = dwgtest::readDwg(dwgtest::corpusBytes("realworld/" + name), &services);
            EXPECT_EQ(census.missing(db, name), "");
        } catch (const OdError& e) {
            ADD_FAILURE() << OdAnsiString(e.description(), CP_UTF_8).c_str();
        }
        // A read that loses nothing logs no loss and no count of losses.
        for (const std::string& line : services.lines) {
            EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
            EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
            EXPECT_EQ(line.find("does not match"), std::string::npos) << line;
            EXPECT_EQ(line.find("left out"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(census.drawings().size(), 9u);
}

// The drawing of 2018 holds a multiline attribute definition and a reference whose attribute is
// multiline: both keep their multiline text (read from the text the attribute embeds) through a
// DWG or DXF file of 2018, and a file of an earlier version, which has no form for it, keeps the
// text as the single-line attribute's, counted in the writer's line.
TEST(OdDwgReaderRealworld, MultilineAttributesKeepTheirText)
{
    const std::string bytes = dwgtest::corpusBytes("realworld/sample_AC1032.dwg");
    if (bytes.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    const auto attributeOf = [](OdDbDatabase* db) {
        return OdDbAttribute::cast(db->getOdDbObjectId(OdDbHandle(0x79D)).openObject().get());
    };
    const OdString text(L"my multi line text for the attrrib");
    OdStaticRxObject<dxftest::LogServices> services;
    OdDbDatabasePtr db = dwgtest::readDwg(bytes, &services);
    OdDbAttributeDefinitionPtr definition
        = OdDbAttributeDefinition::cast(db->getOdDbObjectId(OdDbHandle(0x796)).openObject().get());
    ASSERT_FALSE(definition.isNull());
    EXPECT_TRUE(definition->isMTextAttributeDefinition());
    EXPECT_EQ(definition->tag(), OdString(L"MULTI_LINE_ATT"));
    OdDbAttributePtr attribute = attributeOf(db);
    ASSERT_FALSE(attribute.isNull());
    ASSERT_TRUE(attribute->isMTextAttribute());
    EXPECT_EQ(attribute->getMTextAttribute()->contents(), text);
    EXPECT_EQ(attribute->textString(), text);

    OdDbDatabasePtr again = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1032));
    OdDbAttributePtr kept = attributeOf(again);
    ASSERT_FALSE(kept.isNull());
    ASSERT_TRUE(kept->isMTextAttribute());
    EXPECT_EQ(kept->getMTextAttribute()->contents(), text);
    EXPECT_EQ(kept->getMTextAttribute()->location(), attribute->getMTextAttribute()->location());

    OdStaticRxObject<dxftest::LogServices> writing;
    db->setAppServices(&writing);
    OdDbDatabasePtr older = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1027));
    OdDbAttributePtr single = attributeOf(older);
    ASSERT_FALSE(single.isNull());
    EXPECT_FALSE(single->isMTextAttribute());
    EXPECT_EQ(single->textString(), text);
    EXPECT_NE(std::find(writing.lines.begin(), writing.lines.end(),
                  "DWG AC1027: 2 multiline attributes written as single-line attributes: the version holds none"),
        writing.lines.end());

    // Written as DXF and read by ezdxf: a file of 2018 embeds each one's multiline text, one of 2000
    // keeps its single-line text; the definition's own text stays its default value.
    if (!kvtest::dxfReaderMissing().empty()) {
        return;
    }
    const auto utf8 = [](const OdString& s) { return std::string(OdAnsiString(s, CP_UTF_8).c_str()); };
    const std::string tag = "MULTI_LINE_ATT\t";
    const std::string line = utf8(text);
    const std::string defaultText = utf8(definition->textString());
    const std::string definitionText = utf8(definition->getMTextAttributeDefinition()->contents());
    const std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("kv_multiline_attribute_" + std::to_string(getpid()) + ".dxf");
    struct Case {
        OdDb::DwgVersion version;
        std::string definition;
        std::string attribute;
    };
    for (const Case& c : {
             Case { OdDb::kDHL_1032, "796 ATTDEF " + tag + defaultText + "\t" + definitionText,
                 "79D ATTRIB " + tag + line + "\t" + line },
             Case { OdDb::kDHL_1015, "796 ATTDEF " + tag + defaultText + "\t-", "79D ATTRIB " + tag + line + "\t-" },
         }) {
        SCOPED_TRACE(c.version);
        std::ofstream(file, std::ios::binary) << dxftest::writeDxf(db, c.version);
        std::string output;
        ASSERT_EQ(kvtest::runEzdxfScript("dxf-attribute-texts.py", file.string(), output), 0) << output;
        EXPECT_NE(output.find(c.definition + "\n"), std::string::npos) << output;
        EXPECT_NE(output.find(c.attribute + "\n"), std::string::npos) << output;
    }
    std::filesystem::remove(file);
}
