#include "ObjectRecordTestSupport.h"

#include "database/core/KvTbut.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbXrecord.h"
#include "database/core/resbuf.h"
#include "database/core/sutWriteFileParam.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileOpt.h"
#include "fileformat/KvFileZip.h"
#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"

#include <unistd.h>

#include <filesystem>
#include <random>

namespace {

constexpr size_t kFlags = 67;

enum class Form { kPlain, kLzma, kSnappy };

class WebFileEntryTest : public ObjectRecordFixture {
protected:
    void SetUp() override
    {
        ObjectRecordFixture::SetUp();
        KvFileObject::m_pStream = nullptr;
        fillDrawing();
    }
    void TearDown() override
    {
        KvSingleton<KvInIData>::getInstance()->file_new_zip = false;
        ObjectRecordFixture::TearDown();
    }

    // A layer, a line on it with extended data naming the layer, and an xrecord pointing at the line.
    void fillDrawing()
    {
        TbDbObjectId walls;
        {
            TbDbLayerTable* table = nullptr;
            ASSERT_EQ(db->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
            auto* layer = new TbDbLayerTableRecord();
            layer->setName("WALLS");
            TbCmColor red;
            red.setColorIndex(1);
            layer->setColor(red);
            ASSERT_EQ(table->add(walls, layer), Kcad::eOk);
            layer->close();
            table->close();
        }
        auto* line = new TbDbLine(TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6));
        line->setLayer(walls);
        const TbDbObjectId lineId = appendTo(*db, line);
        long name[2] = { 0, 0 };
        Kv::tbdbGetAdsName(name, lineId);
        TbDbObjectPointer<TbDbDictionary> root(db->namedObjectsDictionaryId(), TbDb::kForWrite);
        auto* xrecord = new TbDbXrecord();
        resbuf* chain = Kv::tbutNewRb(330);
        chain->value.rlname[0] = name[0];
        xrecord->SetInnerData(chain);
        TbDbObjectId id;
        ASSERT_EQ(root->setAt("POINTER", xrecord, id), Kcad::eOk);
        xrecord->close();
        TbDbObjectPointer<TbDbLine> open(lineId, TbDb::kForWrite);
        TbDbXDataMap map;
        resbuf* data = Kv::tbutNewRb(1005);
        Kv::tbutNewString("2A", data->value.rstring);
        data->next = Kv::tbutNewRb(330);
        long layerName[2] = { 0, 0 };
        Kv::tbdbGetAdsName(layerName, walls);
        data->next->value.rlname[0] = layerName[0];
        map[KvStringA("APP")] = data;
        open->SetInnerExData(&map);
    }

    int save(TbDbDatabase& database, const std::string& path, Form form, const char* text = nullptr)
    {
        KvSingleton<KvInIData>::getInstance()->file_new_zip = form == Form::kSnappy;
        sutWriteFileParam param;
        param.compression = form == Form::kPlain ? 0 : 1;
        param.md5 = "0123abcd";
        return KvFileOpt::saveAs(&database, path.c_str(), text, 1, false, 0, nullptr, false, nullptr, &param);
    }

    // The plain form of a database, the yardstick of equal databases: two saves of equal drawings
    // give the same bytes.
    Bytes plainBytes(TbDbDatabase& database)
    {
        const std::string path = m_dir.file("yardstick.kvweb");
        EXPECT_EQ(save(database, path, Form::kPlain), 0);
        return readFileBytes(path);
    }

    // Loads bytes into a fresh database (into target when the load is expected to fail before
    // reading: a new database is costly); the load's result, and the database's plain form in plain
    // when it loaded.
    int load(const Bytes& bytes, Bytes* plain = nullptr, bool fresh = true)
    {
        // A new file each time: emptying one that has data makes the file system write it out.
        std::remove(m_dir.file("load.kvweb").c_str());
        writeFileBytes(m_dir.file("load.kvweb"), bytes);
        std::unique_ptr<TbDbDatabase> database = fresh ? std::make_unique<TbDbDatabase>() : nullptr;
        const int status
            = KvFileOpt::readFile(m_dir.file("load.kvweb").c_str(), fresh ? database.get() : target.get(), nullptr);
        if (status == 0 && plain != nullptr)
            *plain = plainBytes(fresh ? *database : *target);
        return status;
    }

    void checkDamage(Form form);

