#pragma once

#include "database/core/TbDbObject.h"
#include "database/core/TbDbObjectImp.h"
#include "foundation/KvStringA.h"

#include <string>

// Implementation of TbDbRasterImageDef: the source file name, stored as given.
class TbDbRasterImageDefImp : public TbDbObjectImp {
public:
    explicit TbDbRasterImageDefImp(TbDbObject* definition);
    ~TbDbRasterImageDefImp() override;

    // A null name stores an empty one.
    virtual void setSourceFileName(const char* name);
    virtual const char* sourceFileName() const;

private:
    std::string m_sourceFileName;
};

// Names the picture of raster images: its source file and, optionally, the whole picture as base64
// text, kept as segmented extended data under "kv_image_base64" so that a drawing can carry a
// picture the viewer need not fetch. Definitions live in the images dictionary "ACAD_IMAGE_DICT".
class TbDbRasterImageDef : public TbDbObject {
    TB_DECLARE_MEMBERS(TbDbRasterImageDef)

public:
    TbDbRasterImageDef();
    ~TbDbRasterImageDef() override;

    // The object's own fields, then the source file name as a string. The base64 text travels as
    // extended data, not in this body.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    // Declares the write, then stores a copy (null: empty); 0.
    virtual Kcad::ErrorStatus setSourceFileName(const char* name);
    // The stored name, never null.
    virtual const char* sourceFileName() const;
    // Declares the write, then stores the text (an empty text removes it); true.
    bool setBase64String(const KvStringA& text);
    // Replaces text by the stored picture text (empty when there is none); a definition without
    // any extended data leaves text as it was, so callers pass an empty text.
    void getBase64String(KvStringA& text) const;

    TbDbRasterImageDefImp* imageDefImp() const;
};

// A new definition with an empty source file name.
TbRxObject* makeTbDbRasterImageDef();
