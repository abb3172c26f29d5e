/*
 * Checks how ProtocolExtension pairs kit entities and engine entities with the EntityCreator
 * subclass that converts them. Reading looks a converter up through extensions hung on the kit's
 * runtime classes, so Init and UnInit change state shared by the whole process, visible as
 * EntityCreator::desc() turning non-null and null again. Writing looks up by engine class and
 * leaves that runtime state alone. The tests therefore pair Init with UnInit, or use
 * CProtocolExtensionScope, since a registration left behind would disturb the next test.
 */
#include "ConversionTestSupport.h"

#include "conversion/CreatorOdDbRasterImage.h"
#include "conversion/EntityCreator.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/ProtocolExtension.h"
#include "database/entities/TbDbLine.h"
#include "kit/db/OdDb3dSolid.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRay.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/db/OdDbXline.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <stdexcept>
#include <typeinfo>

namespace {

// Supplies a conversion context and an entity pass, the two objects a registry binds its
// converters to. No conversion is run during set-up.
class ConverterRegistryTest : public ConversionTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the context is built from its two databases, and the
        // pass in turn from the context.
        ConversionTest::SetUp();
        context = std::make_unique<KvOptDatabase>(odDatabase.get(), database.get(), nullptr, KvStringA());
        pass = std::make_unique<KvOptBlockTableRecordEntity>(context.get());
    }
    void TearDown() override
    {
        // Taken down in reverse order, as the pass was given a raw pointer to the context and the
        // context raw pointers to the databases.
        pass.reset();
        context.reset();
        ConversionTest::TearDown();
    }

    // The converter class the registry finds for a kit entity, as its C++ type.
    template <class Entity> const std::type_info& converterOf(const ProtocolExtension& registry)
    {
        // A fresh entity outside any database is enough, since the lookup depends on its class. A
        // missing converter is reported and yields typeid(void), which matches no converter type,
        // so the caller's comparison fails too instead of dereferencing null.
        OdDbEntityPtr entity = Entity::createObject();
        EntityCreatorPtr creator = registry.Get(entity);
        EXPECT_FALSE(creator.isNull());
        return creator.isNull() ? typeid(void) : typeid(*creator.get());
    }

    std::unique_ptr<KvOptDatabase> context;
    std::unique_ptr<KvOptBlockTableRecordEntity> pass;
};

} // namespace

TEST_F(ConverterRegistryTest, ReadingFindsTheNearestRegisteredClass)
{
    // Fails at once if something earlier in the process left the class registered, which would
    // make the checks below meaningless.
    ASSERT_EQ(EntityCreator::desc(), nullptr);
    ProtocolExtension registry;
    registry.Init(pass.get());
    ASSERT_NE(EntityCreator::desc(), nullptr);
    EXPECT_EQ(EntityCreator::desc()->name(), OdString(L"EntityCreator"));

    EXPECT_EQ(converterOf<OdDbLine>(registry), typeid(OdStaticRxObject<CreatorLine>));
    EXPECT_EQ(converterOf<OdDbCircle>(registry), typeid(OdStaticRxObject<CreatorOdDbCircle>));
    // From here several kit classes have no converter of their own and get that of a base class:
    // an attribute is read as text, a table as a block reference, a helix as a spline.
    EXPECT_EQ(converterOf<OdDbAttribute>(registry), typeid(OdStaticRxObject<CreatorText>));
    EXPECT_EQ(converterOf<OdDbMInsertBlock>(registry), typeid(OdStaticRxObject<CreatorOdDbBlockReference>));
    EXPECT_EQ(converterOf<OdDbTable>(registry), typeid(OdStaticRxObject<CreatorOdDbBlockReference>));
    EXPECT_EQ(converterOf<OdDbHelix>(registry), typeid(OdStaticRxObject<CreatorOdDbSpline>));
    EXPECT_EQ(converterOf<OdDbWipeout>(registry), typeid(OdStaticRxObject<CreatorOdDbWipeout>));
    EXPECT_EQ(converterOf<OdDbRasterImage>(registry), typeid(OdStaticRxObject<CreatorOdDbRasterImage>));
    EXPECT_EQ(converterOf<OdDbPolyFaceMesh>(registry), typeid(OdStaticRxObject<CreatorOdDbUnknownEntity>));
    // Keeping the addresses is sound because type_info objects live until the program ends, long
    // after the converters they were taken from.
    for (const std::type_info* dropped :
        { &converterOf<OdDb3dSolid>(registry), &converterOf<OdDbRay>(registry), &converterOf<OdDbXline>(registry) })
        EXPECT_EQ(*dropped, typeid(OdStaticRxObject<EntityCreator>)) << "the base converts nothing";

    // The converters are bound to the pass and its context.
    OdDbEntityPtr line = OdDbLine::createObject();
    EntityCreatorPtr creator = registry.Get(line);
    EXPECT_EQ(creator->GetEntityPass(), pass.get());
    EXPECT_EQ(creator->GetOptDatabase(), context.get());
    OdDbEntityPtr solid = OdDb3dSolid::createObject();
    EXPECT_EQ(registry.Get(solid)->GetKvEntity(solid.get(), nullptr), nullptr);
    OdDbEntityPtr none;
    EXPECT_TRUE(registry.Get(none).isNull());

    // Registering the class twice fails; the registry's own registration stays.
    try {
        EntityCreator::rxInit();
        ADD_FAILURE() << "a second registration must throw";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), 313);
    }

    registry.UnInit();
    EXPECT_EQ(EntityCreator::desc(), nullptr);
    try {
        EntityCreator::rxUninit();
        ADD_FAILURE() << "removing an unregistered class must throw";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), 255);
    }

    // A second pass registers again.
    ProtocolExtension second;
    second.Init(pass.get());
    EXPECT_EQ(converterOf<OdDbLine>(second), typeid(OdStaticRxObject<CreatorLine>));
    second.UnInit();
    EXPECT_EQ(EntityCreator::desc(), nullptr);
}

