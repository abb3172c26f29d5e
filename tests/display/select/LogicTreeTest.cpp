/*
 * Checks the filter used in selection: a chain of result buffers is parsed by Init into a tree,
 * and IsTure then tells whether an entity meets it. The fixture adds six entities that differ in
 * type, layer, colour, block name or extended data, and a filter's outcome is written as one digit
 * per entity. The remaining test covers lists that Init must refuse, along with the limits on
 * nesting depth and on the number of entries.
 */
#include "SelectFixture.h"

#include "database/core/KvTbut.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "display/select/CKvLogicTree.h"

#include <vector>

namespace {

// n nested OR groups around one layer test.
resbuf* nestedOr(int n)
{
    // The chain grows through the address of its last link, which at first is head itself. That
    // avoids a special case for the first node and any recursion, even for 100000 groups.
    resbuf* head = nullptr;
    resbuf** tail = &head;
    auto push = [&](resbuf* node) {
        *tail = node;
        tail = &node->next;
    };
    auto text = [](int code, const char* value) {
        resbuf* node = Kv::tbutNewRb(code);
        Kv::tbutNewString(value, node->value.rstring);
        return node;
    };
    // For n = 2 the list is <OR, <OR, layer A, OR>, OR>, so it has 2n + 1 entries.
    for (int i = 0; i < n; ++i)
        push(text(-4, "<OR"));
    push(text(8, "A"));
    for (int i = 0; i < n; ++i)
        push(text(-4, "OR>"));
    return head;
}

class LogicTreeTest : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        const TbDbObjectId a = addLayer("A");
        const TbDbObjectId b = addLayer("B");
        const TbDbObjectId x = addLayer("X");
        auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
        line->setLayer(a);
        ids.push_back(add(line));
        auto* arc = new TbDbArc(TbGePoint3d(0, 0, 0), 1, 0, 1);
        arc->setLayer(b);
        ids.push_back(add(arc));
        auto* circle = new TbDbCircle(TbGePoint3d(0, 0, 0), TbGeVector3d(0, 0, 1), 1);
        circle->setLayer(x);
        // Only the circle gets a colour of its own, so the colour cases single it out.
        circle->setColorIndex(1);
        ids.push_back(add(circle));
        ids.push_back(add(new TbDbBlockReference(TbGePoint3d(0, 0, 0), addBlock("BK"))));
        ids.push_back(add(new TbDbBlockReference(TbGePoint3d(0, 0, 0), addBlock("OTHER"))));
        auto* tagged = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
        // The name is in lower case here while the filter asks for APP2, so a match also shows
        // that case is ignored. The final 0 ends the list.
        resbuf* xdata = Kv::tbutBuildList(1001, "app2", 1000, "x", 0);
        EXPECT_EQ(tagged->setXData(xdata), Kcad::eOk);
        // The list can be released at once, since the entity keeps its own copy of the data.
        Kv::tbutRelRb(xdata);
        ids.push_back(add(tagged));
    }
    // Which of the six entities (line A, arc B, circle X colour 1, reference of BK, reference of
    // OTHER, line with extended data of APP2) the filter accepts, as a text of 0 and 1.
    std::string accepted(const resbuf* filter)
    {
        CKvLogicTree tree;
        // A filter that fails to parse is reported, but the string is still built, as ASSERT
        // cannot be used in a method that returns a value.
        EXPECT_TRUE(tree.Init(filter));
        std::string out;
        for (TbDbObjectId id : ids)
            out += tree.IsTure(id) ? '1' : '0';
        return out;
    }
    // The order of adding fixes the digit's place: "011000" means the arc and the circle.
    std::vector<TbDbObjectId> ids;
};

