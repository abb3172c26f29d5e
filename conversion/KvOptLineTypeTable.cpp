#include "conversion/KvOptLineTypeTable.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "foundation/KvBase.h"
#include "foundation/KvStringA.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"

#include <cmath>
#include <cstring>

KvOptLineTypeTable::KvOptLineTypeTable(KvOptDatabase* context)
    : KvOptSymbolTable(context)
{
}

bool KvOptLineTypeTable::Od2Tb()
{
    TbDbSymbolTablePointer<TbDbLinetypeTable> table(m_context->GetTbDatabase(), TbDb::kForWrite);
    if (table.openStatus() != Kcad::eOk)
        return false;
    WalkOdTable(m_context->GetOdDatabase()->getLinetypeTableId(), [&](OdDbObjectId odId) {
        OdDbLinetypeTableRecordPtr odLinetype = odId.safeOpenObject(OdDb::kForRead);
        const KvOdString name(odLinetype->getName());
        bool made = false;
        auto* linetype = static_cast<TbDbLinetypeTableRecord*>(
            OpenOrMakeOwn(table.object(), name.c_str(), TbDbLinetypeTableRecord::desc(), made));

        // A new pattern clears the description, so the description follows the pattern; it is
        // stored as it is, also when empty (the record's setter keeps its earlier text for that).
        const int dashes = odLinetype->numDashes();
        linetype->setNumDashes(dashes);
        linetype->linetypeImp()->data().comments = KvOdString(odLinetype->comments());
        linetype->setIsScaledToFit(odLinetype->isScaledToFit());
        if (dashes > 0)
            linetype->linetypeImp()->setPatternLength(odLinetype->patternLength());
        for (int i = 0; i < dashes; ++i) {
            const int shapeNumber = odLinetype->shapeNumberAt(i) & 0xFFFF;
            const KvOdString text(odLinetype->textAt(i));
            linetype->setDashLengthAt(i, odLinetype->dashLengthAt(i));
            if (shapeNumber == 0 && text.empty())
                continue;
            auto style = m_context->m_textStylesOd2Tb.find(odLinetype->shapeStyleAt(i));
            if (style != m_context->m_textStylesOd2Tb.end())
                linetype->setShapeStyleAt(i, style->second);
            linetype->setShapeNumberAt(i, shapeNumber);
            const OdGeVector2d offset = odLinetype->shapeOffsetAt(i);
            linetype->setShapeOffsetAt(i, TbGeVector2d(offset.x, offset.y));
            linetype->setShapeScaleAt(i, odLinetype->shapeScaleAt(i));
            linetype->setShapeIsUcsOrientedAt(i, odLinetype->shapeIsUcsOrientedAt(i));
            linetype->setShapeRotationAt(i, odLinetype->shapeRotationAt(i));
            linetype->setTextAt(i, text.c_str());
        }

        if (made && AddOwn(table.object(), linetype, odLinetype.get()).isNull()) {
            m_context->m_linetypesOd2Tb.emplace(odId, TbDbObjectId::kNull);
            return;
        }
        m_context->m_linetypesOd2Tb.emplace(odId, linetype->objectId());
        linetype->close();
    });
    return true;
}

bool KvOptLineTypeTable::Tb2Od()
{
    TbDbSymbolTablePointer<TbDbLinetypeTable> table(m_context->GetTbDatabase(), TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return false;
    OdDbLinetypeTablePtr odTable = m_context->GetOdDatabase()->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    WalkTbTable(table.object(), TbDbLinetypeTableRecord::desc(), [&](TbDbSymbolTableRecord* record) {
        auto* linetype = static_cast<TbDbLinetypeTableRecord*>(record);
        KvStringA name;
        linetype->getName(name);
        // A "*" anywhere marks an anonymous linetype: the kit numbers a new one.
        const OdString newName
            = std::strchr(name.c_str(), '*') != nullptr ? OdString("*U", CP_ANSI_1252) : ToOd(name.c_str());
        const OdDbObjectId odId = FindOrAddOd(odTable.get(), linetype, ToOd(name.c_str()), newName,
            [] { return OdDbLinetypeTableRecord::createObject(); });
        m_context->m_linetypesTb2Od.emplace(linetype->objectId(), odId);

        OdDbLinetypeTableRecordPtr odLinetype = odId.safeOpenObject(OdDb::kForWrite, true);
        const int dashes = linetype->numDashes();
        odLinetype->setNumDashes(dashes);
        odLinetype->setIsScaledToFit(linetype->isScaledToFit());
        const char* comments = nullptr;
        if (linetype->comments(comments) == Kcad::eOk)
            odLinetype->setComments(ToOd(comments));
        double patternLength = 0.0;
        for (int i = 0; i < dashes; ++i) {
            // The engine holds a dot as the shortest dash; files give a dot as 0.
            const double held = linetype->dashLengthAt(i);
            const double length = std::fabs(held) <= KvBase::kDblEpsilon ? 0.0 : held;
            patternLength += std::fabs(length);
            odLinetype->setDashLengthAt(i, length);
            const int shapeNumber = linetype->shapeNumberAt(i);
            const char* text = nullptr;
            linetype->textAt(i, text);
            if (shapeNumber == 0 && (text == nullptr || text[0] == '\0'))
                continue;
            auto style = m_context->m_textStylesTb2Od.find(linetype->shapeStyleAt(i));
            if (style != m_context->m_textStylesTb2Od.end())
                odLinetype->setShapeStyleAt(i, style->second);
            odLinetype->setShapeNumberAt(i, static_cast<OdUInt16>(shapeNumber));
            const TbGeVector2d offset = linetype->shapeOffsetAt(i);
            odLinetype->setShapeOffsetAt(i, OdGeVector2d(offset.x, offset.y));
            odLinetype->setShapeScaleAt(i, linetype->shapeScaleAt(i));
            odLinetype->setShapeIsUcsOrientedAt(i, linetype->shapeIsUcsOrientedAt(i));
            odLinetype->setShapeRotationAt(i, linetype->shapeRotationAt(i));
            odLinetype->setTextAt(i, ToOd(text));
        }
        odLinetype->setPatternLength(patternLength);
    });
    return true;
}
