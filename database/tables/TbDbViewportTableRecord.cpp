#include "database/tables/TbDbViewportTableRecord.h"

#include "database/core/TbDbDwgFiler.h"

TB_DEFINE_MEMBERS(TbDbViewportTableRecord)

namespace {

// The settings are filed by the in-memory filers, so undo and copies restore them; the web
// drawing file does not carry them.
bool filesSettings(const TbDbDwgFiler* filer)
{
    const TbDb::FilerType type = filer->filerType();
    return type == TbDb::kCopyFiler || type == TbDb::kUndoFiler || type == TbDb::kDeepCloneFiler;
}

} // namespace

TbDbViewportTableRecordImp::TbDbViewportTableRecordImp(TbDbViewportTableRecord* record)
    : TbDbAbstractViewTableRecordImp(record)
{
}

TbDbViewportTableRecordImp::~TbDbViewportTableRecordImp() = default;

Kcad::ErrorStatus TbDbViewportTableRecordImp::dwgOutSettings(TbDbDwgFiler* filer) const
{
    if (!filesSettings(filer))
        return Kcad::eOk;
    filer->writePoint2d(m_lowerLeftCorner);
    filer->writePoint2d(m_upperRightCorner);
    filer->writePoint2d(m_gridIncrements);
    filer->writePoint2d(m_snapBase);
    filer->writePoint2d(m_snapIncrements);
    filer->writeReal(m_snapAngle);
    filer->writeUInt16(m_circleSides);
    filer->writeInt16(m_snapPair);
    filer->writeInt16(m_gridMajor);
    for (bool flag : { m_ucsFollowMode, m_fastZoomsEnabled, m_iconEnabled, m_iconAtOrigin, m_gridEnabled, m_snapEnabled,
             m_isometricSnapEnabled, m_ucsSavedWithViewport, m_gridBoundToLimits, m_gridAdaptive,
             m_gridSubdivisionRestricted, m_gridFollow })
        filer->writeBool(flag);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbViewportTableRecordImp::dwgInSettings(TbDbDwgFiler* filer)
{
    if (!filesSettings(filer))
        return Kcad::eOk;
    filer->readPoint2d(&m_lowerLeftCorner);
    filer->readPoint2d(&m_upperRightCorner);
    filer->readPoint2d(&m_gridIncrements);
    filer->readPoint2d(&m_snapBase);
    filer->readPoint2d(&m_snapIncrements);
    filer->readReal(&m_snapAngle);
    filer->readUInt16(&m_circleSides);
    filer->readInt16(&m_snapPair);
    filer->readInt16(&m_gridMajor);
    for (bool* flag : { &m_ucsFollowMode, &m_fastZoomsEnabled, &m_iconEnabled, &m_iconAtOrigin, &m_gridEnabled,
             &m_snapEnabled, &m_isometricSnapEnabled, &m_ucsSavedWithViewport, &m_gridBoundToLimits, &m_gridAdaptive,
             &m_gridSubdivisionRestricted, &m_gridFollow }) {
        *flag = false;
        filer->readBool(flag);
    }
    return Kcad::eOk;
}

TbDbViewportTableRecord::TbDbViewportTableRecord()
    : TbDbAbstractViewTableRecord(new TbDbViewportTableRecordImp(this))
{
}

TbDbViewportTableRecord::~TbDbViewportTableRecord() = default;

TbDbViewportTableRecordImp* TbDbViewportTableRecord::viewportRecordImp() const
{
    return static_cast<TbDbViewportTableRecordImp*>(m_pImp);
}

TbGePoint2d TbDbViewportTableRecord::lowerLeftCorner() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_lowerLeftCorner;
}

void TbDbViewportTableRecord::setLowerLeftCorner(const TbGePoint2d& value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_lowerLeftCorner = value;
}

TbGePoint2d TbDbViewportTableRecord::upperRightCorner() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_upperRightCorner;
}

void TbDbViewportTableRecord::setUpperRightCorner(const TbGePoint2d& value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_upperRightCorner = value;
}

bool TbDbViewportTableRecord::ucsFollowMode() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_ucsFollowMode;
}