TEST_F(LogicTreeTest, ConditionsAndGroups)
{
    struct Case {
        const char* what;
        resbuf* filter;
        const char* expected;
    };
    // In "AND inside OR" the circle passes through colour 1 and layer X together and the arc
    // through layer B; asking for colour 2 instead leaves nothing. An empty group sets no
    // condition, nor does a -3 with no application after it. The unknown marker does not negate:
    // the layer entry behind it still selects the arc.
    const Case cases[] = {
        { "no filter", nullptr, "111111" },
        { "types in lower case", Kv::tbutBuildList(5020, "line,arc", 0), "110001" },
        { "two layers", Kv::tbutBuildList(-4, "<OR", 8, "A", 8, "B", -4, "OR>", 0), "110000" },
        { "markers in lower case", Kv::tbutBuildList(-4, "<or", 8, "a", 8, "B", -4, "or>", 0), "110000" },
        { "AND inside OR", Kv::tbutBuildList(-4, "<OR", -4, "<And", 62, 1, 8, "X", -4, "And>", 8, "B", -4, "OR>", 0),
            "011000" },
        { "AND group not met", Kv::tbutBuildList(-4, "<OR", -4, "<And", 62, 2, 8, "X", -4, "And>", -4, "OR>", 0),
            "000000" },
        { "empty OR group", Kv::tbutBuildList(-4, "<OR", -4, "OR>", 0), "111111" },
        { "block name", Kv::tbutBuildList(2, "bk", 0), "000100" },
        { "colour", Kv::tbutBuildList(62, 1, 0), "001000" },
        { "extended data last", Kv::tbutBuildList(8, "A", -3, 0), "100000" },
        { "extended data of either application", Kv::tbutBuildList(-3, 1001, "APP1,APP2", 0), "000001" },
        { "type 0 tests nothing", Kv::tbutBuildList(0, "LINE", 0), "111111" },
        { "an unknown marker is a plain entry", Kv::tbutBuildList(-4, "<NOT", 8, "B", 0), "010000" },
    };
    for (const Case& c : cases) {
        Chain chain(c.filter);
        EXPECT_EQ(accepted(chain.rb), c.expected) << c.what;
    }

    // The null id passes any filter; an id that is no entity passes none.
    Chain layer(Kv::tbutBuildList(8, "A", 0));
    CKvLogicTree tree;
    ASSERT_TRUE(tree.Init(layer.rb));
    EXPECT_TRUE(tree.IsTure(TbDbObjectId::kNull));
    // Model space is a block record, not an entity, so it fails even though its id is valid.
    EXPECT_FALSE(tree.IsTure(db->modelSpace()));
}

TEST_F(LogicTreeTest, ListsThatDoNotParse)
{
    struct Case {
        const char* what;
        resbuf* filter;
    };
    // 33 groups make only 67 entries, far below the entry limit, so depth alone must refuse them.
    // The list with 100000 groups has 200001 entries and breaks both limits.
    const Case cases[] = {
        { "open OR", Kv::tbutBuildList(-4, "<OR", 8, "A", 0) },
        { "OR closed at the top", Kv::tbutBuildList(8, "A", -4, "OR>", 0) },
        { "OR closed as AND", Kv::tbutBuildList(-4, "<OR", 8, "A", -4, "AND>", 0) },
        { "deeper than 32 groups", nestedOr(CKvLogicTree::kMaxDepth + 1) },
        { "far deeper", nestedOr(100000) },
    };
    for (const Case& c : cases) {
        Chain chain(c.filter);
        CKvLogicTree tree;
        EXPECT_FALSE(tree.Init(chain.rb)) << c.what;
    }

    // Exactly 32 groups are still accepted, and the layer test at the bottom still works.
    Chain deepest(nestedOr(CKvLogicTree::kMaxDepth));
    EXPECT_EQ(accepted(deepest.rb), "100000");

    // 4096 entries parse, one more does not; a chain looping back on itself ends at the bound.
    Chain longest(Kv::tbutBuildList(8, "A", 0));
    resbuf* last = longest.rb;
    // The chain starts with one entry, so counting from 1 brings it to exactly kMaxEntries. Each
    // pass links a new node and moves last onto it.
    for (int i = 1; i < CKvLogicTree::kMaxEntries; ++i)
        last = last->next = Kv::tbutBuildList(62, 7, 0);
    CKvLogicTree tree;
    EXPECT_TRUE(tree.Init(longest.rb));
    last->next = Kv::tbutBuildList(62, 7, 0);
    EXPECT_FALSE(tree.Init(longest.rb));
    resbuf* tail = last->next;
    // Links the end back to the start, so there is no null to stop at and only the entry count
    // ends the parse.
    tail->next = longest.rb;
    EXPECT_FALSE(tree.Init(longest.rb));
    // The loop is opened again before the chain goes out of scope, because a walk to its end would
    // otherwise never finish.
    tail->next = nullptr;
}

} // namespace
