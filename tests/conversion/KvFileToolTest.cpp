/*
 * Checks the conversion of result buffer chains between the kit's OdResBuf and the engine's
 * resbuf, in both directions. The tests build a chain from single nodes, convert it, compare the
 * group codes and then look at the values. Kit nodes are held by smart pointers, while engine
 * nodes are raw and are released through Chain. Writing to the kit has two forms: one takes a
 * whole chain, the other takes up to a given number of nodes and moves the caller's cursor on.
 */
#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "database/core/KvTbut.h"
#include "database/core/resbuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// An engine chain released at the end of the scope.
struct Chain {
    // The release starts from head and follows the links, so nodes must be linked before they are
    // handed over. A Chain must not be copied, since both copies would release the same nodes.
    // Null is allowed and is what a fully dropped chain leaves here.
    resbuf* head = nullptr;
    ~Chain() { Kv::tbutRelRb(head); }
};

OdResBufPtr kitNode(int code)
{
    return OdResBuf::newRb(code);
}

// Links kit nodes into a chain and answers its first node.
OdResBufPtr kitChain(const std::vector<OdResBufPtr>& nodes)
{
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i - 1]->setNext(nodes[i]);
    return nodes.empty() ? OdResBufPtr() : nodes.front();
}

std::vector<int> codesOf(const resbuf* chain)
{
    std::vector<int> codes;
    for (; chain != nullptr; chain = chain->next)
        codes.push_back(chain->restype);
    return codes;
}

// The pointer is taken by value, so walking to the end leaves the caller's pointer on its first
// node.
std::vector<int> codesOf(OdResBufPtr chain)
{
    std::vector<int> codes;
    for (; !chain.isNull(); chain = chain->next())
        codes.push_back(chain->restype());
    return codes;
}

int lengthOf(OdResBufPtr chain)
{
    return static_cast<int>(codesOf(chain).size());
}

// The node belongs to the caller, who must put it into a Chain, alone or linked, for it to be
// released.
resbuf* engineNode(int code)
{
    return Kv::tbutNewRb(code);
}

// Links engine nodes and answers the first.
resbuf* engineChain(const std::vector<resbuf*>& nodes)
{
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i - 1]->next = nodes[i];
    return nodes.empty() ? nullptr : nodes.front();
}

// Each byte depends on its position, so shifted or cut data is noticed: the first are 1, 8 and 15,
// and position 37 gives 260, stored as 4.
OdBinaryData bytesOf(size_t size)
{
    OdBinaryData bytes;
    bytes.resize(static_cast<OdBinaryData::size_type>(size));
    for (size_t i = 0; i < size; ++i)
        bytes[static_cast<OdBinaryData::size_type>(i)] = static_cast<OdUInt8>(i * 7 + 1);
    return bytes;
}

} // namespace

TEST(KvFileToolTest, ExtendedDataReadsNodeByNode)
{
    OdResBufPtr app = kitNode(1001);
    app->setString(L"MY_APP");
    OdResBufPtr text = kitNode(1000);
    text->setString(L"hello");
    OdResBufPtr shortValue = kitNode(1070);
    shortValue->setInt16(5);
    OdResBufPtr real = kitNode(1040);
    real->setDouble(2.5);
    OdResBufPtr point = kitNode(1010);
    point->setPoint3d(OdGePoint3d(1, 2, 3));
    OdResBufPtr handle = kitNode(1005);
    handle->setHandle(OdDbHandle(0x2A1));
    OdResBufPtr longValue = kitNode(1071);
    longValue->setInt32(70000);

    Chain chain { Tool::OdResBuf2TbResBuf(kitChain({ app, text, shortValue, real, point, handle, longValue })) };
    // Asserting the codes first proves there are seven nodes, so the steps along next below cannot
    // reach null.
    ASSERT_EQ(codesOf(chain.head), (std::vector<int> { 1001, 1000, 1070, 1040, 1010, 1005, 1071 }));
    const resbuf* node = chain.head;
    EXPECT_STREQ(node->value.rstring, "MY_APP");
    // From here the checks move node on as they go, so their order must follow the order of the
    // chain.
    EXPECT_STREQ((node = node->next)->value.rstring, "hello");
    EXPECT_EQ((node = node->next)->value.rint, 5);
    EXPECT_EQ((node = node->next)->value.rreal, 2.5);
    node = node->next;
    EXPECT_EQ(node->value.rpoint[0], 1.0);
    EXPECT_EQ(node->value.rpoint[1], 2.0);
    EXPECT_EQ(node->value.rpoint[2], 3.0);
    // A handle arrives as its hexadecimal digits in text, without a prefix.
    EXPECT_STREQ((node = node->next)->value.rstring, "2A1");
    EXPECT_EQ((node = node->next)->value.rlong, 70000);
}