void TbDbViewportTableRecord::setUcsFollowMode(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_ucsFollowMode = value;
}

unsigned short TbDbViewportTableRecord::circleSides() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_circleSides;
}

void TbDbViewportTableRecord::setCircleSides(unsigned short value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_circleSides = value;
}

bool TbDbViewportTableRecord::fastZoomsEnabled() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_fastZoomsEnabled;
}

void TbDbViewportTableRecord::setFastZoomsEnabled(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_fastZoomsEnabled = value;
}

bool TbDbViewportTableRecord::iconEnabled() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_iconEnabled;
}

void TbDbViewportTableRecord::setIconEnabled(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_iconEnabled = value;
}

bool TbDbViewportTableRecord::iconAtOrigin() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_iconAtOrigin;
}

void TbDbViewportTableRecord::setIconAtOrigin(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_iconAtOrigin = value;
}

bool TbDbViewportTableRecord::gridEnabled() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_gridEnabled;
}

void TbDbViewportTableRecord::setGridEnabled(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_gridEnabled = value;
}

TbGePoint2d TbDbViewportTableRecord::gridIncrements() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_gridIncrements;
}

void TbDbViewportTableRecord::setGridIncrements(const TbGePoint2d& value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_gridIncrements = value;
}

bool TbDbViewportTableRecord::snapEnabled() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_snapEnabled;
}

void TbDbViewportTableRecord::setSnapEnabled(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_snapEnabled = value;
}

bool TbDbViewportTableRecord::isometricSnapEnabled() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_isometricSnapEnabled;
}

void TbDbViewportTableRecord::setIsometricSnapEnabled(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_isometricSnapEnabled = value;
}

short TbDbViewportTableRecord::snapPair() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_snapPair;
}

void TbDbViewportTableRecord::setSnapPair(short value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_snapPair = value;
}

double TbDbViewportTableRecord::snapAngle() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_snapAngle;
}

void TbDbViewportTableRecord::setSnapAngle(double value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_snapAngle = value;
}

TbGePoint2d TbDbViewportTableRecord::snapBase() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_snapBase;
}

void TbDbViewportTableRecord::setSnapBase(const TbGePoint2d& value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_snapBase = value;
}

TbGePoint2d TbDbViewportTableRecord::snapIncrements() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_snapIncrements;
}

void TbDbViewportTableRecord::setSnapIncrements(const TbGePoint2d& value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_snapIncrements = value;
}

bool TbDbViewportTableRecord::isUcsSavedWithViewport() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_ucsSavedWithViewport;
}

void TbDbViewportTableRecord::setUcsPerViewport(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_ucsSavedWithViewport = value;
}

bool TbDbViewportTableRecord::isGridBoundToLimits() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_gridBoundToLimits;
}

void TbDbViewportTableRecord::setGridBoundToLimits(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_gridBoundToLimits = value;
}

bool TbDbViewportTableRecord::isGridAdaptive() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_gridAdaptive;
}

void TbDbViewportTableRecord::setGridAdaptive(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_gridAdaptive = value;
}

bool TbDbViewportTableRecord::isGridSubdivisionRestricted() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_gridSubdivisionRestricted;
}

void TbDbViewportTableRecord::setGridSubdivisionRestricted(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_gridSubdivisionRestricted = value;
}

bool TbDbViewportTableRecord::isGridFollow() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_gridFollow;
}

void TbDbViewportTableRecord::setGridFollow(bool value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_gridFollow = value;
}

short TbDbViewportTableRecord::gridMajor() const
{
    assertReadEnabled();
    return viewportRecordImp()->m_gridMajor;
}

void TbDbViewportTableRecord::setGridMajor(short value)
{
    assertWriteEnabled();
    viewportRecordImp()->m_gridMajor = value;
}

Kcad::ErrorStatus TbDbViewportTableRecord::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbAbstractViewTableRecord::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    return viewportRecordImp()->dwgInSettings(filer);
}

Kcad::ErrorStatus TbDbViewportTableRecord::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbAbstractViewTableRecord::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    return viewportRecordImp()->dwgOutSettings(filer);
}

TbRxObject* makeTbDbViewportTableRecord()
{
    return new TbDbViewportTableRecord();
}
