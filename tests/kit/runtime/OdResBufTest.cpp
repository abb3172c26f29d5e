/*
 * Builds chains of typed nodes and checks how they link, convert, copy and free. A node takes its
 * code when it is made and its value through a setter, and a chain grows at the tail while the
 * head pointer keeps the front. Links count as references, so a node lives on while a smart
 * pointer or its predecessor holds it. The tests walk chains with next, splice one into another
 * and drop a very long one.
 */
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdDxfCode.h"

#include <gtest/gtest.h>

namespace {

// Builds a chain from the first node on; answers the last node.
OdResBufPtr append(OdResBufPtr& tail, int code)
{
    // setNext answers the node just linked. Since tail is the caller's own pointer, it moves on
    // with the call, and the returned node lets a setter be chained to it.
    tail = tail->setNext(OdResBuf::newRb(code));
    return tail;
}

} // namespace

TEST(OdResBuf, ChainsBuildWalkCopyAndFree)
{
    OdBinaryData chunk;
    for (int i = 0; i < 300; ++i)
        chunk.append(static_cast<OdUInt8>(i));

    OdResBufPtr head = OdResBuf::newRb(1001);
    head->setString(L"ACAD");
    OdResBufPtr tail = head;
    append(tail, 1000)->setString(L"text");
    append(tail, 1070)->setInt16(5);
    append(tail, 1040)->setDouble(2.5);
    append(tail, 1010)->setPoint3d(OdGePoint3d(1, 2, 3));
    append(tail, 1005)->setHandle(OdDbHandle(0x2A1));
    append(tail, 1071)->setInt32(70000);
    append(tail, 280)->setInt8(-1);
    append(tail, 290)->setBool(true);
    append(tail, 1004)->setBinaryChunk(chunk);
    append(tail, 5011)->setColor(OdCmColor(OdCmEntityColor::kByBlock));
    EXPECT_EQ(head->last().get(), tail.get());

    // Walk: every node keeps its code and value; a chunk over 255 bytes is kept whole.
    const int codes[] = { 1001, 1000, 1070, 1040, 1010, 1005, 1071, 280, 290, 1004, 5011 };
    int n = 0;
    for (OdResBufPtr rb = head; !rb.isNull(); rb = rb->next())
        EXPECT_EQ(rb->restype(), codes[n++]);
    EXPECT_EQ(n, 11);
    // Starts at the third node, code 1070. The assignments below step on one node at a time, so
    // they must keep the order of the append calls.
    OdResBufPtr rb = head->next()->next();
    EXPECT_EQ(rb->getInt16(), 5);
    EXPECT_EQ((rb = rb->next())->getDouble(), 2.5);
    EXPECT_EQ((rb = rb->next())->getPoint3d(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ((rb = rb->next())->getHandle(), OdDbHandle(0x2A1));
    EXPECT_EQ(rb->getString(), OdString(L"2A1"));
    EXPECT_EQ((rb = rb->next())->getInt32(), 70000);
    EXPECT_EQ((rb = rb->next())->getInt8(), -1);
    // The 8-bit -1 widens with its sign, so it is not read as 255.
    EXPECT_EQ(rb->getInt16(), -1);
    EXPECT_TRUE((rb = rb->next())->getBool());
    EXPECT_EQ((rb = rb->next())->getBinaryChunk().size(), 300u);
    EXPECT_EQ(rb->getBinaryChunk(), chunk);
    EXPECT_TRUE((rb = rb->next())->getColor().isByBlock());

    // A value asked for in another form answers the empty value of that form.
    EXPECT_EQ(head->getDouble(), 0.0);
    EXPECT_EQ(head->getInt32(), 0);
    EXPECT_TRUE(head->getBinaryChunk().isEmpty());
    EXPECT_EQ(OdResBuf::newRb(1005)->getHandle(), OdDbHandle());
    OdResBufPtr text = OdResBuf::newRb(1005);
    // Text on a handle code is read as hexadecimal: 1 * 16 + 15 = 31 = 0x1F.
    text->setString(L"1f");
    EXPECT_EQ(text->getHandle(), OdDbHandle(0x1F));

    // Copy node by node: the copy is independent of the original.
    OdResBufPtr copy = OdResBuf::cast(head->clone());
    OdResBufPtr copyTail = copy;
    for (OdResBufPtr src = head->next(); !src.isNull(); src = src->next())
        copyTail = copyTail->setNext(OdResBuf::cast(src->clone()));
    head->next()->setString(L"changed");
    EXPECT_EQ(copy->next()->getString(), OdString(L"text"));
    EXPECT_EQ(copy->last()->restype(), 5011);
    EXPECT_EQ(copy->next()->next()->next()->next()->getPoint3d(), OdGePoint3d(1, 2, 3));

    // insert puts a chain between two nodes.
    OdResBufPtr a = OdResBuf::newRb(1000);
    OdResBufPtr b = OdResBuf::newRb(1070);
    a->setNext(OdResBuf::newRb(1040));
    OdResBufPtr x = OdResBuf::newRb(1002);
    x->setNext(OdResBuf::newRb(1002));
    // The last node of x's chain is joined to the old successor of a: 1000, 1002, 1002, 1040.
    a->insert(x);
    EXPECT_EQ(a->next()->restype(), 1002);
    EXPECT_EQ(a->last()->restype(), 1040);
    EXPECT_EQ(x->next()->next()->restype(), 1040);
}

TEST(OdResBuf, LongChainsAreFreedWithoutDeepRecursion)
{
    OdResBufPtr head = OdResBuf::newRb(1000);
    OdResBufPtr tail = head;
    for (int i = 0; i < 100000; ++i)
        tail = tail->setNext(OdResBuf::newRb(1070));
    OdResBufPtr middle = head->next()->next();
    tail = nullptr;
    head = nullptr; // frees the first two nodes; the rest lives on through `middle`
    EXPECT_EQ(middle->restype(), 1070);
    EXPECT_FALSE(middle->next().isNull());
    // Releases 99,999 nodes in one go (100,001 less the two freed above). Freeing them by nested
    // destructor calls would take stack space for each node.
    middle = nullptr;
}

TEST(OdResBuf, KindsOfTheChainCodes)
{
    EXPECT_EQ(OdDxfCode::_getType(OdResBuf::newRb(1005)->restype()), OdDxfCode::Handle);
    EXPECT_EQ(OdResBuf::newRb()->restype(), 5000);
}