TEST(KvFileToolTest, EveryRangeOfGroupCodesReads)
{
    // An outcome decides both how the kit node is filled and what the engine node must hold, so
    // covering another code takes only one more row.
    enum Outcome { kText, kHandleText, kPoint, kReal, kShort, kBool, kLong, kBinary, kReference, kNoValue, kDropped };
    struct Row {
        int code;
        Outcome outcome;
    };
    const Row rows[] = {
        { 1, kText },
        { 100, kText },
        { 300, kText },
        { 410, kText },
        { 999, kText },
        { 1003, kText },
        { 5005, kText },
        { 5, kHandleText },
        { 105, kHandleText },
        { 1005, kHandleText },
        { 10, kPoint },
        { 210, kPoint },
        { 1013, kPoint },
        { 5002, kPoint },
        { 5009, kPoint },
        { 40, kReal },
        { 50, kReal },
        { 140, kReal },
        { 1042, kReal },
        { 5001, kReal },
        { 60, kShort },
        { 170, kShort },
        { 280, kShort },
        { 370, kShort },
        { 400, kShort },
        { 1070, kShort },
        { 5003, kShort },
        { 290, kBool },
        { 90, kLong },
        { 1071, kLong },
        { 5010, kLong },
        { 310, kBinary },
        { 1004, kBinary },
        { -2, kReference },
        { -1, kReference },
        { 320, kReference },
        { 330, kReference },
        { 340, kReference },
        { 350, kReference },
        { 360, kReference },
        { 390, kReference },
        { 5006, kReference },
        { -3, kNoValue },
        { 5016, kNoValue },
        { 5017, kNoValue },
        { -4, kDropped },
        { 18, kDropped },
        { 110, kDropped },
        { 160, kDropped },
        { 420, kDropped },
        { 430, kDropped },
        { 1014, kDropped },
        { 5004, kDropped },
        { 5008, kDropped },
        { 5020, kDropped },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        OdResBufPtr node = kitNode(row.code);
        switch (row.outcome) {
        case kText:
            node->setString(L"abc");
            break;
        // Handles and references are filled alike and differ only in what they become: bare digits
        // for the first, a described text for the second.
        case kHandleText:
        case kReference:
            node->setHandle(OdDbHandle(0x2A1));
            break;
        case kPoint:
            node->setPoint3d(OdGePoint3d(1, 2, 3));
            break;
        case kReal:
            node->setDouble(1.5);
            break;
        case kShort:
            // All bits set reads as -1 at any signed width, so one value serves both the 16-bit
            // and the 8-bit codes of this outcome.
            node->setInt16(-1);
            break;
        case kBool:
            node->setBool(true);
            break;
        case kLong:
            node->setInt32(-70000);
            break;
        case kBinary:
            node->setBinaryChunk(bytesOf(3));
            break;
        // The nodes of the two remaining outcomes are converted without a value being set.
        default:
            break;
        }
        Chain chain { Tool::OdResBuf2TbResBuf(node.get()) };
        // A dropped code leaves no node at all, so the checks below would have nothing to read.
        if (row.outcome == kDropped) {
            EXPECT_EQ(chain.head, nullptr);
            continue;
        }
        ASSERT_NE(chain.head, nullptr);
        EXPECT_EQ(chain.head->next, nullptr);
        // A reference does not keep its code: it becomes a text node of code 1000, and the old
        // code survives only inside the text.
        EXPECT_EQ(chain.head->restype, row.outcome == kReference ? 1000 : row.code);
        const resval& value = chain.head->value;
        switch (row.outcome) {
        case kText:
            EXPECT_STREQ(value.rstring, "abc");
            break;
        case kHandleText:
            EXPECT_STREQ(value.rstring, "2A1");
            break;
        case kPoint:
            EXPECT_EQ(value.rpoint[2], 3.0);
            break;
        case kReal:
            EXPECT_EQ(value.rreal, 1.5);
            break;
        case kShort:
            EXPECT_EQ(value.rint, -1) << "an 8-bit value is sign-extended";
            break;
        case kBool:
            EXPECT_EQ(value.rint, 1);
            break;
        case kLong:
            EXPECT_EQ(value.rlong, -70000);
            break;
        case kBinary:
            ASSERT_EQ(value.rbinary.clen, 3u);
            // The third byte of the pattern is 2 * 7 + 1 = 15.
            EXPECT_EQ(value.rbinary.buf[2], 15);
            break;
        case kReference: {
            // The kind follows from the range of the code. Code 330 with handle 2A1 gives "<Soft
            // Pointer:330,2A1>", 340 and 390 are hard pointers, and -2, -1 and 320 fall through to
            // "Entity Name".
            const char* kind = row.code >= 330 && row.code <= 339         ? "Soft Pointer"
                : (row.code >= 340 && row.code <= 349) || row.code >= 390 ? "Hard Pointer"
                : row.code >= 350 && row.code <= 359                      ? "Soft Ownership"
                : row.code >= 360 && row.code <= 369                      ? "Hard Ownership"
                                                                          : "Entity Name";
            // 5006 also meets the condition for 390 and above, so without this it would be
            // expected as a hard pointer.
            if (row.code == 5006)
                kind = "Entity Name";
            EXPECT_EQ(std::string(value.rstring), "<" + std::string(kind) + ":" + std::to_string(row.code) + ",2A1>");
            break;
        }
        case kNoValue:
            EXPECT_EQ(value.rlong, 0);
            break;
        default:
            break;
        }
    }

    // A chain whose nodes all drop, and a null chain, give null.
    OdResBufPtr trueColour = kitNode(420);
    trueColour->setInt32(0xFF0000);
    OdResBufPtr colourName = kitNode(430);
    colourName->setString(L"red");
    EXPECT_EQ(Tool::OdResBuf2TbResBuf(kitChain({ trueColour, colourName }).get()), nullptr);
    EXPECT_EQ(Tool::OdResBuf2TbResBuf(nullptr), nullptr);
}

