#include "database/core/IKvDisplay.h"

#include "database/gi/TbGiGraphUnitBuilder.h"

namespace {

// Constant-initialised, so that a display installed while the program starts stays installed.
IKvDisplay* s_display = nullptr;

} // namespace

IKvDisplay::~IKvDisplay() = default;

IKvDisplay& IKvDisplay::Instance()
{
    if (s_display != nullptr)
        return *s_display;
    // Never destroyed: the database may ask during the program's exit.
    static IKvDisplay* const none = new IKvDisplay();
    return *none;
}

void IKvDisplay::Init(IKvDisplay* display)
{
    s_display = display;
}

void IKvDisplay::Uinit()
{
    s_display = nullptr;
}

KvDocArx* IKvDisplay::DocArx(KvDocBase*)
{
    return nullptr;
}

KvDocBase* IKvDisplay::DocBase(KvDocArx*)
{
    return nullptr;
}

TbApDocument* IKvDisplay::TbApDoc(KvDocArx*)
{
    return nullptr;
}

TbDbHostApplicationServices* IKvDisplay::AppServices(KvDocArx*)
{
    return nullptr;
}

TbDbDatabase* IKvDisplay::DataBase(KvDocArx*)
{
    return nullptr;
}

void* IKvDisplay::DisplayHandle(KvDocBase*)
{
    return nullptr;
}

void* IKvDisplay::DisplayHandle(KvDocArx*)
{
    return nullptr;
}

void IKvDisplay::SetCurDisplayData(KvDocArx*, void*)
{
}

void IKvDisplay::ClearOpenGL(KvDocArx*)
{
}

void IKvDisplay::ClearDisplayTable(KvDocArx*)
{
}

KvLayoutViewportComponent* IKvDisplay::GetModelSpaceViewprotComponent(KvDocArx*)
{
    return nullptr;
}

bool IKvDisplay::GetViewWindowSize(KvDocArx*, double&, double&)
{
    return false;
}

bool IKvDisplay::SetViewWindowSize(KvDocArx*, int, int, int, int)
{
    return false;
}

bool IKvDisplay::GetPixelSize(void*, double&)
{
    return false;
}

bool IKvDisplay::GetViewDocBound(void*, TbGePoint3d&, TbGePoint3d&)
{
    return false;
}

bool IKvDisplay::GetViewPixels(void*, double&, double&)
{
    return false;
}

bool IKvDisplay::ViewToDocument(void*, double, double, TbGePoint3d&)
{
    return false;
}

bool IKvDisplay::GetViewTwist(void*, double&)
{
    return false;
}

bool IKvDisplay::SetViewSize(void*, double, double, bool&)
{
    return false;
}

bool IKvDisplay::ZoomW(void*, const TbGePoint3d&, const TbGePoint3d&, bool&)
{
    return false;
}

KvLayoutViewportComponent* IKvDisplay::NewLayoutViewport(
    TbDbLayoutImp*, TbDbObjectId, KvDocArx*, TbDbObjectId, TbDbObjectId)
{
    return nullptr;
}

void IKvDisplay::SyncLayoutBackground(
    KvLayoutBackground*, const TbGePoint3d&, double, double, double, double, double, double)
{
}

bool IKvDisplay::Regen(TbApDocument*, double, TbDbObjectId, bool)
{
    return false;
}

KvEntityUpDisplayManager* IKvDisplay::NewEntityUpDisplayManager(TbDbDatabase*)
{
    return nullptr;
}

void IKvDisplay::ClearEntityUpDisplayManager(KvEntityUpDisplayManager*, bool)
{
}

void IKvDisplay::DeleteEntityUpDisplayManager(KvEntityUpDisplayManager*)
{
}

void IKvDisplay::OnObjectAttributeModiftEvent(KvEntityDisplayDataControl&, unsigned)
{
}

void IKvDisplay::OnObjectCloseEvent(KvEntityDisplayDataControl&)
{
}

void IKvDisplay::UpDisplay(KvEntityDisplayDataControl&)
{
}

Kv::stuGraphUnit* IKvDisplay::GraphUnitIn(const KvEntityDisplayDataControl&, void*)
{
    return nullptr;
}

bool IKvDisplay::ClearGraphUnit(KvEntityDisplayDataControl&, void*)
{
    return false;
}

uint64_t IKvDisplay::StoreGeneration(const SpaceData*)
{
    return 0;
}

void IKvDisplay::PointSelect(const TbGePoint3d&, const resbuf*, double, TbArray<TbDbObjectId>&)
{
}

bool IKvDisplay::CrossingSelect(const TbGePoint3d&, const TbGePoint3d&, const resbuf*, TbArray<TbDbObjectId>&)
{
    return false;
}

std::vector<TbDbObjectId> IKvDisplay::GetFastSelectData(double, double, double, double, void*)
{
    return {};
}

std::unique_ptr<TbGiGraphUnitBuilder> IKvDisplay::NewCurveBuilder(void*)
{
    return nullptr;
}

KvTextPlacement::Placement IKvDisplay::TextPlacement()
{
    return nullptr;
}
