/*
 * Exercises the runtime class system with a small family of test classes: descriptors and their
 * parents, protocol extensions, registration by name, smart pointer casts, cloning and creation by
 * name. Constructors and destructors of the test objects keep a shared count, and the fixture
 * checks after each test that it is back at zero. Descriptors and the class dictionary outlive a
 * single test, so a test that adds an extension or unregisters a class has to undo it before it
 * ends.
 */
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdError_NotThatKindOfClass.h"
#include "kit/runtime/OdRxDictionary.h"
#include "kit/runtime/OdRxObjectImpl.h"
#include "kit/runtime/OdRxSafeCreateObject.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

// Counts constructions and destructions of the test objects, so that every test can check that each
// object is destroyed exactly once.
struct RxCensus {
    static inline int alive = 0;
};

class RxTestShape : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(RxTestShape)

public:
    RxTestShape() { ++RxCensus::alive; }
    // Counts the copy too: an implicit copy constructor would skip the increment while the
    // destructor still decrements, and the census would fall below zero.
    RxTestShape(const RxTestShape&)
        : OdRxObject()
    {
        ++RxCensus::alive;
    }
    ~RxTestShape() override { --RxCensus::alive; }

    void copyFrom(const OdRxObject* source) override
    {
        // The base call has to come first: it refuses a source of the wrong class by throwing,
        // while the static_cast below checks nothing.
        OdRxObject::copyFrom(source);
        m_value = static_cast<const RxTestShape*>(source)->m_value;
    }
    int m_value = 0;
};

class RxTestCircle : public RxTestShape {
    KV_RX_DECLARE_MEMBERS(RxTestCircle)
};

class RxTestArc : public RxTestCircle {
    KV_RX_DECLARE_MEMBERS(RxTestArc)
};

class RxTestText : public RxTestShape {
    KV_RX_DECLARE_MEMBERS(RxTestText)
};

// A protocol: objects that convert a shape.
class RxTestConverter : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(RxTestConverter)

public:
    explicit RxTestConverter(int id = 0)
        : m_id(id)
    {
        ++RxCensus::alive;
    }
    ~RxTestConverter() override { --RxCensus::alive; }
    int id() const { return m_id; }

private:
    int m_id;
};

KV_RX_CONS_DEFINE_MEMBERS(RxTestShape, OdRxObject)
KV_RX_CONS_DEFINE_MEMBERS(RxTestCircle, RxTestShape)
KV_RX_CONS_DEFINE_MEMBERS(RxTestArc, RxTestCircle)
KV_RX_CONS_DEFINE_MEMBERS(RxTestText, RxTestShape)
KV_RX_DEFINE_MEMBERS(RxTestConverter, OdRxObject, L"RxTestConverter", L"", L"", 0, 0, 0, nullptr)

namespace {

class RxTest : public ::testing::Test {
protected:
    // Runs once the locals of the test body are gone. A count above zero means an object survived,
    // one below zero that an object was destroyed too often. A counted extension left on a class
    // would stay alive and fail here as well.
    void TearDown() override { EXPECT_EQ(RxCensus::alive, 0) << "an object was leaked or destroyed twice"; }
};

} // namespace

TEST_F(RxTest, IsKindOfWalksTheParents)
{
    // The parents run RxTestArc, RxTestCircle, RxTestShape, OdRxObject. RxTestText branches off at
    // RxTestShape, so an arc is no kind of it.
    OdSmartPtr<RxTestArc> arc = RxTestArc::createObject();
    EXPECT_EQ(arc->isA(), RxTestArc::desc());
    EXPECT_TRUE(arc->isKindOf(RxTestArc::desc()));
    EXPECT_TRUE(arc->isKindOf(RxTestCircle::desc()));
    EXPECT_TRUE(arc->isKindOf(RxTestShape::desc()));
    EXPECT_TRUE(arc->isKindOf(OdRxObject::desc()));
    EXPECT_FALSE(arc->isKindOf(RxTestText::desc()));
    EXPECT_FALSE(arc->isKindOf(nullptr));
    EXPECT_EQ(RxTestArc::desc()->myParent(), RxTestCircle::desc());
    EXPECT_EQ(RxTestArc::desc()->name(), OdString(L"RxTestArc"));
    EXPECT_EQ(odrxGetClass(L"RxTestArc"), RxTestArc::desc());
    EXPECT_EQ(odrxClassDictionary()->getAt(L"RxTestArc").get(), RxTestArc::desc());
}