TEST_F(ConverterRegistryTest, ExtensionsLeaveTheKitClassesAfterUnInit)
{
    ProtocolExtension registry;
    registry.Init(pass.get());
    // Taken before UnInit, because desc() returns null afterwards and the last two lookups still
    // need the old key.
    OdRxClass* creatorClass = EntityCreator::desc();
    EXPECT_FALSE(OdDbLine::desc()->getX(creatorClass).isNull());
    registry.UnInit();
    EXPECT_TRUE(OdDbLine::desc()->getX(creatorClass).isNull());
    EXPECT_TRUE(OdDbEntity::desc()->getX(creatorClass).isNull());
}

// The converter found for a kit class is kept for the next entity of that class; classes asked in
// turn keep each their own, and a registry taken down answers none of them any more.
TEST_F(ConverterRegistryTest, ConvertersFoundOnceStayTheirClassesUntilUnInit)
{
    ProtocolExtension registry;
    registry.Init(pass.get());
    // The first round has to find the converters and the later ones ask again. Interleaving four
    // classes would expose an answer remembered for the wrong class.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(converterOf<OdDbLine>(registry), typeid(OdStaticRxObject<CreatorLine>)) << round;
        EXPECT_EQ(converterOf<OdDbAttribute>(registry), typeid(OdStaticRxObject<CreatorText>)) << round;
        EXPECT_EQ(converterOf<OdDbCircle>(registry), typeid(OdStaticRxObject<CreatorOdDbCircle>)) << round;
        EXPECT_EQ(converterOf<OdDbTable>(registry), typeid(OdStaticRxObject<CreatorOdDbBlockReference>)) << round;
    }
    registry.UnInit();
    OdDbEntityPtr line = OdDbLine::createObject();
    EXPECT_THROW(registry.Get(line), OdError) << "no converter hangs on the class any more";

    // Init again: the classes are found anew, bound to the new pass.
    KvOptBlockTableRecordEntity other(context.get());
    // The same registry object is reused with a different pass, so a converter remembered from the
    // first Init would show up here by its old pass.
    registry.Init(&other);
    EntityCreatorPtr creator = registry.Get(line);
    ASSERT_FALSE(creator.isNull());
    EXPECT_EQ(creator->GetEntityPass(), &other);
    registry.UnInit();
}

TEST_F(ConverterRegistryTest, WritingFindsTheExactEngineClass)
{
    // The direction must be set before Init, which registers differently for reading and for
    // writing.
    context->SetReading(false);
    ProtocolExtension registry;
    registry.Init(pass.get());
    EXPECT_EQ(EntityCreator::desc(), nullptr) << "writing registers no runtime class";

    TbDbLine line;
    EntityCreator* creator = registry.Get(&line);
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(typeid(*creator), typeid(OdStaticRxObject<CreatorLine>));
    // The cast picks the engine overload of Get, since a bare nullptr would not say which kind of
    // entity is meant.
    EXPECT_EQ(registry.Get(static_cast<TbDbEntity*>(nullptr)), nullptr);
    registry.UnInit();

    // The first registration of a class wins.
    CEntityCreators creators;
    creators.AddXs(pass.get());
    EntityCreator* first = creators.Get(&line);
    OdStaticRxObject<CreatorOdDbCircle> other;
    // Offers a circle converter for the line class, which is already taken. The converter is a
    // local object, and the lookup after it must still give the first pointer.
    creators.AddEntity(TbDbLine::desc(), OdDbLine::desc(), &other);
    EXPECT_EQ(creators.Get(&line), first);
    EXPECT_TRUE(creators.OdClassMap().empty());
    creators.DelXs();
    EXPECT_TRUE(creators.OwnClassMap().empty());
}

TEST_F(ConverterRegistryTest, AnExceptionLeavingThePassTakesTheRegistryDown)
{
    const OdRxClass* creatorClass = nullptr;
    auto failingPass = [&]() {
        ProtocolExtension registry;
        // Declared after the registry and so destroyed before it: when the exception unwinds the
        // lambda, the scope can still reach a living registry to take down.
        CProtocolExtensionScope scope(registry, pass.get());
        creatorClass = EntityCreator::desc();
        throw std::runtime_error("a converter failed");
    };
    EXPECT_THROW(failingPass(), std::runtime_error);
    EXPECT_EQ(EntityCreator::desc(), nullptr);
    for (OdRxClass* kitClass : { OdDbLine::desc(), OdDbEntity::desc(), OdDbSpline::desc() })
        EXPECT_TRUE(kitClass->getX(creatorClass).isNull()) << "only the address is compared";

    // The next conversion in the process registers again.
    ProtocolExtension registry;
    {
        CProtocolExtensionScope scope(registry, pass.get());
        EXPECT_NE(EntityCreator::desc(), nullptr);
    }
    EXPECT_EQ(EntityCreator::desc(), nullptr);
    std::set<KvStringA> names;
    // A complete read on the same context shows that nothing left from the failed pass stands in
    // the way of a real conversion.
    EXPECT_TRUE(context->Od2Tb(names, Kcad::kReadContentStandard, nullptr));
}