    // Temporary inner-stream files of this process still lying in the temporary folder.
    static std::vector<std::string> leftovers()
    {
        std::vector<std::string> found;
        const std::string prefix = "tmp_" + std::to_string(::getpid()) + "_";
        for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && name.size() > 7 && name.substr(name.size() - 7) == "._kvweb")
                found.push_back(name);
        }
        return found;
    }

    // The names in the test folder.
    std::vector<std::string> folder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(WebFileEntryTest, EveryFormSavesAndLoadsAnEqualDrawing)
{
    const Bytes reference = plainBytes(*db);
    for (Form form : { Form::kPlain, Form::kLzma, Form::kSnappy }) {
        SCOPED_TRACE(static_cast<int>(form));
        const std::string path = m_dir.file("saved.kvweb");
        ASSERT_EQ(save(*db, path, form), 0);
        const Bytes file = readFileBytes(path);
        EXPECT_EQ(file[kFlags], form == Form::kPlain ? 0x00 : form == Form::kLzma ? 0x01 : 0x02);
        // The plain form is read in place and stays.
        auto loaded = std::make_unique<TbDbDatabase>();
        ASSERT_EQ(KvFileOpt::readFile(path.c_str(), loaded.get(), nullptr), 0);
        EXPECT_EQ(readFileBytes(path), file);
        EXPECT_EQ(plainBytes(*loaded), reference);
        // The line and its layer came back.
        TbDbLayerTable* table = nullptr;
        ASSERT_EQ(loaded->getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        TbDbObjectId walls;
        EXPECT_EQ(table->getAt("WALLS", walls), Kcad::eOk);
        table->close();
        EXPECT_FALSE(walls.isNull());
    }
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(folder(), (std::vector<std::string> { "saved.kvweb", "yardstick.kvweb" }));
}

TEST_F(WebFileEntryTest, CompressionChoiceAndResourceLists)
{
    // The plain form carries the full list, ending in one "{type:3}" entry of the parameters' text.
    const std::string plain = m_dir.file("plain.kvweb");
    ASSERT_EQ(save(*db, plain, Form::kPlain), 0);
    std::vector<std::string> fonts, images, references, embedded;
    std::string extra;
    ASSERT_EQ(KvFileOpt::readPreloading(plain.c_str(), fonts, images, references, extra, embedded), 0);
    EXPECT_EQ(extra, "0123abcd");
    KvFileReadStream stream;
    ASSERT_TRUE(stream.Open(plain));
    KvFileHead head;
    ASSERT_EQ(head.Read(&stream), 0);
    EXPECT_EQ(std::count_if(head.GetResources().begin(), head.GetResources().end(),
                  [](const KvStringA& entry) { return entry.rfind("{type:3}", 0) == 0; }),
        1);
    EXPECT_EQ(head.GetResources().back(), "{type:3}0123abcd");

    // A text turns compression 0 into the LZMA form.
    const std::string texted = m_dir.file("texted.kvweb");
    ASSERT_EQ(save(*db, texted, Form::kPlain, "x"), 0);
    EXPECT_EQ(readFileBytes(texted)[kFlags], 0x01);

    // The fonts of a compressed file are those of its outer head.
    const std::vector<std::string> outerFonts { "a.shx", "b.ttf" };
    writeFileBytes(m_dir.file("inner.bin"), Bytes(100, 7));
    const std::vector<std::string> none;
    ASSERT_EQ(KvFileZip().Encode(m_dir.file("inner.bin"), m_dir.file("fonts.kvweb"), nullptr, 1, 6, 2, "v", nullptr,
                  nullptr, 0, 0, outerFonts, { "i.png" }, none, "", none),
        0);
    std::vector<std::string> found { "kept" };
    ASSERT_EQ(KvFileOpt::readTheFontsUse(m_dir.file("fonts.kvweb").c_str(), found), 0);
    EXPECT_EQ(found, (std::vector<std::string> { "kept", "a.shx", "b.ttf" }));
    found.clear();
    ASSERT_EQ(KvFileOpt::readTheImagesUse(m_dir.file("fonts.kvweb").c_str(), found), 0);
    EXPECT_EQ(found, (std::vector<std::string> { "i.png" }));
    EXPECT_EQ(KvFileOpt::readTheFontsUse(m_dir.file("inner.bin").c_str(), found), 3291);
    EXPECT_EQ(KvFileOpt::readTheImagesUse(m_dir.file("missing").c_str(), found), 3262);
}

TEST_F(WebFileEntryTest, HeadOnlyReaders)
{
    // Two "{type:3}" entries: the last one wins; every kind goes to its own list.
    KvFileHead head;
    head.SetData(6, 2, KvFileHead::kNone, false, "v", 0x1234);
    head.GetResources() = { "{type:0}f", "{type:3}first", "{type:1}i", "{type:2}x", "{type:4}e", "{type:3}second",
        "{type:9}other", "short" };
    {
        KvFileWriteStream stream(false, false);
        ASSERT_TRUE(stream.Create(m_dir.file("head.kvweb")));
        ASSERT_EQ(head.Write(nullptr, nullptr, &stream), 0);
        ASSERT_TRUE(stream.Close());
    }
    std::vector<std::string> fonts, images, references, embedded;
    std::string extra;
    ASSERT_EQ(
        KvFileOpt::readPreloading(m_dir.file("head.kvweb").c_str(), fonts, images, references, extra, embedded), 0);
    EXPECT_EQ(fonts, std::vector<std::string> { "f" });
    EXPECT_EQ(images, std::vector<std::string> { "i" });
    EXPECT_EQ(references, std::vector<std::string> { "x" });
    EXPECT_EQ(embedded, std::vector<std::string> { "e" });
    EXPECT_EQ(extra, "second");

    long hash = 7;
    ASSERT_EQ(KvFileOpt::readRabinHash(m_dir.file("head.kvweb").c_str(), hash), 0);
    EXPECT_EQ(hash, 0x1234);
    // The hash does not look at the magic, only at the length.
    Bytes bytes = readFileBytes(m_dir.file("head.kvweb"));
    bytes[0] = 'X';
    bytes.resize(96);
    writeFileBytes(m_dir.file("short.bin"), bytes);
    ASSERT_EQ(KvFileOpt::readRabinHash(m_dir.file("short.bin").c_str(), hash), 0);
    EXPECT_EQ(hash, 0x1234);
    bytes.resize(95);
    writeFileBytes(m_dir.file("short.bin"), bytes);
    EXPECT_EQ(KvFileOpt::readRabinHash(m_dir.file("short.bin").c_str(), hash), 365);
    EXPECT_EQ(hash, 0);

    EXPECT_TRUE(KvFileOpt::DeleteFile(m_dir.file("short.bin").c_str()));
    EXPECT_FALSE(KvFileOpt::DeleteFile(m_dir.file("short.bin").c_str()));
    EXPECT_EQ(KvFileOpt::GetVersionString(), "0(20250703).6.11");
}

TEST_F(WebFileEntryTest, FailuresLeaveNoFilesAndKeepTheOutput)
{
    const std::string path = m_dir.file("out.kvweb");
    writeFileBytes(path, Bytes { 'o', 'l', 'd' });
    auto* placeholder = new TbDbProxyEntity();
    placeholder->proxyImp()->SetKvSystemEntityData();
    appendTo(*db, placeholder);
    for (Form form : { Form::kPlain, Form::kLzma, Form::kSnappy }) {
        SCOPED_TRACE(static_cast<int>(form));
        EXPECT_EQ(save(*db, path, form), 3269);
        EXPECT_EQ(readFileBytes(path), (Bytes { 'o', 'l', 'd' }));
    }
    // An output that cannot be created.
    const std::string nowhere = m_dir.path() + "/no/such/folder/out.kvweb";
    EXPECT_EQ(save(*target, nowhere, Form::kPlain), 3259);
    EXPECT_EQ(save(*target, nowhere, Form::kLzma), 3232);
    EXPECT_EQ(save(*target, nowhere, Form::kSnappy), 3206);

    // Failed loads: not a web file, a cut payload, a missing file.
    EXPECT_EQ(load(Bytes(200, 'x')), 3291);
    ASSERT_EQ(save(*target, m_dir.file("good.kvweb"), Form::kLzma), 0);
    Bytes cut = readFileBytes(m_dir.file("good.kvweb"));
    cut.resize(cut.size() - 20);
    EXPECT_EQ(load(cut), 3202);
    auto fresh = std::make_unique<TbDbDatabase>();
    EXPECT_EQ(KvFileOpt::readFile(m_dir.file("missing.kvweb").c_str(), fresh.get(), nullptr), 3262);

    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(folder(), (std::vector<std::string> { "good.kvweb", "load.kvweb", "out.kvweb" }));
}

// Every prefix of a small compressed file fails to load, or loads the whole drawing (the last bytes
// of a compressed stream may hold nothing the decoder still needs); a changed byte fails the load, or
// the drawing loads whole: it saves again (neither form carries a checksum, so a changed literal of
// the payload may load as another drawing).
void WebFileEntryTest::checkDamage(Form form)
{
    const Bytes reference = plainBytes(*db);
    ASSERT_EQ(save(*db, m_dir.file("small.kvweb"), form), 0);
    const Bytes file = readFileBytes(m_dir.file("small.kvweb"));
    for (size_t size = 0; size < file.size(); ++size) {
        const Bytes prefix(file.begin(), file.begin() + static_cast<long>(size));
        if (load(prefix, nullptr, false) != 0)
            continue;
        Bytes plain;
        ASSERT_EQ(load(prefix, &plain), 0) << size;
        EXPECT_EQ(plain, reference) << size << " bytes of " << file.size() << " load another drawing";
    }
    std::mt19937 random(61);
    int equal = 0;
    for (int change = 0; change < 300; ++change) {
        Bytes damaged = file;
        const size_t at = random() % damaged.size();
        damaged[at] = static_cast<uint8_t>(damaged[at] ^ (1 + random() % 255));
        Bytes plain;
        if (load(damaged, &plain) == 0) {
            EXPECT_FALSE(plain.empty()) << at;
            equal += plain == reference ? 1 : 0;
        }
    }
    RecordProperty("equal_loads", equal);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(WebFileEntryTest, DamagedLzmaFilesFailOrLoadWhole)
{
    checkDamage(Form::kLzma);
}

TEST_F(WebFileEntryTest, DamagedSnappyFilesFailOrLoadWhole)
{
    checkDamage(Form::kSnappy);
}