TEST_F(RxTest, QueryXFindsTheExtensionOfTheNearestAncestor)
{
    // Both converters live on the stack while the descriptors outlast the test, so both must be
    // taken off again with delX before the scope ends.
    OdStaticRxObject<RxTestConverter> onShape(1);
    OdStaticRxObject<RxTestConverter> onCircle(2);
    const OdRxClass* protocol = RxTestConverter::desc();
    EXPECT_TRUE(RxTestShape::desc()->addX(protocol, &onShape).isNull());
    EXPECT_TRUE(RxTestCircle::desc()->addX(protocol, &onCircle).isNull());

    OdSmartPtr<RxTestArc> arc = RxTestArc::createObject();
    OdSmartPtr<RxTestText> text = RxTestText::createObject();
    // The lookup tries RxTestArc, which has no converter, then RxTestCircle, which has number 2,
    // and stops there. The text goes from RxTestText straight to RxTestShape and gets number 1.
    EXPECT_EQ(OdSmartPtr<RxTestConverter>(arc)->id(), 2); // from RxTestCircle, not RxTestShape
    EXPECT_EQ(OdSmartPtr<RxTestConverter>(text)->id(), 1);
    EXPECT_EQ(RxTestConverter::cast(text.get())->id(), 1);
    // The object itself answers for its own classes.
    EXPECT_EQ(OdRxObjectPtr(arc->queryX(RxTestShape::desc()), kOdRxObjAttach).get(), arc.get());
    EXPECT_EQ(arc->queryX(nullptr), nullptr);
    EXPECT_TRUE(RxTestCircle::desc()->getX(protocol) == &onCircle);
    EXPECT_TRUE(RxTestArc::desc()->getX(protocol).isNull()); // getX does not walk

    // delX removes the extension: the arc falls back to the shape's converter.
    EXPECT_TRUE(RxTestCircle::desc()->delX(protocol) == &onCircle);
    EXPECT_TRUE(RxTestCircle::desc()->delX(protocol).isNull());
    EXPECT_EQ(OdSmartPtr<RxTestConverter>(arc)->id(), 1);
    RxTestShape::desc()->delX(protocol);
    // With both extensions gone, queryX answers null where x throws, so callers of queryX must
    // test the answer.
    EXPECT_EQ(arc->queryX(protocol), nullptr);
    EXPECT_THROW(arc->x(protocol), OdError_NotThatKindOfClass);
}

TEST_F(RxTest, AddXAnswersThePreviousExtensionWithItsReference)
{
    const OdRxClass* protocol = RxTestConverter::desc();
    OdSmartPtr<RxTestConverter> first = OdRxObjectImpl<RxTestConverter>::createObject(7);
    OdSmartPtr<RxTestConverter> second = OdRxObjectImpl<RxTestConverter>::createObject(8);
    RxTestText::desc()->addX(protocol, first);
    // One reference is held by first and one by the class. Adding second below hands the class's
    // one over to previous, and the end of the block drops it.
    EXPECT_EQ(first->numRefs(), 2);
    {
        OdRxObjectPtr previous = RxTestText::desc()->addX(protocol, second);
        EXPECT_EQ(previous.get(), first.get());
        EXPECT_EQ(first->numRefs(), 2); // the class gave its reference to the answer
    }
    EXPECT_EQ(first->numRefs(), 1);
    EXPECT_EQ(second->numRefs(), 2);
    RxTestText::desc()->delX(protocol);
    EXPECT_EQ(second->numRefs(), 1);
}

