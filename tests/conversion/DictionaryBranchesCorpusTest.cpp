/*
 * Runs whole sample drawings through the conversion in both directions and compares their groups,
 * layouts, images and multiline styles. The contents are reduced to DictionaryFacts, taken from
 * the kit drawing by kitFacts and from the engine by engineFacts. For each drawing the kit facts
 * are recorded first, then the drawing is converted to the engine and compared, and finally
 * written into a new kit drawing and compared again. Handles tie the two sides together in the
 * first step, and names do so in the second.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptObjectsDictionary.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbGroup.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/TbDbMlineStyle.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayout.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbRasterImageDef.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What the group, layout, image and multiline-style dictionaries of a kit drawing hold, by name,
// in terms that survive a conversion (handles, texts, values).
struct DictionaryFacts {
    // Member handles by group name. A set is used, so neither the order of the members nor a
    // repeated member affects the comparison.
    std::map<std::string, std::set<uint64_t>> groups;
    std::map<std::string, std::vector<double>> layouts; // tab order, paper size
    // Name of the block that holds the layout's contents, by layout name.
    std::map<std::string, std::string> layoutBlocks;
    // Source file by image name. The keys are put in upper case on both sides, unlike the image
    // names in the handles map, which keep the kit's spelling.
    std::map<std::string, std::string> images;
    std::map<std::string, std::vector<double>> styles; // element offsets
    // Keys are the kind, a space and the name, such as "layout Layout1". The prefix keeps a group
    // and a style of the same name apart in the one map.
    std::map<std::string, uint64_t> handles; // of the layouts, groups, images and styles

    bool operator==(const DictionaryFacts&) const = default;
};

std::string text(const OdString& value)
{
    return std::string(KvOdString(value));
}

// A paper size in inches goes through millimetres: equal to a millionth.
double rounded(double value)
{
    // For example 215.9000000004 becomes 215900000 and then 215.9. Both sides pass through the
    // same steps, so sizes that agree to six decimals give identical doubles and the maps can be
    // compared with plain equality.
    return std::round(value * 1e6) / 1e6;
}

// Dictionary keys compare without case; the engine writes them in upper case.
std::string upper(std::string name)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Looks up a dictionary by its key in the drawing's named objects dictionary. The result may be
// null, in which case kitFacts leaves the matching maps empty.
OdDbDictionaryPtr kitDictionary(OdDbDatabase* database, const wchar_t* name)
{
    OdDbDictionaryPtr nod = database->getNamedObjectsDictionaryId().safeOpenObject();
    return OdDbDictionary::cast(nod->getAt(name, OdDb::kForRead));
}

// Used both for the drawing as loaded and for the one written at the end, so the two can be
// compared directly. The four sections are independent, and a missing dictionary skips only its
// own.
DictionaryFacts kitFacts(OdDbDatabase* database)
{
    DictionaryFacts facts;
    if (OdDbDictionaryPtr groups = kitDictionary(database, L"ACAD_GROUP"); !groups.isNull()) {
        for (OdDbDictionaryIteratorPtr it = groups->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
            OdDbGroupPtr group = it->getObject();
            OdDbObjectIdArray ids;
            group->allEntityIds(ids);
            // A group without members gets neither a groups entry nor a handle, so nothing is
            // expected of it on the engine side.
            if (ids.isEmpty())
                continue;
            std::set<uint64_t>& members = facts.groups[text(it->name())];
            for (const OdDbObjectId& id : ids)
                members.insert(uint64_t(id.getHandle()));
            facts.handles["group " + text(it->name())] = uint64_t(group->getDbHandle());
        }
    }
    if (OdDbDictionaryPtr layouts = kitDictionary(database, L"ACAD_LAYOUT"); !layouts.isNull()) {
        for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
            OdDbLayoutPtr layout = it->getObject();
            double width = 0;
            double height = 0;
            layout->getPlotPaperSize(width, height);
            // The name goes through the conversion's own ProcLayoutName, so that the keys take the
            // form found in the engine's layout dictionary.
            const std::string name(KvOptObjectsDictionary::ProcLayoutName(KvStringA(text(layout->getLayoutName()))));
            facts.layouts[name] = { double(layout->getTabOrder()), rounded(width), rounded(height) };
            OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject();
            facts.layoutBlocks[name] = text(block->getName());
            if (name != "Model") // the engine's model layout keeps its own handle
                facts.handles["layout " + name] = uint64_t(layout->getDbHandle());
        }
    }
    if (OdDbDictionaryPtr images = kitDictionary(database, L"ACAD_IMAGE_DICT"); !images.isNull()) {
        for (OdDbDictionaryIteratorPtr it = images->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
            OdDbRasterImageDefPtr definition = it->getObject();
            facts.images[upper(text(it->name()))] = text(definition->sourceFileName());
            facts.handles["image " + text(it->name())] = uint64_t(definition->getDbHandle());
        }
    }
    if (OdDbDictionaryPtr styles = kitDictionary(database, L"ACAD_MLINESTYLE"); !styles.isNull()) {
        for (OdDbDictionaryIteratorPtr it = styles->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
            OdDbMlineStylePtr style = it->getObject();
            // Keyed by the style's own name and not by its dictionary key, because the engine side
            // also asks the style for its name. The reference stays valid while offsets are added,
            // as a map does not move its elements.
            std::vector<double>& offsets = facts.styles[text(style->name())];
            for (int i = 0; i < style->numElements(); ++i) {
                double offset = 0;
                OdCmColor color;
                OdDbObjectId linetype;
                style->getElementAt(i, offset, color, linetype);
                offsets.push_back(offset);
            }
            facts.handles["style " + text(style->name())] = uint64_t(style->getDbHandle());
        }
    }
    return facts;
}

class DictionaryBranchesCorpusTest : public ConversionTest {
protected:
    // The engine's view of the same facts, through the handles the conversion keeps.
    DictionaryFacts engineFacts(const DictionaryFacts& kit)
    {
        DictionaryFacts facts;
        for (const auto& [key, handle] : kit.handles) {
            TbDbObject* object = nullptr;
            if (Kv::tbdbOpenTbDbObject(object, engineIdOf(handle), TbDb::kForRead) != Kcad::eOk)
                continue;
            facts.handles[key] = handleOf(object);
            // Cuts at the first space only, so a name that contains spaces stays whole: "layout
            // Layout 1" gives "Layout 1".
            const std::string name = key.substr(key.find(' ') + 1);
            // The class of the opened object decides what is collected, not the prefix of the key.
            // A handle that led to an object of another kind would therefore leave a gap in the
            // expected map.
            if (object->isKindOf(TbDbGroup::desc())) {
                std::set<TbDbObjectId> ids;
                static_cast<TbDbGroup*>(object)->allEntityIds(ids);
                for (const TbDbObjectId& id : ids) {
                    TbDbObject* member = nullptr;
                    if (Kv::tbdbOpenTbDbObject(member, id, TbDb::kForRead) == Kcad::eOk) {
                        // The group's entry comes into being with its first member that opens. A
                        // group without such members has no entry, which agrees with
                        // convertedMembers.
                        facts.groups[name].insert(handleOf(member));
                        member->close();
                    }
                }
            } else if (object->isKindOf(TbDbRasterImageDef::desc())) {
                facts.images[upper(name)] = static_cast<TbDbRasterImageDef*>(object)->sourceFileName();
            } else if (object->isKindOf(TbDbMlineStyle::desc())) {
                auto* style = static_cast<TbDbMlineStyle*>(object);
                std::vector<double>& offsets = facts.styles[style->name()];
                for (int i = 0; i < style->numElements(); ++i) {
                    double offset = 0;
                    TbCmColor color;
                    TbDbObjectId linetype;
                    style->getElementAt(i, offset, color, linetype);
                    offsets.push_back(offset);
                }
            }
            // The object was opened through a raw pointer and has to be closed by hand, whichever
            // branch was taken. The layouts further down use pointer objects that close on leaving
            // their scope.
            object->close();
        }
        TbDbObjectPointer<TbDbDictionary> layouts(database->layoutDictionaryId(), TbDb::kForRead);
        std::unique_ptr<TbDbDictionaryIterator> it(layouts->newIterator());
        for (; !it->done(); it->next()) {
            TbDbObjectPointer<TbDbLayout> layout(it->objectId(), TbDb::kForRead);
            KvStringA name;
            layout->getLayoutName(name);
            double width = 0;
            double height = 0;
            layout->getPlotPaperSize(width, height);
            facts.layouts[name] = { double(layout->getTabOrder()), rounded(width), rounded(height) };
            TbDbObjectPointer<TbDbBlockTableRecord> block(layout->getBlockTableRecordId(), TbDb::kForRead);
            KvStringA blockName;
            // If the block cannot be opened its name stays empty. The layout still gets an entry,
            // and the comparison of names then reports the difference.
            if (block.openStatus() == Kcad::eOk)
                block->getName(blockName);
            facts.layoutBlocks[name] = blockName;
        }
        return facts;
    }

    // The kit groups' members that the entity pass converted (a member of a kind not converted
    // cannot be a member of the engine group).
    std::map<std::string, std::set<uint64_t>> convertedMembers(const DictionaryFacts& kit)
    {
        std::map<std::string, std::set<uint64_t>> groups;
        for (const auto& [name, members] : kit.groups) {
            std::set<uint64_t> converted;
            for (uint64_t handle : members)
                if (!engineIdOf(handle).isNull())
                    converted.insert(handle);
            if (!converted.empty())
                groups[name] = converted;
        }
        return groups;
    }
};

// For each sample drawing, checks the result of the read against the original, and then the result
// of the write against that same original.
TEST_F(DictionaryBranchesCorpusTest, LayoutsGroupsImagesAndStylesArriveAndComeBack)
{
    const std::filesystem::path root(KV_CORPUS_DIR);
    // The drawings are not needed to build the tests, so the test is skipped and does not fail
    // when their folder is unset or missing.
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_directory(root))
        GTEST_SKIP() << "the shared drawings are absent";
    std::vector<std::filesystem::path> files;
    // The same drawing saved in six format versions, followed by one other drawing.
    for (const char* version : { "2000", "2004", "2007", "2010", "2013", "2018" })
        files.push_back(root / "libredwg" / version / "Leader.dxf");
    files.push_back(root / "libredwg" / "2000" / "PolyLine2D.dxf");

    for (const auto& path : files) {
        if (!std::filesystem::is_regular_file(path))
            continue;
        SCOPED_TRACE(path.string());
        odDatabase = readDxfFile(path, &services());
        // A new engine database for each drawing, so nothing from the previous one can satisfy a
        // check.
        database = std::make_unique<TbDbDatabase>();
        // Taken before the conversion starts, so the expected values describe the drawing as it
        // was loaded.
        const DictionaryFacts kit = kitFacts(odDatabase.get());
        EXPECT_FALSE(kit.layouts.empty());
        EXPECT_FALSE(kit.styles.empty());
        {
            // The inner block ends the context's life before the engine drawing is examined.
            KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
            std::set<KvStringA> names;
            ASSERT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard | Kcad::kReadGroupDictionary, nullptr));
        }
        const DictionaryFacts engine = engineFacts(kit);
        // One comparison covers presence and identity: each non-empty group, image, style and
        // layout other than Model must exist in the engine under its kit handle.
        EXPECT_EQ(engine.handles, kit.handles);
        // Computed once here and used again after the write, because members lost in the read
        // cannot come back.
        const auto groups = convertedMembers(kit);
        EXPECT_EQ(engine.groups, groups);
        EXPECT_EQ(engine.layouts, kit.layouts);
        EXPECT_EQ(engine.layoutBlocks.size(), kit.layoutBlocks.size());
        // Block names are compared without case. A layout missing from the engine counts as an
        // empty name, so it is reported as a failed check and at() does not throw.
        for (const auto& [name, block] : kit.layoutBlocks)
            EXPECT_EQ(upper(engine.layoutBlocks.count(name) ? engine.layoutBlocks.at(name) : std::string()), upper(block)) << name;
        EXPECT_EQ(engine.images, kit.images);
        EXPECT_EQ(engine.styles, kit.styles);

        // Replaces the loaded drawing with a new one, so the facts gathered after the write cannot
        // come from the original. The engine database is kept as the source.
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        {
            KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
            ASSERT_TRUE(context.Tb2Od());
        }
        const DictionaryFacts written = kitFacts(odDatabase.get());
        EXPECT_EQ(written.groups, groups);
        EXPECT_EQ(written.layouts, kit.layouts);
        // Only the first six characters count here. Names such as "*Paper_Space" and
        // "*Paper_Space0" both shorten to "*PAPER", so the number of a paper space may change in
        // the write, while a mix-up with "*MODEL" still fails.
        for (const auto& [name, block] : kit.layoutBlocks)
            EXPECT_EQ(upper(written.layoutBlocks.count(name) ? written.layoutBlocks.at(name) : std::string()).substr(0, 6), upper(block).substr(0, 6)) << name;
        // Image keys are in upper case in both sets of facts, so a change of case in the names
        // written by the engine does not count as a difference.
        EXPECT_EQ(written.images, kit.images);
        EXPECT_EQ(written.styles, kit.styles);
    }
}

} // namespace
