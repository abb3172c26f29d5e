#include "ObjectRecordTestSupport.h"

#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "fileformat/KvFileHead.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class WriteDriverTest : public ObjectRecordFixture {
protected:
    Bytes save(int& status, bool lists, const char* extraText)
    {
        return writeWith([&] {
            status = m_write->Do(nullptr, 0, 0, nullptr, false, nullptr, lists, lists, lists, extraText);
        });
    }

    // Where each of labels first stands in bytes from from on, in order; npos when one is missing.
    static std::vector<size_t> positions(const Bytes& bytes, const std::vector<Bytes>& labels)
    {
        std::vector<size_t> found;
        auto from = bytes.begin();
        for (const Bytes& label : labels) {
            const auto at = std::search(from, bytes.end(), label.begin(), label.end());
            found.push_back(at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin()));
            from = at == bytes.end() ? bytes.end() : at + 1;
        }
        return found;
    }
};

Bytes tableLabel(uint8_t classId)
{
    return { 'S', 'y', 'm', 'T', 'a', 'b', 'l', 0, classId, 0, 0, 0 };
}

} // namespace

TEST_F(WriteDriverTest, SectionsOfAnEmptyDrawingInOrder)
{
    int status = -1;
    const Bytes bytes = save(status, true, "");
    ASSERT_EQ(status, 0);

    startReading(bytes, target.get());
    KvFileHead head;
    int version = 0, revision = 0;
    unsigned long long maxHandle = 0;
    TbDb::TbDbKvEntityFileVersion entityVersion {};
    bool floatReals = false, points2d = false;
    TbDbExtents* extents = nullptr;
    ASSERT_EQ(head.Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, nullptr), 0);
    ASSERT_FALSE(head.GetResources().empty());
    EXPECT_EQ(head.GetResources().back(), KvStringA("{type:3}"));
    for (const KvStringA& entry : head.GetResources())
        EXPECT_TRUE(entry.rfind("{type:0}", 0) == 0 || entry == KvStringA("{type:3}")) << entry;
    EXPECT_EQ(std::string(head.GetVersionString()).substr(std::string(head.GetVersionString()).size() - 7), ".6.11.0");
    EXPECT_NE(maxHandle, 0u);
    const size_t previewAt = static_cast<size_t>(m_readStream->GetPosition());
    EXPECT_EQ(Bytes(bytes.begin() + previewAt, bytes.begin() + previewAt + 3), (Bytes { 0, 0, 0 }));

    const std::vector<size_t> order = positions(bytes,
        { tableLabel(7), tableLabel(4), tableLabel(3), tableLabel(2), tableLabel(1), tableLabel(8), tableLabel(6),
            { 'D', 'i', 'c', 't', 'i', 'o', 'n', 0 }, { 'B', 'l', 'k', 'R', 'e', 'c', 's', 0, 0 },
            { 'S', 'y', 's', 'V', 'a', 'r', 0, 0, 0 } });
    for (size_t at : order)
        EXPECT_NE(at, std::string::npos);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.front(), previewAt + 3);

    // The trailer counts every record written with a file id.
    const size_t trailer = bytes.size() - 48;
    EXPECT_EQ(std::string(bytes.begin() + trailer, bytes.begin() + trailer + 11), std::string("KvWeb10End", 11));
    uint32_t count = 0, displayData = 1;
    std::memcpy(&count, bytes.data() + trailer + 32, 4);
    std::memcpy(&displayData, bytes.data() + trailer + 36, 4);
    EXPECT_EQ(count, m_write->GetEntityInfo().size());
    EXPECT_GT(count, 0u);
    EXPECT_EQ(displayData, 0u);

    // Without list flags or extra text the resource list is empty.
    const Bytes bare = save(status, false, nullptr);
    ASSERT_EQ(status, 0);
    startReading(bare, target.get());
    ASSERT_EQ(head.Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, nullptr), 0);
    EXPECT_TRUE(head.GetResources().empty());
}

TEST_F(WriteDriverTest, SavesAreReproducibleAndRefuseWhatCannotBeWritten)
{
    appendTo(*db, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 2, 3)));
    int first = -1, second = -1;
    const Bytes one = save(first, true, "x");
    const Bytes two = save(second, true, "x");
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 0);
    EXPECT_EQ(one, two);

    auto* placeholder = new TbDbProxyEntity();
    placeholder->proxyImp()->SetKvSystemEntityData();
    appendTo(*db, placeholder);
    int status = 0;
    save(status, false, nullptr);
    EXPECT_EQ(status, 3269);
}
