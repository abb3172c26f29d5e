#include "database/tables/TbDbLayout.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/IKvDisplay.h"
#include "database/core/KvIdList.h"
#include "database/core/KvNameKeys.h"
#include "database/core/KvUndo.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/tables/KvLayoutViewportComponent.h"
#include "database/tables/TbDbDwgBackground.h"
#include "database/tables/TbDbLayoutBackground.h"
#include "database/tables/TbDbViewportTableRecord.h"

TB_DEFINE_MEMBERS(TbDbLayout)

bool TbDbLayoutImp::isCall = false;

namespace {

// Adds a background entity and closes it; the null id (the entity deleted) when the add fails.
TbDbObjectId addBackground(TbDbDatabase* database, TbDbEntity* background)
{
    TbDbObjectId id;
    if (database->addTbDbObject(id, background) == Kcad::eOk) {
        background->close();
        return id;
    }
    delete background;
    return TbDbObjectId::kNull;
}

} // namespace

TbDbLayoutImp::TbDbLayoutImp(TbDbLayout* layout)
    : TbDbPlotSettingsImp(layout)
{
}

TbDbLayoutImp::~TbDbLayoutImp()
{
    delete m_viewportComponent;
    m_viewportComponent = nullptr;
}

TbDbLayout* TbDbLayoutImp::GetOwner() const
{
    return static_cast<TbDbLayout*>(publicObject());
}

bool TbDbLayoutImp::IsModelSpace() const
{
    return !m_layoutName.empty() && Kv::IsSameNameKey(m_layoutName.c_str(), "Model");
}

KvLayoutViewportComponent* TbDbLayoutImp::CreateDefOneViewport()
{
    delete m_viewportComponent;
    m_viewportComponent = nullptr;
    TbDbDatabase* db = database();
    if (db == nullptr)
        return nullptr;
    CNoRecordUndoManager noUndo(db->undoController(), false);

    auto* viewRecord = new TbDbViewportTableRecord();
    TbDbObjectId viewRecordId;
    if (db->addTbDbObject(viewRecordId, viewRecord) != Kcad::eOk) {
        delete viewRecord;
        return nullptr;
    }
    const TbDbObjectId sheetId = addBackground(db, new TbDbLayoutBackground());
    const TbDbObjectId drawingsId = addBackground(db, new TbDbDwgBackground());

    TbApDocument* document = db->GetDocument();
    m_viewportComponent = IKvDisplay::Instance().NewLayoutViewport(
        this, viewRecordId, document != nullptr ? document->Doc() : nullptr, sheetId, drawingsId);
    viewRecord->viewImp()->SetLayoutViewport(m_viewportComponent);
    viewRecord->close();
    if (m_viewportComponent != nullptr)
        m_viewportComponent->CreateDisplayHandle();
    return m_viewportComponent;
}

KvLayoutViewportComponent* TbDbLayoutImp::GetViewprotComponent()
{
    if (isCall)
        return m_viewportComponent;
    isCall = true;
    if (m_viewportComponent == nullptr)
        CreateDefOneViewport();
    isCall = false;
    return m_viewportComponent;
}

KvLayoutViewportComponent* TbDbLayoutImp::GetViewprotComponent(TbDbObjectId layoutId)
{
    if (layoutId.isNull())
        return nullptr;
    TbDbObject* object = KvIdList::IdToObject(layoutId);
    if (object == nullptr || !object->isKindOf(TbDbLayout::desc()))
        return nullptr;
    return static_cast<TbDbLayout*>(object)->layoutImp()->GetViewprotComponent();
}

TbDbObjectId TbDbLayoutImp::GetActiveViewportId(TbDbObjectId layoutId)
{
    KvLayoutViewportComponent* component = GetViewprotComponent(layoutId);
    return component != nullptr ? component->ActiveViewRecordId() : TbDbObjectId::kNull;
}

