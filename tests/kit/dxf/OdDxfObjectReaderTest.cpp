// The DXF reader takes the groups of an object's subclass in any order, as the reference allows:
// a drawing whose objects have their groups in reverse order reads to the same drawing.
#include "DxfReadSupport.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbRasterVariables.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<int, std::string>> Groups;

Groups Parse(const std::string& dxf)
{
    Groups groups;
    std::istringstream in(dxf);
    std::string code;
    std::string value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.emplace_back(std::stoi(code), value);
    }
    return groups;
}

std::string Text(const Groups& groups)
{
    std::string text;
    for (const auto& [code, value] : groups)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// The groups of each subclass of each object of the kinds in reverse order; a point's coordinates
// stay together.
Groups SubclassesReversed(const Groups& groups, const std::set<std::string>& kinds, int& reversed)
{
    Groups out;
    bool inKind = false;
    bool inSubclass = false;
    std::vector<Groups> units;
    const auto flush = [&] {
        reversed += units.size() > 1 ? 1 : 0;
        std::reverse(units.begin(), units.end());
        for (const Groups& unit : units)
            out.insert(out.end(), unit.begin(), unit.end());
        units.clear();
    };
    for (const auto& group : groups) {
        const int code = group.first;
        // An object's start, a subclass marker, an application's extended data or a group list
        // ends the run before it.
        if (code == 0 || code == 100 || code == 102 || code == 1001) {
            flush();
            if (code == 0)
                inKind = kinds.count(group.second) != 0;
            inSubclass = inKind && code == 100;
            out.push_back(group);
        } else if (!inSubclass) {
            out.push_back(group);
        } else if (!units.empty() && code >= 20 && code <= 38
            && (units.back().front().first == code - 10 || units.back().front().first == code - 20)) {
            units.back().push_back(group);
        } else {
            units.push_back({ group });
        }
    }
    flush();
    return out;
}

} // namespace

TEST(OdDxfObjectReader, ReadsTheGroupsOfAnObjectsSubclassesInAnyOrder)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdDbDictionaryPtr layouts = db->getLayoutDictionaryId().safeOpenObject();
    OdDbLayoutPtr layout = layouts->getAt(L"Layout1").safeOpenObject(OdDb::kForWrite);
    layout->setTabOrder(2);
    layout->setLIMCHECK(true);
    layout->setLIMMAX(OdGePoint2d(420.0, 297.0));
    layout->setINSBASE(OdGePoint3d(1.0, 2.0, 3.0));
    layout->setUcs(OdGePoint3d(5.0, 6.0, 0.0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis);
    layout->setPlotSettingsName(L"Page setup");
    OdStaticRxObject<OdDbPlotSettingsValidator> validator;
    validator.setPlotCfgName(layout, L"Printer.pc3", L"ISO_A3_(297.00_x_420.00_MM)");
    validator.setPlotPaperMargins(layout, 1.0, 2.0, 3.0, 4.0);
    validator.setPlotRotation(layout, OdDbPlotSettings::k90degrees);
    validator.setCustomPrintScale(layout, 2.0, 3.0);

    OdDbDictionaryPtr root = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbRasterImageDefPtr imageDef = OdDbRasterImageDef::createObject();
    imageDef->setSourceFileName(L"site.png");
    imageDef->setSize(OdGeVector2d(640.0, 480.0));
    imageDef->setResolutionUnits(OdDbRasterImageDef::kCentimeter);
    root->setAt(L"SITE", imageDef);
    OdDbRasterVariablesPtr rasterVars = OdDbRasterVariables::createObject();
    rasterVars->setImageQuality(OdDbRasterVariables::kImageQualityDraft);
    rasterVars->setUserScale(OdDbRasterVariables::kYard);
    root->setAt(L"ACAD_IMAGE_VARS", rasterVars);
    OdDbWipeoutVariablesPtr wipeoutVars = OdDbWipeoutVariables::createObject();
    wipeoutVars->setShowFrame(false);
    root->setAt(L"ACAD_WIPEOUT_VARS", wipeoutVars);

    for (const dxftest::WrittenVersion& version :
        { dxftest::writtenVersions().front(), dxftest::writtenVersions().back() }) {
        SCOPED_TRACE(version.name);
        const std::string usual = dxftest::writeDxf(db, version.version);
        int reversed = 0;
        const std::string shuffled = Text(SubclassesReversed(
            Parse(usual), { "LAYOUT", "IMAGEDEF", "RASTERVARIABLES", "WIPEOUTVARIABLES" }, reversed));
        // Two subclasses of each layout, one of each other object.
        EXPECT_GE(reversed, 2 * 2 + 2);
        ASSERT_NE(shuffled, Text(Parse(usual)));
        OdStaticRxObject<dxftest::LogServices> usualLog;
        OdStaticRxObject<dxftest::LogServices> shuffledLog;
        OdDbDatabasePtr fromUsual = dxftest::readDxf(usual, &usualLog);
        OdDbDatabasePtr fromShuffled = dxftest::readDxf(shuffled, &shuffledLog);
        EXPECT_EQ(shuffledLog.lines, usualLog.lines);
        EXPECT_EQ(dxftest::writeDxf(fromShuffled, version.version), dxftest::writeDxf(fromUsual, version.version));
        EXPECT_EQ(dxftest::writeDxf(fromUsual, version.version), usual);
    }
}
