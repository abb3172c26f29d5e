// Non-graphical objects through their DXF data lists with the groups of each subclass in reverse
// order: entity modification takes them in any order, and each subclass keeps its own groups where
// two subclasses use the same codes (a layout's name and flags and its page setup's).
#include "DbTestSupport.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbEntGet.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbRasterVariables.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The nodes of a data list.
std::vector<OdResBufPtr> Nodes(const OdResBufPtr& list)
{
    std::vector<OdResBufPtr> nodes;
    for (OdResBufPtr rb = list; !rb.isNull(); rb = rb->next())
        nodes.push_back(rb);
    return nodes;
}

// The list with the items between each subclass marker and the next in reverse order.
OdResBufPtr SubclassesReversed(const OdResBufPtr& list)
{
    std::vector<OdResBufPtr> nodes = Nodes(list);
    std::size_t begin = nodes.size();
    for (std::size_t i = 0; i <= nodes.size(); ++i) {
        if (i == nodes.size() || nodes[i]->restype() == 100) {
            if (begin < i)
                std::reverse(
                    nodes.begin() + static_cast<std::ptrdiff_t>(begin), nodes.begin() + static_cast<std::ptrdiff_t>(i));
            begin = i + 1;
        }
    }
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i]->setNext(nodes[i + 1].get());
    nodes.back()->setNext(nullptr);
    return nodes.front();
}

// The items from the first subclass marker on, one line each.
std::string SubclassData(const OdDbObject* object)
{
    std::string text;
    bool started = false;
    for (const OdResBufPtr& rb : Nodes(oddbEntGet(object))) {
        started = started || rb->restype() == 100;
        if (!started)
            continue;
        text += std::to_string(rb->restype()) + " ";
        switch (OdDxfCode::_getType(rb->restype())) {
        case OdDxfCode::Name:
        case OdDxfCode::String:
        case OdDxfCode::LayerName: {
            const OdString s = rb->getString();
            for (int i = 0; i < s.getLength(); ++i)
                text += static_cast<char>(s.getAt(i));
            break;
        }
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            text += std::to_string(rb->getDouble());
            break;
        case OdDxfCode::Point: {
            const OdGePoint3d p = rb->getPoint3d();
            text += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
            break;
        }
        case OdDxfCode::ObjectId:
        case OdDxfCode::SoftPointerId:
        case OdDxfCode::HardPointerId:
        case OdDxfCode::SoftOwnershipId:
        case OdDxfCode::HardOwnershipId:
            text += "ref";
            break;
        default:
            text += std::to_string(rb->getInt64());
            break;
        }
        text += "\n";
    }
    return text;
}

} // namespace

TEST(ObjectDataList, GroupsOfEachSubclassTakenInAnyOrder)
{
    OdDbDatabasePtr db = newTestDatabase();

    OdDbLayoutPtr layout = OdDbLayout::createObject();
    layout->setLayoutName(L"Sheet A");
    layout->setTabOrder(3);
    layout->setPSLTSCALE(false);
    layout->setLIMCHECK(true);
    layout->setLIMMAX(OdGePoint2d(420.0, 297.0));
    layout->setINSBASE(OdGePoint3d(1.0, 2.0, 3.0));
    layout->setELEVATION(4.5);
    layout->setUcs(OdGePoint3d(5.0, 6.0, 0.0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis);
    layout->setPlotSettingsName(L"Page setup");
    OdStaticRxObject<OdDbPlotSettingsValidator> validator;
    validator.setPlotCfgName(layout, L"Printer.pc3", L"ISO_A3_(297.00_x_420.00_MM)");
    validator.setPlotPaperMargins(layout, 1.0, 2.0, 3.0, 4.0);
    validator.setPlotPaperSize(layout, 297.0, 420.0);
    validator.setPlotRotation(layout, OdDbPlotSettings::k90degrees);
    validator.setCustomPrintScale(layout, 2.0, 3.0);
    validator.setCurrentStyleSheet(layout, L"mono.ctb");
    layout->setShadePlot(OdDbPlotSettings::kHidden);

    OdDbRasterImageDefPtr imageDef = OdDbRasterImageDef::createObject();
    imageDef->setSourceFileName(L"site.png");
    imageDef->setSize(OdGeVector2d(640.0, 480.0));
    imageDef->setResolutionMMPerPixel(OdGeVector2d(0.5, 0.25));
    imageDef->setResolutionUnits(OdDbRasterImageDef::kCentimeter);
    imageDef->setLoadedFlag(true);

    OdDbRasterVariablesPtr rasterVars = OdDbRasterVariables::createObject();
    rasterVars->setImageFrame(OdDbRasterVariables::kImageFrameOnNoPlot);
    rasterVars->setImageQuality(OdDbRasterVariables::kImageQualityDraft);
    rasterVars->setUserScale(OdDbRasterVariables::kYard);

    OdDbWipeoutVariablesPtr wipeoutVars = OdDbWipeoutVariables::createObject();
    wipeoutVars->setShowFrame(false);

    OdDbDictionaryWithDefaultPtr dictionary = OdDbDictionaryWithDefault::createObject();
    dictionary->setTreatElementsAsHard(true);
    dictionary->setMergeStyle(OdDb::kDrcMangleName);

    OdDbDictionaryPtr root = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    struct Case {
        const char* name;
        OdDbObject* object;
        OdDbObjectPtr (*make)();
    };
    const Case cases[] = {
        { "layout", layout, [] { return OdDbObjectPtr(OdDbLayout::createObject()); } },
        { "image definition", imageDef, [] { return OdDbObjectPtr(OdDbRasterImageDef::createObject()); } },
        { "raster settings", rasterVars, [] { return OdDbObjectPtr(OdDbRasterVariables::createObject()); } },
        { "wipeout settings", wipeoutVars, [] { return OdDbObjectPtr(OdDbWipeoutVariables::createObject()); } },
        { "dictionary", dictionary, [] { return OdDbObjectPtr(OdDbDictionaryWithDefault::createObject()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->setAt(OdString(c.name), c.object);
        OdDbObjectPtr copy = c.make();
        ASSERT_EQ(oddbEntMod(copy, SubclassesReversed(oddbEntGet(c.object))), eOk);
        EXPECT_EQ(SubclassData(copy), SubclassData(c.object));
    }
    // The values went in, not the defaults.
    OdDbLayoutPtr layoutCopy = OdDbLayout::createObject();
    ASSERT_EQ(oddbEntMod(layoutCopy, SubclassesReversed(oddbEntGet(layout))), eOk);
    EXPECT_EQ(layoutCopy->getLayoutName(), OdString(L"Sheet A"));
    EXPECT_EQ(layoutCopy->getPlotSettingsName(), OdString(L"Page setup"));
    EXPECT_FALSE(layoutCopy->getPSLTSCALE());
    EXPECT_TRUE(layoutCopy->getLIMCHECK());
    EXPECT_EQ(layoutCopy->getTabOrder(), 3);
    EXPECT_EQ(layoutCopy->plotRotation(), OdDbPlotSettings::k90degrees);
    EXPECT_EQ(layoutCopy->getCurrentStyleSheet(), OdString(L"mono.ctb"));
}