Kcad::ErrorStatus TbDbLayoutImp::dwgOutLayoutFields(TbDbDwgFiler* filer) const
{
    filer->writeString(m_layoutName);
    filer->writeInt(m_tabOrder);
    filer->writeBool(m_tabSelected);
    filer->writeBool(m_annoAllVisible);
    filer->writePoint2d(m_limMin);
    filer->writePoint2d(m_limMax);
    filer->writePoint3d(m_extMin);
    filer->writePoint3d(m_extMax);
    filer->writePoint3d(m_insBase);
    filer->writeBool(m_limCheck);
    filer->writeBool(m_psLtScale);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLayoutImp::dwgInLayoutFields(TbDbDwgFiler* filer)
{
    const char* name = nullptr;
    filer->readString(name);
    if (name != nullptr)
        m_layoutName = name;
    filer->readInt(&m_tabOrder);
    filer->readBool(&m_tabSelected);
    filer->readBool(&m_annoAllVisible);
    filer->readPoint2d(&m_limMin);
    filer->readPoint2d(&m_limMax);
    filer->readPoint3d(&m_extMin);
    filer->readPoint3d(&m_extMax);
    filer->readPoint3d(&m_insBase);
    filer->readBool(&m_limCheck);
    filer->readBool(&m_psLtScale);
    return Kcad::eOk;
}

TbDbLayout::TbDbLayout()
    : TbDbPlotSettings(new TbDbLayoutImp(this))
{
}

TbDbLayout::~TbDbLayout() = default;

TbDbLayoutImp* TbDbLayout::layoutImp() const
{
    return static_cast<TbDbLayoutImp*>(m_pImp);
}

TbDbObjectId TbDbLayout::getBlockTableRecordId() const
{
    return layoutImp()->m_blockTableRecordId;
}

void TbDbLayout::setBlockTableRecordId(TbDbObjectId id)
{
    assertWriteEnabled();
    layoutImp()->m_blockTableRecordId = id;
}

Kcad::ErrorStatus TbDbLayout::addToLayoutDict(TbDbDatabase* database, TbDbObjectId blockRecordId)
{
    if (objectId().isValid())
        return Kcad::eDuplicateName;
    if (layoutImp()->m_layoutName.empty())
        return Kcad::eInvalidInput;
    setBlockTableRecordId(blockRecordId);
    TbDbDictionary* layouts = nullptr;
    if (database == nullptr || database->getLayoutDictionary(layouts, TbDb::kForWrite) != Kcad::eOk)
        return Kcad::eInvalidInput;
    TbDbObjectId id;
    const Kcad::ErrorStatus status = layouts->setAt(layoutImp()->m_layoutName.c_str(), this, id);
    layouts->close();
    return status;
}

Kcad::ErrorStatus TbDbLayout::setLayoutName(const char* name)
{
    assertWriteEnabled();
    layoutImp()->m_layoutName = name != nullptr ? name : "";
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLayout::getLayoutName(KvStringA& name) const
{
    assertReadEnabled();
    name = layoutImp()->m_layoutName;
    return Kcad::eOk;
}

bool TbDbLayout::IsModelSpace() const
{
    assertReadEnabled();
    return layoutImp()->IsModelSpace();
}

TbDbObjectId TbDbLayout::activeViewportId() const
{
    assertReadEnabled();
    KvLayoutViewportComponent* component = layoutImp()->GetViewprotComponent();
    return component != nullptr ? component->ActiveViewRecordId() : TbDbObjectId::kNull;
}

int TbDbLayout::getTabOrder() const
{
    assertReadEnabled();
    return layoutImp()->m_tabOrder;
}

void TbDbLayout::setTabOrder(int order)
{
    assertWriteEnabled();
    layoutImp()->m_tabOrder = order;
}

bool TbDbLayout::getTabSelected() const
{
    assertReadEnabled();
    return layoutImp()->m_tabSelected;
}

void TbDbLayout::setTabSelected(bool selected)
{
    assertWriteEnabled();
    layoutImp()->m_tabSelected = selected;
}

bool TbDbLayout::annoAllVisible() const
{
    assertReadEnabled();
    return layoutImp()->m_annoAllVisible;
}

Kcad::ErrorStatus TbDbLayout::setAnnoAllVisible(bool visible)
{
    assertWriteEnabled();
    layoutImp()->m_annoAllVisible = visible;
    return Kcad::eOk;
}

TbGePoint2d TbDbLayout::getLIMMIN() const
{
    assertReadEnabled();
    return layoutImp()->m_limMin;
}

void TbDbLayout::setLIMMIN(const TbGePoint2d& point)
{
    assertWriteEnabled();
    layoutImp()->m_limMin = point;
}

TbGePoint2d TbDbLayout::getLIMMAX() const
{
    assertReadEnabled();
    return layoutImp()->m_limMax;
}

void TbDbLayout::setLIMMAX(const TbGePoint2d& point)
{
    assertWriteEnabled();
    layoutImp()->m_limMax = point;
}

TbGePoint3d TbDbLayout::getEXTMIN() const
{
    assertReadEnabled();
    return layoutImp()->m_extMin;
}

void TbDbLayout::setEXTMIN(const TbGePoint3d& point)
{
    assertWriteEnabled();
    layoutImp()->m_extMin = point;
}

TbGePoint3d TbDbLayout::getEXTMAX() const
{
    assertReadEnabled();
    return layoutImp()->m_extMax;
}

void TbDbLayout::setEXTMAX(const TbGePoint3d& point)
{
    assertWriteEnabled();
    layoutImp()->m_extMax = point;
}

TbGePoint3d TbDbLayout::getINSBASE() const
{
    assertReadEnabled();
    return layoutImp()->m_insBase;
}

void TbDbLayout::setINSBASE(const TbGePoint3d& point)
{
    assertWriteEnabled();
    layoutImp()->m_insBase = point;
}

bool TbDbLayout::getLIMCHECK() const
{
    assertReadEnabled();
    return layoutImp()->m_limCheck;
}

void TbDbLayout::setLIMCHECK(bool check)
{
    assertWriteEnabled();
    layoutImp()->m_limCheck = check;
}

bool TbDbLayout::getPSLTSCALE() const
{
    assertReadEnabled();
    return layoutImp()->m_psLtScale;
}

void TbDbLayout::setPSLTSCALE(bool scale)
{
    assertWriteEnabled();
    layoutImp()->m_psLtScale = scale;
}

TbArray<TbDbObjectId> TbDbLayout::getViewportArray() const
{
    assertReadEnabled();
    return TbArray<TbDbObjectId>(0, 8);
}

Kcad::ErrorStatus TbDbLayout::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbPlotSettings::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr || filer->filerType() == TbDb::kCustomEntityFiler)
        return status;
    return layoutImp()->dwgInLayoutFields(filer);
}

Kcad::ErrorStatus TbDbLayout::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbPlotSettings::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr || filer->filerType() == TbDb::kCustomEntityFiler)
        return status;
    return layoutImp()->dwgOutLayoutFields(filer);
}

TbRxObject* makeTbDbLayout()
{
    return new TbDbLayout();
}