TEST(KvFileToolTest, BinaryChunksCrossWholeBothWays)
{
    // All sizes but the first exceed 255, so a length kept in a single byte would be noticed. Each
    // must cross in one node.
    for (size_t size : { size_t(1), size_t(300), size_t(301), size_t(1000) }) {
        SCOPED_TRACE(size);
        OdResBufPtr node = kitNode(1004);
        node->setBinaryChunk(bytesOf(size));
        Chain chain { Tool::OdResBuf2TbResBuf(node.get()) };
        ASSERT_NE(chain.head, nullptr);
        ASSERT_EQ(chain.head->value.rbinary.clen, size);
        EXPECT_EQ(std::memcmp(chain.head->value.rbinary.buf, bytesOf(size).data(), size), 0);

        OdResBufPtr written = Tool::TbResBuf2OdResBuf(chain.head);
        ASSERT_FALSE(written.isNull());
        EXPECT_TRUE(written->getBinaryChunk() == bytesOf(size));
        // The counted form changes the pointer it is given, so it gets a copy; chain.head must
        // keep the first node for the release.
        resbuf* cursor = chain.head;
        OdResBufPtr counted = Tool::TbResBuf2OdResBufEx(cursor, 30);
        ASSERT_FALSE(counted.isNull());
        EXPECT_TRUE(counted->getBinaryChunk() == bytesOf(size));
    }
}