TEST_F(RxTest, RegisteringANameTwiceAndRemovingAnUnknownClassFail)
{
    OdRxClass* rxClass = newOdRxClass(L"RxTestEntityCreator", OdRxObject::desc());
    ASSERT_NE(rxClass, nullptr);
    EXPECT_EQ(rxClass->myParent(), OdRxObject::desc());
    EXPECT_TRUE(rxClass->create().isNull()); // no pseudo-constructor
    try {
        newOdRxClass(L"RxTestEntityCreator", OdRxObject::desc());
        FAIL() << "a second registration must fail";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eAlreadyRegistered);
        EXPECT_EQ(static_cast<int>(e.code()), 313);
    }
    deleteOdRxClass(rxClass);
    EXPECT_EQ(odrxGetClass(L"RxTestEntityCreator"), nullptr);
    try {
        deleteOdRxClass(nullptr);
        FAIL() << "removing no class must fail";
    } catch (const OdError& e) {
        EXPECT_EQ(static_cast<int>(e.code()), 255);
    }
    // A class can be registered again once it was removed.
    deleteOdRxClass(newOdRxClass(L"RxTestEntityCreator", OdRxObject::desc()));

    // The same rules through the members a class declares.
    RxTestConverter::desc();
    // The desc call above has registered the class, so this counts as a second registration.
    EXPECT_THROW(RxTestConverter::rxInit(), OdError);
    RxTestConverter::rxUninit();
    EXPECT_EQ(odrxGetClass(L"RxTestConverter"), nullptr);
    try {
        RxTestConverter::rxUninit();
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotRegistered);
    }
    // Registers the class again, since the registry is shared with the other tests that use the
    // converter.
    RxTestConverter::rxInit();
    EXPECT_NE(odrxGetClass(L"RxTestConverter"), nullptr);
}

TEST_F(RxTest, SmartPointerCastsCheckTheClass)
{
    OdSmartPtr<RxTestCircle> circle = RxTestCircle::createObject();
    OdRxObjectPtr any = circle;
    EXPECT_EQ(circle->numRefs(), 2);

    OdSmartPtr<RxTestShape> shape = any; // a base class: fine
    EXPECT_EQ(shape.get(), circle.get());
    EXPECT_THROW(OdSmartPtr<RxTestArc> arc = any, OdError_NotThatKindOfClass);
    try {
        // Constructing a smart pointer of an unrelated class throws, with both class names in the
        // text; cast below answers null for the same mismatch.
        OdSmartPtr<RxTestText> text(circle);
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotThatKindOfClass);
        EXPECT_NE(e.description().find(L"RxTestCircle"), -1);
        EXPECT_NE(e.description().find(L"RxTestText"), -1);
    }
    EXPECT_EQ(circle->numRefs(), 3); // the failed casts kept no reference
    EXPECT_TRUE(RxTestText::cast(circle.get()).isNull());
    EXPECT_TRUE(OdSmartPtr<RxTestArc>(static_cast<OdRxObject*>(nullptr)).isNull());

    OdSmartPtr<RxTestShape> empty;
    EXPECT_THROW(empty->isA(), OdError);
}

TEST_F(RxTest, StaticObjectsAreNotCounted)
{
    {
        OdStaticRxObject<RxTestShape> shape;
        // The pointers count nothing on a stack object, so numRefs stays 1. They are declared
        // after shape and are therefore gone before it is destroyed.
        OdRxObjectPtr a = &shape;
        OdRxObjectPtr b = a;
        EXPECT_EQ(shape.numRefs(), 1);
    }
    EXPECT_EQ(RxCensus::alive, 0);
}

TEST_F(RxTest, CloneCopiesThroughThePseudoConstructor)
{
    OdSmartPtr<RxTestCircle> circle = RxTestCircle::createObject();
    circle->m_value = 42;
    OdSmartPtr<RxTestCircle> copy = circle->clone();
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(copy.get(), circle.get());
    EXPECT_EQ(copy->m_value, 42);
    EXPECT_THROW(copy->copyFrom(RxTestText::createObject().get()), OdError);
    EXPECT_TRUE(circle->isEqualTo(circle.get()));
    // Equality here is identity: the copy holds the same 42 and still differs.
    EXPECT_FALSE(circle->isEqualTo(copy.get()));
}

TEST_F(RxTest, SafeCreateObjectByRegisteredName)
{
    RxTestArc::desc(); // a class is found by name once it is registered
    OdSmartPtr<RxTestShape> shape = odrxSafeCreateObject<RxTestShape>(L"RxTestArc", OdString());
    EXPECT_TRUE(shape->isKindOf(RxTestArc::desc()));
    // The name is found and gives an RxTestArc, but the requested type is on a sibling branch, so
    // the error is about the kind and not the name.
    EXPECT_THROW(odrxSafeCreateObject<RxTestText>(L"RxTestArc", OdString()), OdError_NotThatKindOfClass);
    try {
        odrxSafeCreateObject<RxTestShape>(L"AcDbNoSuchThing", L"NoSuchModule");
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.description(), OdString(L"AcDbNoSuchThing class was not found"));
    }
}
