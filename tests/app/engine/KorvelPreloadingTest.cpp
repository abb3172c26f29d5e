/*
 * Tests the preloading list, a JSON file that tells what a written drawing needs, and the matching
 * calls that read fonts, images and references back from the drawing's head. The helpers fill the
 * engine's database, then the static Korvel functions write it, and the tests compare the file's
 * whole text, so key order, spacing and escaping are part of the contract. Fonts registered for
 * initialization gather in the shared KorvelData list and are merged with the head's names on
 * reading, so a test that checks them depends on the order in which it registered them.
 */
#include "EngineObjectTest.h"
#include "FontManagerDoubles.h"

#include "app/engine/Korvel.h"
#include "app/engine/KorvelData.h"
#include "app/engine/KorvelPreloading.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/sutWriteFileParam.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "foundation/KvIconv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Reads in binary, so the bytes are compared as written. A file that cannot be opened gives an
// empty string instead of a failure.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class KorvelPreloading : public EngineObjectTest {
protected:
    KorvelPreloading()
        : EngineObjectTest("kvpreloading", 800, 600)
    {
    }

    // Adds an image definition under a key of the drawing's image dictionary. No image entity is
    // placed: the definition alone puts the source name into the lists.
    void addImage(const char* key, const char* source)
    {
        // The first call creates the dictionary and keeps its id; later calls open it by that id.
        // Creating it again would replace the entry and lose the images added before.
        if (m_images.isNull()) {
            TbDbDictionary* named = nullptr;
            ASSERT_EQ(db()->getNamedObjectsDictionary(named, TbDb::kForWrite), Kcad::eOk);
            auto* images = new TbDbDictionary();
            EXPECT_EQ(named->setAt("ACAD_IMAGE_DICT", images, m_images), Kcad::eOk);
            images->close();
            named->close();
        }
        TbDbObjectPointer<TbDbDictionary> images(m_images, TbDb::kForWrite);
        auto* definition = new TbDbRasterImageDef();
        definition->setSourceFileName(source);
        TbDbObjectId id;
        EXPECT_EQ(images->setAt(key, definition, id), Kcad::eOk);
        definition->close();
    }

    // Adds only an external block definition, without inserting it anywhere. The lists still name
    // it, so they are built from the block table and not from the references in a space.
    void addReference(const char* name, const char* pathName)
    {
        TbDbBlockTable* table = nullptr;
        ASSERT_EQ(db()->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* block = new TbDbBlockTableRecord();
        block->setName(name);
        block->setPathName(pathName);
        block->blockImp()->setIsFromExternalReference(true);
        EXPECT_EQ(table->add(block), Kcad::eOk);
        block->close();
        table->close();
    }

    void addStyle(const char* name, const char* file, const char* typeface)
    {
        TbDbTextStyleTable* table = nullptr;
        ASSERT_EQ(db()->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* style = new TbDbTextStyleTableRecord();
        style->setName(name);
        style->setFileName(file);
        // Without a typeface the style stays one that names a font file. With one it becomes a
        // TrueType style, which the head lists by typeface: "arial.ttf" with "Arial" appears as
        // "{font}Arial".
        if (typeface != nullptr)
            style->setFont(typeface, false, false, 0, 0);
        EXPECT_EQ(table->add(style), Kcad::eOk);
        style->close();
        table->close();
    }

    // Null until the first addImage. Each test gets a fixture of its own, so the id never carries
    // over to another drawing.
    TbDbObjectId m_images;
};

TEST_F(KorvelPreloading, AnEmptyDrawingGivesTheBareObject)
{
    const std::string list = path("empty.json");
    EXPECT_TRUE(Korvel::WritePreloadingData(list.c_str(), "", object, nullptr));
    EXPECT_EQ(fileText(list), R"({"tz":false,"src_file_md5":"","images":[],"externalReference":[]})");
    // No file with the ".part" ending may stay beside a finished list.
    EXPECT_FALSE(fs::exists(list + ".part"));

    // A list that cannot be created answers false and leaves nothing behind.
    const std::string lost = path("no/such/folder/x.json");
    EXPECT_FALSE(Korvel::WritePreloadingData(lost.c_str(), "", object, nullptr));
    EXPECT_FALSE(fs::exists(lost));
    EXPECT_FALSE(Korvel::WritePreloadingData(nullptr, "", object, nullptr));
}

TEST_F(KorvelPreloading, ListsLocalImageNamesAndTheReferencesInCallerOrder)
{
    // The engine start looks for the code-page tables beside the executable; the tests' tables are
    // beside the test program.
    KvIconv::Instance()->init(KvIconv::dataFilePath());
    // Sets the source of "tz":true. The external block with the tz path, added below, is left out
    // of the reference list.
    db()->setHaveTzEntity(true);
    // Web addresses are left out whatever the case of their scheme, so A and B do not appear. C is
    // cut at its last backslash to "site.png". D, with the "__kvole__" mark inside its name, is
    // missing as well, whereas E, whose name begins with the mark, comes before all others.
    addImage("A", "http://host/a.png");
    addImage("B", "HTTPS://host/b.png");
    addImage("C", "C:\\pics\\site.png");
    addImage("D", "x__kvole__.png");
    addImage("E", "/pics/__kvole__abc.png");
    // The source is d/"q\".png. It is cut at the slash, and the backslash then stays as a part of
    // the name, so both quotes and the backslash have to be escaped in the JSON text.
    addImage("F", "d/\"q\\\".png");
    // The list is written in UTF-8: the two bytes D6 D0 come out as E4 B8 AD. This conversion
    // needs the tables loaded at the top of the test.
    addImage("G", "\xD6\xD0.png"); // one Chinese character in the local code page
    addReference("XC", "refs/c.dwg");
    addReference("XA", "a.dwg");
    addReference("TZ", "___kv___tz___.dwg");
    // A std::set hands its names over sorted, here the tz name, a, b. The tz name is dropped, a
    // and b come first, and from the drawing only "c.dwg" follows, since "a.dwg" is there already.
    // The folder of "refs/c.dwg" is cut off.
    const std::set<std::string> converted { "b.dwg", "a.dwg", "___kv___tz___.dwg" };

    const std::string list = path("full.json");
    EXPECT_TRUE(Korvel::WritePreloadingData(list.c_str(), "0123abcd", object, &converted));
    EXPECT_EQ(fileText(list),
        "{\"tz\":true,\"src_file_md5\":\"0123abcd\","
        "\"images\":[\"__kvole__abc.png\",\"site.png\",\"\\\"q\\\\\\\".png\",\"\xE4\xB8\xAD.png\"],"
        "\"externalReference\":[\"a.dwg\",\"b.dwg\",\"c.dwg\"]}");

    // Without a caller set the drawing's own order stands.
    EXPECT_TRUE(Korvel::WritePreloadingData(list.c_str(), "", object, nullptr));
    // XC was added before XA, yet "a.dwg" comes first: the drawing's order is not the order of
    // adding.
    EXPECT_NE(fileText(list).find(R"("externalReference":["a.dwg","c.dwg"]})"), std::string::npos);
}

TEST_F(KorvelPreloading, WriteFileWritesTheListBesideAWrittenDrawingOnly)
{
    addReference("XA", "a.dwg");
    const std::set<std::string> converted { "b.dwg" };
    sutWriteFileParam write;
    write.md5 = "feed";
    // The parameter keeps only the address of the set, so the set has to live until the last write
    // that uses it.
    write.externalReferences = &converted;

    const std::string out = path("out.kvweb");
    // The fourth argument asks for the list, which takes its checksum and reference set from the
    // write parameter. The caller's "b.dwg" goes before the drawing's own "a.dwg", although it
    // would sort after it.
    EXPECT_TRUE(Korvel::WriteFile(out.c_str(), object, &write, true, false));
    EXPECT_EQ(fileText(out + "_preloading.json"),
        R"({"tz":false,"src_file_md5":"feed","images":[],"externalReference":["b.dwg","a.dwg"]})");

    const std::string plain = path("plain.kvweb");
    // Without a parameter the list is still written, with an empty checksum and only the drawing's
    // references.
    EXPECT_TRUE(Korvel::WriteFile(plain.c_str(), object, nullptr, true, false));
    EXPECT_EQ(fileText(plain + "_preloading.json"),
        R"({"tz":false,"src_file_md5":"","images":[],"externalReference":["a.dwg"]})");

    const std::string notAsked = path("quiet.kvweb");
    EXPECT_TRUE(Korvel::WriteFile(notAsked.c_str(), object, &write, false, false));
    EXPECT_FALSE(fs::exists(notAsked + "_preloading.json"));

    // The folder does not exist, so the drawing itself cannot be written, and a list without its
    // drawing must not appear.
    const std::string failed = path("missing/out.kvweb");
    EXPECT_FALSE(Korvel::WriteFile(failed.c_str(), object, &write, true, false));
    EXPECT_FALSE(fs::exists(failed + "_preloading.json"));
}

TEST_F(KorvelPreloading, InitialFontsKeepTheirKindAndDuplicates)
{
    // Kind 1 puts "{big}" before the name and kind 2 "{font}"; 0 and the unknown 7 add nothing. A
    // null name is stored as an empty one, and a repeated name is stored again. The answer is 1 in
    // all these cases.
    EXPECT_EQ(Korvel::AddFontsLoadOnInitialization("hztxt.shx", 1), 1);
    EXPECT_EQ(Korvel::AddFontsLoadOnInitialization("simsun.ttc", 2), 1);
    EXPECT_EQ(Korvel::AddFontsLoadOnInitialization("txt.shx", 0), 1);
    EXPECT_EQ(Korvel::AddFontsLoadOnInitialization("txt.shx", 7), 1);
    EXPECT_EQ(Korvel::AddFontsLoadOnInitialization(nullptr, 0), 1);
    // The exact comparison holds only if the shared list was empty when the test began.
    const auto& fonts = KorvelData::Instance()->m_initialFonts;
    EXPECT_EQ(Names(fonts.begin(), fonts.end()), (Names { "{big}hztxt.shx", "{font}simsun.ttc", "txt.shx", "txt.shx", "" }));
}

TEST_F(KorvelPreloading, ReadingListsAppendsTheInitialFontsTheHeadLacks)
{
    addStyle("Shx", "TXT.SHX", nullptr);
    addStyle("TrueType", "arial.ttf", "Arial");
    addImage("A", "/pics/site.png");
    addReference("XA", "a.dwg");
    const std::string web = path("head.kvweb");
    sutWriteFileParam write;
    write.md5 = "beef";
    ASSERT_TRUE(Korvel::WriteFile(web.c_str(), object, &write, false, false));

    Names headFonts;
    ASSERT_TRUE(Korvel::GetTheFontsUse(web.c_str(), headFonts));
    // The style's "TXT.SHX" is in the head as "txt.shx", while the typeface keeps its capital. The
    // registered names below are chosen around this difference.
    ASSERT_NE(std::find(headFonts.begin(), headFonts.end(), "txt.shx"), headFonts.end());
    ASSERT_NE(std::find(headFonts.begin(), headFonts.end(), "{font}Arial"), headFonts.end());
    Names headImages;
    EXPECT_TRUE(Korvel::GetTheImageUse(web.c_str(), headImages));
    EXPECT_EQ(headImages, (Names { "/pics/site.png" }));

    Korvel::AddFontsLoadOnInitialization("txt.shx", 0); // equals a head name: left out
    Korvel::AddFontsLoadOnInitialization("TXT.SHX", 0); // compared unchanged: appended
    Korvel::AddFontsLoadOnInitialization("arial", 2); // "{font}arial" equals the lower-cased head name
    Korvel::AddFontsLoadOnInitialization("Arial", 2); // "{font}Arial" does not
    // A name is checked against the head only, not against the initial fonts already appended, so
    // both copies of "extra.shx" come through.
    Korvel::AddFontsLoadOnInitialization("extra.shx", 0);
    Korvel::AddFontsLoadOnInitialization("extra.shx", 0);

    // Starts with an entry to show that GetPreloading appends to the font list and does not clear
    // it first.
    Names fonts { "kept" };
    Names images;
    Names references;
    std::string md5;
    Names embedded;
    EXPECT_TRUE(Korvel::GetPreloading(web.c_str(), fonts, images, references, md5, embedded));
    // The order is fixed: what the caller had, then the head's fonts, then the registered ones the
    // head lacks, in the order of registration.
    Names expected { "kept" };
    expected.insert(expected.end(), headFonts.begin(), headFonts.end());
    expected.insert(expected.end(), { "TXT.SHX", "{font}Arial", "extra.shx", "extra.shx" });
    EXPECT_EQ(fonts, expected);
    EXPECT_EQ(images, (Names { "/pics/site.png" }));
    EXPECT_EQ(references, (Names { "a.dwg" }));
    EXPECT_EQ(md5, "beef");

    // A head that cannot be read: false, and every initial entry is appended.
    fonts.clear();
    EXPECT_FALSE(Korvel::GetPreloading(path("missing.kvweb").c_str(), fonts, images, references, md5, embedded));
    EXPECT_EQ(fonts, (Names { "txt.shx", "TXT.SHX", "{font}arial", "{font}Arial", "extra.shx", "extra.shx" }));
    EXPECT_FALSE(Korvel::GetTheFontsUse(path("missing.kvweb").c_str(), headFonts));
    EXPECT_FALSE(Korvel::GetTheImageUse(path("missing.kvweb").c_str(), headImages));
}

TEST_F(KorvelPreloading, AlreadyLoadedAsksTheManagerOfTheEntry)
{
    // Puts the recording managers in the kernel's place for this test; the fixture itself has
    // none.
    PluggedFontManagers fonts;
    // The SHX double keeps answering false, so a true below can come only from the TrueType
    // manager.
    fonts.trueType.answer = true;
    EXPECT_TRUE(Korvel::isAlreadyNetworkLoaded("{font}simsun.ttc"));
    EXPECT_TRUE(Korvel::isAlreadyNetworkLoaded("{font}"));
    // For this question "{big}" is cut off and the SHX manager is asked for the plain name. A name
    // without a known prefix, such as "{Font}x.ttf", is passed on whole.
    EXPECT_FALSE(Korvel::isAlreadyNetworkLoaded("{big}hztxt.shx"));
    EXPECT_FALSE(Korvel::isAlreadyNetworkLoaded("txt"));
    EXPECT_FALSE(Korvel::isAlreadyNetworkLoaded("{Font}x.ttf"));
    EXPECT_EQ(fonts.trueType.asked, (Names { "simsun.ttc", "" }));
    EXPECT_EQ(fonts.shx.asked, (Names { "hztxt.shx", "txt", "{Font}x.ttf" }));
}

} // namespace
