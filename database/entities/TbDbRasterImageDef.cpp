/*
 * Keeps the picture file name of a raster image definition and files it after the object's own
 * fields. The public object forwards to an implementation object that its constructor creates; the
 * name accessors declare read or write access first, while the filing methods run the base class
 * and then go to the implementation directly. The picture text takes another path, through
 * segmented extended data.
 */
#include "database/entities/TbDbRasterImageDef.h"
#include "database/core/TbDbDwgFiler.h"

TB_DEFINE_MEMBERS(TbDbRasterImageDef)

namespace {

// The application name under which the picture text is kept.
constexpr const char* kBase64AppName = "kv_image_base64";

} // namespace

TbDbRasterImageDefImp::TbDbRasterImageDefImp(TbDbObject* definition)
    : TbDbObjectImp(definition)
{
}

TbDbRasterImageDefImp::~TbDbRasterImageDefImp() = default;

void TbDbRasterImageDefImp::setSourceFileName(const char* name)
{
    // A std::string must not be assigned a null pointer, so null becomes an empty name here.
    m_sourceFileName = name != nullptr ? name : "";
}

const char* TbDbRasterImageDefImp::sourceFileName() const
{
    // The pointer refers to the string's own buffer: it is good until the next name is stored or
    // the definition is destroyed, so a caller that keeps the name must copy it.
    return m_sourceFileName.c_str();
}

TbDbRasterImageDef::TbDbRasterImageDef()
    : TbDbObject(new TbDbRasterImageDefImp(this))
{
}

TbDbRasterImageDef::~TbDbRasterImageDef() = default;

TbDbRasterImageDefImp* TbDbRasterImageDef::imageDefImp() const
{
    return static_cast<TbDbRasterImageDefImp*>(m_pImp);
}

Kcad::ErrorStatus TbDbRasterImageDef::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbObject::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    return filer->writeString(imageDefImp()->sourceFileName());
}

Kcad::ErrorStatus TbDbRasterImageDef::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbObject::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    KvStringA name;
    // The name goes into a local first, so a failed read leaves the stored name as it was.
    const Kcad::ErrorStatus status = filer->readString(name);
    if (status == Kcad::eOk)
        imageDefImp()->setSourceFileName(name.c_str());
    return status;
}

Kcad::ErrorStatus TbDbRasterImageDef::setSourceFileName(const char* name)
{
    assertWriteEnabled();
    imageDefImp()->setSourceFileName(name);
    return Kcad::eOk;
}

const char* TbDbRasterImageDef::sourceFileName() const
{
    assertReadEnabled();
    return imageDefImp()->sourceFileName();
}

bool TbDbRasterImageDef::setBase64String(const KvStringA& text)
{
    return SegmentedWritingStringxData(kBase64AppName, text.c_str());
}

void TbDbRasterImageDef::getBase64String(KvStringA& text) const
{
    assertReadEnabled();
    SegmentedReadStringxData(kBase64AppName, text);
}

TbRxObject* makeTbDbRasterImageDef()
{
    return new TbDbRasterImageDef();
}
