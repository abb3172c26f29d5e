/*
 * Writes and reads single resbuf chains without the rest of a drawing file, and checks both the
 * bytes and the values. chainBytes() stores a chain through KvFileResbufObject and a filer, and
 * readChain() does the reverse. Object ids take a detour: reading leaves 0 in the item and
 * collects the file id in a separate list, from which RelpaceResbufId later fills the items.
 */
#include "ObjectRecordTestSupport.h"

#include "database/core/KvTbut.h"
#include "database/core/resbuf.h"
#include "fileformat/KvFileResbufObject.h"

namespace {

class ResbufRecordTest : public ObjectRecordFixture {
protected:
    // Takes over the chain and releases it after writing, so a caller must not touch it again.
    // Tests that still need their chain call writeWith themselves.
    Bytes chainBytes(resbuf* chain, bool points2d = false)
    {
        const Bytes bytes = writeWith(
            [&] {
                KvFileFiler filer(nullptr, 1, nullptr, false);
                EXPECT_EQ(KvFileResbufObject(chain).dwgOutFields(&filer), 0);
            },
            points2d);
        Kv::tbutRelRb(chain);
        return bytes;
    }

    // Reads one chain; its status, the chain (caller releases it) and the file ids its id items held.
    int readChain(const Bytes& bytes, resbuf*& chain, std::vector<long long>& fileIds, bool points2d = false)
    {
        startReading(bytes, target.get(), 11, points2d);
        KvFileFiler filer(nullptr, 1, &fileIds, false);
        KvFileResbufObject record;
        const int status = record.dwgInFields(&filer);
        // The chain is taken out of the record even after a failed read, so that the tests can see
        // what was left in it.
        chain = record.ReleaseChain();
        return status;
    }
};

} // namespace

TEST_F(ResbufRecordTest, ChainBytesAndRoundTrip)
{
    // Comparing exact bytes pins the stored format. A round trip alone would still pass if writer
    // and reader were changed in the same way.
    const Bytes bytes = chainBytes(Kv::tbutBuildList(1001, "APP", 1000, "x", 1070, 5, RTNONE));
    EXPECT_EQ(bytes, (Bytes { 0xE9, 0x03, 0x00, 0x00, 0x00, 0xE9, 0x03, 0x0B, 0x03, 0x00, 0x41, 0x50, 0x50, 0xE8, 0x03,
                         0x0B, 0x01, 0x00, 0x78, 0x2E, 0x04, 0x0E, 0x05, 0x00 }));
    resbuf* chain = nullptr;
    std::vector<long long> fileIds;
    ASSERT_EQ(readChain(bytes, chain, fileIds), 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 1001);
    EXPECT_STREQ(chain->value.rstring, "APP");
    EXPECT_STREQ(chain->next->value.rstring, "x");
    EXPECT_EQ(chain->next->next->restype, 1070);
    EXPECT_EQ(chain->next->next->value.rint, 5);
    EXPECT_EQ(chain->next->next->next, nullptr);
    EXPECT_TRUE(fileIds.empty());
    Kv::tbutRelRb(chain);
}

TEST_F(ResbufRecordTest, ValueKindsIdsAndPoints)
{
    // 1020 carries no value in the file; 1005 is a text; 330 an id; 1010 a point.
    resbuf* source = Kv::tbutNewRb(1020);
    // The value is set only to show that it gets lost: after reading, this item holds 0 instead of
    // 7.
    source->value.rpoint[0] = 7;
    source->next = Kv::tbutNewRb(1005);
    Kv::tbutNewString("2A", source->next->value.rstring);
    const TbDbObjectId layer = db->layerTableId();
    source->next->next = Kv::tbutNewRb(330);
    long name[2] = { 0, 0 };
    Kv::tbdbGetAdsName(name, layer);
    source->next->next->value.rlname[0] = name[0];
    const double point[3] = { 1, 2, 3 };
    source->next->next->next = Kv::tbutBuildList(1010, point, RTNONE);

    long long layerFileId = 0;
    const Bytes bytes = writeWith([&] {
        KvFileFiler filer(nullptr, 1, nullptr, false);
        EXPECT_EQ(KvFileResbufObject(source).dwgOutFields(&filer), 0);
        layerFileId = m_write->GetFileId(layer);
    });
    // 1020: code and kind 0 only.
    EXPECT_EQ(Bytes(bytes.begin() + 5, bytes.begin() + 8), (Bytes { 0xFC, 0x03, 0x00 }));

    for (const bool points2d : { false, true }) {
        SCOPED_TRACE(points2d);
        // The flat format gets a chain with nothing but the point. Its z of 3 is not stored and
        // comes back as 0, while the full format keeps it.
        const Bytes stored = points2d ? chainBytes(Kv::tbutBuildList(1010, point, RTNONE), true) : bytes;
        resbuf* chain = nullptr;
        std::vector<long long> fileIds;
        ASSERT_EQ(readChain(stored, chain, fileIds, points2d), 0);
        if (points2d) {
            EXPECT_EQ(chain->value.rpoint[0], 1);
            EXPECT_EQ(chain->value.rpoint[1], 2);
            EXPECT_EQ(chain->value.rpoint[2], 0);
            Kv::tbutRelRb(chain);
            continue;
        }
        EXPECT_EQ(chain->value.rpoint[0], 0);
        EXPECT_STREQ(chain->next->value.rstring, "2A");
        EXPECT_EQ(chain->next->next->value.rlname[0], 0);
        EXPECT_EQ(fileIds, (std::vector<long long> { layerFileId }));
        EXPECT_EQ(chain->next->next->next->value.rpoint[2], 3);

        // The list must supply an id for the chain's one 330 item. An empty list is reported as
        // false; with one id the call succeeds and the item takes that value.
        std::vector<long long> none;
        EXPECT_FALSE(KvFileResbufObject::RelpaceResbufId(chain, none));
        std::vector<long long> ids { name[0] };
        EXPECT_TRUE(KvFileResbufObject::RelpaceResbufId(chain, ids));
        EXPECT_EQ(chain->next->next->value.rlname[0], name[0]);
        Kv::tbutRelRb(chain);
    }
    Kv::tbutRelRb(source);
}

TEST_F(ResbufRecordTest, DamagedChainsFail)
{
    // The first input announces far more items than 200 bytes can hold, and the last one a text
    // longer than the single character that follows.
    Bytes announcing { 0xE9, 0xFF, 0xFF, 0xFF, 0x7F };
    announcing.resize(200, 0);
    // A real stored under a text code would be released as a text.
    Bytes wrongKind { 0xE9, 0x01, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x0D };
    appendDouble(wrongKind, 1.5);
    Bytes shortText { 0xE9, 0x01, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x0B, 0x09, 0x00, 0x41 };
    for (const Bytes& bytes : { announcing, wrongKind, shortText }) {
        resbuf* chain = nullptr;
        std::vector<long long> fileIds;
        EXPECT_EQ(readChain(bytes, chain, fileIds), KvStream::kReadFailed);
        // After a failure there is no partial chain, so the caller has nothing to release.
        EXPECT_EQ(chain, nullptr);
    }
}
