// The single-line text and attribute-definition converters, with the text fields both share (and
// block attributes use as well).
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbText.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbText.h"

#include <cmath>

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

namespace {

// The kit keeps oblique angles within a quarter turn either way.
constexpr double kMaxOblique = 1.5707963267948966;

// The oblique angle a kit text takes: the engine's angle within ±pi/2, else 0. The engine keeps the
// angle as a float, and the float nearest pi/2 lies just above it: an angle within that rounding of
// the limit is the limit itself.
double kitOblique(double oblique)
{
    const double magnitude = std::fabs(oblique);
    // Written so that NaN fails both comparisons and ends as 0. An angle of 1.6 also ends as 0,
    // while 1.5 is returned unchanged.
    if (magnitude <= kMaxOblique)
        return oblique;
    // The float nearest pi/2 is about 1.5707963705, against 1.5707963268 for the limit. That float
    // value becomes the limit exactly, and copysign keeps a negative angle negative.
    if (magnitude <= static_cast<double>(static_cast<float>(kMaxOblique)))
        return std::copysign(kMaxOblique, oblique);
    return 0.0;
}

} // namespace

void CreatorText::ReadTextDataOd2Kv(TbDbText* target, OdDbText* source, KvOptDatabase* context)
{
    target->setTextString(KvOdString(source->textString()).c_str());
    target->setHeight(source->height());
    target->setWidthFactor(source->widthFactor());
    target->setPosition(toEngine(source->position()));
    target->setAlignmentPoint(toEngine(source->alignmentPoint()));
    target->setRotation(source->rotation());
    target->setOblique(source->oblique());
    // Both modes cross by number, here and in ReadTextDataKv2Od, so the enumerations of the two
    // sides must agree value for value.
    target->setVerticalMode(static_cast<TbDb::TextVertMode>(source->verticalMode()));
    target->setHorizontalMode(static_cast<TbDb::TextHorzMode>(source->horizontalMode()));
    target->mirrorInX(source->isMirroredInX());
    target->mirrorInY(source->isMirroredInY());
    TbDbObjectId style;
    // The map leads from kit style ids to engine ones, so the styles must be entered before the
    // texts that use them are read.
    auto found = context->m_textStylesOd2Tb.find(source->textStyle());
    if (found != context->m_textStylesOd2Tb.end())
        style = found->second;
    // A style that is missing from the map and one mapped to a null id are treated alike: the text
    // takes the context's saved style.
    target->setTextStyle(style.isNull() ? context->GetSavedTextStyle() : style);
}

void CreatorText::ReadTextDataKv2Od(TbDbText* source, OdDbText* target, KvOptDatabase* context)
{
    // Must come first, because the defaults would overwrite fields set earlier. They also supply
    // the style when the lookup below finds none, and the values of any fields left out after a
    // refusal.
    target->setDatabaseDefaults(context->GetOdDatabase(), false);
    auto found = context->m_textStylesTb2Od.find(source->textStyle());
    if (found != context->m_textStylesTb2Od.end() && !found->second.isNull())
        target->setTextStyle(found->second);
    try {
        // A named object, so that the buffer behind c_str() is still there when the next statement
        // reads it.
        const KvGetString text(source->textStringConst());
        target->setTextString(OdString(text.c_str(), KvOdStringCodePage::s_cp));
        target->setHeight(source->height());
        target->setWidthFactor(source->widthFactor());
        target->setPosition(toKit(source->position()));
        target->setAlignmentPoint(toKit(source->alignmentPoint()));
        target->setRotation(source->rotation());
        // Limited before the call because an angle the kit refuses would end the try block and
        // cost the text its modes and mirror flags too.
        target->setOblique(kitOblique(source->oblique()));
        target->setVerticalMode(static_cast<OdDb::TextVertMode>(source->verticalMode()));
        target->setHorizontalMode(static_cast<OdDb::TextHorzMode>(source->horizontalMode()));
        target->mirrorInX(source->isMirroredInX());
        target->mirrorInY(source->isMirroredInY());
        target->recordGraphicsModified(false);
    } catch (...) {
        // The exception stops here and the text is still written. If setRotation throws, the
        // string, height, width factor and both points are kept, while the rotation and everything
        // after it are not set.
        KvConversionReport::Caught("text field",
            KvConversionReport::Name(source)
                + ": a text field was refused, the fields after it keep the kit's defaults");
    }
}

TbDbEntity* CreatorText::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbTextPtr text = OdDbTextPtr(source);
    auto* out = new TbDbText();
    // The common properties come before the text fields here, the reverse of the simple entities,
    // so the fields are read into a text that is already in its record.
    KvEntityProp(out, source, target, toEngine(text->normal()), false, nullptr, false);
    ReadTextDataOd2Kv(out, text.get(), GetOptDatabase());
    return out;
}

OdDbEntityPtr CreatorText::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbTextPtr out = OdDbText::createObject();
    auto* text = static_cast<TbDbText*>(source);
    ReadTextDataKv2Od(text, out.get(), GetOptDatabase());
    // Set after the text fields, whose first step applies the database defaults, and outside their
    // try block, so the normal is written even when a field was refused.
    out->setNormal(toKit(text->normal()));
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdDbAttributeDefinition::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinitionPtr(source);
    auto* out = new TbDbAttributeDefinition();
    KvEntityProp(out, source, target, toEngine(definition->normal()), false, nullptr, false);
    // An attribute definition is also a text on both sides, so the shared fields go through the
    // text converter and only the attribute's own ones are copied here.
    CreatorText::ReadTextDataOd2Kv(out, definition.get(), GetOptDatabase());
    out->setTag(KvOdString(definition->tag()).c_str());
    out->setPrompt(KvOdString(definition->prompt()).c_str());
    out->setFieldLength(definition->fieldLength());
    out->setInvisible(definition->isInvisible());
    out->setConstant(definition->isConstant());
    out->setVerifiable(definition->isVerifiable());
    out->setPreset(definition->isPreset());
    // The report does not stop the conversion: the definition is already filled and is still
    // returned.
    if (definition->isMTextAttributeDefinition())
        KvConversionReport::Failure("multiline attribute",
            KvConversionReport::Name(source) + ": crosses as a single-line definition with its text",
            "the engine's attribute definitions hold one line");
    return out;
}

OdDbEntityPtr CreatorOdDbAttributeDefinition::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbAttributeDefinitionPtr out = OdDbAttributeDefinition::createObject();
    auto* definition = static_cast<TbDbAttributeDefinition*>(source);
    // Has to run before the attribute's own fields are set, because it begins by applying the
    // database defaults.
    CreatorText::ReadTextDataKv2Od(definition, out.get(), GetOptDatabase());
    // Both strings stay in named objects until the end of the method, which keeps their buffers
    // valid for the setters below.
    const KvGetString tag(definition->tagConst());
    const KvGetString prompt(definition->promptConst());
    // From here on there is no try block: unlike a refused text field, an exception from one of
    // these setters leaves the method and reaches the caller.
    out->setTag(OdString(tag.c_str(), KvOdStringCodePage::s_cp));
    out->setPrompt(OdString(prompt.c_str(), KvOdStringCodePage::s_cp));
    out->setFieldLength(definition->fieldLength());
    out->setInvisible(definition->isInvisible());
    out->setConstant(definition->isConstant());
    out->setVerifiable(definition->isVerifiable());
    out->setPreset(definition->isPreset());
    out->setNormal(toKit(definition->normal()));
    OdEntityProp(source, out, target, true, true);
    return out;
}