TEST(KvFileToolTest, WritingRestoresValuesByTheKindOfTheCode)
{
    resbuf* flag = engineNode(290);
    // Nonzero but not 1, to show that the writer does not treat every nonzero value as true.
    flag->value.rint = 2;
    resbuf* longValue = engineNode(1071);
    longValue->value.rlong = 70000;
    resbuf* text = engineNode(1000);
    Kv::tbutNewString("text", text->value.rstring);
    // Its string is never set; the node must still cross, with an empty text.
    resbuf* noText = engineNode(1000);
    resbuf* reference = engineNode(330);
    resbuf* big = engineNode(160);
    big->value.rlong = 12345;
    resbuf* listBegin = engineNode(5016);
    resbuf* byte = engineNode(280);
    // Only the low byte is carried: 0x1FF becomes 0xFF, which is -1 as a signed 8-bit value.
    byte->value.rint = 0x1FF;
    Chain chain { engineChain({ flag, longValue, text, noText, reference, big, listBegin, byte }) };

    OdResBufPtr written = Tool::TbResBuf2OdResBuf(chain.head);
    // Eight nodes go in and seven come out; the one left out is 5016.
    EXPECT_EQ(codesOf(written), (std::vector<int> { 290, 1071, 1000, 1000, 330, 160, 280 }))
        << "a node without a value to carry is left out";
    EXPECT_FALSE(written->getBool()) << "only 1 is true";
    OdResBufPtr node = written->next();
    EXPECT_EQ(node->getInt32(), 70000);
    EXPECT_EQ((node = node->next())->getString(), OdString(L"text"));
    EXPECT_TRUE((node = node->next())->getString().isEmpty());
    node = node->next();
    EXPECT_EQ(node->valueForm(), OdResBuf::kHandle);
    EXPECT_TRUE(node->getHandle().isNull()) << "references cross as null ids";
    EXPECT_EQ((node = node->next())->getInt64(), 0);
    EXPECT_EQ((node = node->next())->getInt8(), -1) << "the low byte";
    EXPECT_TRUE(Tool::TbResBuf2OdResBuf(nullptr).isNull());
}

// 65 nodes in steps of 30 give 30, 30 and 5. Each node holds its index, so the last part must
// begin with 60.
TEST(KvFileToolTest, CountedWritingAdvancesTheCursor)
{
    std::vector<resbuf*> nodes;
    for (int i = 0; i < 65; ++i) {
        nodes.push_back(engineNode(1070));
        nodes.back()->value.rint = static_cast<int16_t>(i);
    }
    Chain chain { engineChain(nodes) };
    resbuf* cursor = chain.head;
    EXPECT_EQ(lengthOf(Tool::TbResBuf2OdResBufEx(cursor, 30)), 30);
    // The cursor stands on the first node not yet written, ready for the next call.
    EXPECT_EQ(cursor, nodes[30]);
    EXPECT_EQ(lengthOf(Tool::TbResBuf2OdResBufEx(cursor, 30)), 30);
    OdResBufPtr last = Tool::TbResBuf2OdResBufEx(cursor, 30);
    EXPECT_EQ(lengthOf(last), 5);
    EXPECT_EQ(last->getInt16(), 60);
    // The end of the chain leaves the cursor null, and a call with a null cursor answers a null
    // chain, so a caller can loop until then.
    EXPECT_EQ(cursor, nullptr);
    EXPECT_TRUE(Tool::TbResBuf2OdResBufEx(cursor, 30).isNull());

    // A count of 0 behaves like 1: one node is written and the cursor still moves on, so a loop
    // over the chain cannot stand still.
    for (int count : { 0, 1 }) {
        cursor = chain.head;
        EXPECT_EQ(lengthOf(Tool::TbResBuf2OdResBufEx(cursor, count)), 1);
        EXPECT_EQ(cursor, nodes[1]);
    }

    // A colour node crosses in the counted form only, so the two forms are not interchangeable for
    // chains that hold one.
    resbuf* colour = engineNode(5011);
    colour->value.rint = 3;
    Chain colourChain { colour };
    cursor = colourChain.head;
    OdResBufPtr written = Tool::TbResBuf2OdResBufEx(cursor, 30);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written->getColor().colorIndex(), 3);
    EXPECT_TRUE(Tool::TbResBuf2OdResBuf(colourChain.head).isNull()) << "the plain form carries no colour";
}
