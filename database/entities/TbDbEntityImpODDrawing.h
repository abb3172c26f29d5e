#pragma once

#include "database/entities/TbDbEntityImp.h"

// An entity implementation that holds pre-generated display data: at most one list, of the full
// or of the simplified form; state bit kSimplifyData2d tells which. The list is freed when another
// is set, on clearODDrawingOpenGLData and with the implementation.
class TbDbEntityImpODDrawing : public TbDbEntityImp {
public:
    explicit TbDbEntityImpODDrawing(TbDbEntity* entity);
    ~TbDbEntityImpODDrawing() override;

    // Each frees the list held and holds list (null: none) in its form.
    void internalSetOpenGLData(KvODDrawingList* list) override;
    void internalSetOpenSimplifyData2d(KvODDrawingSimplifyList* list) override;
    // Replaces a held full list by its simplified form: each record with at least one fill vertex
    // or line point becomes one whose base point is the smallest x and the smallest y over its
    // points and whose points are their offsets from it in single precision, with the indices and
    // the colour copied (the second word is dropped); records without points are dropped. Nothing
    // without a full list.
    void convertToSimplifyData2d() override;
    void clearODDrawingOpenGLData() override;
    // The list held in that form, or null.
    KvODDrawingList* getInternalOpenGLData() const override;
    KvODDrawingSimplifyList* getInternalOpenGLSimplifyData2d() const override;

private:
    // The one list held (both null when none), of the form the state bit tells.
    union {
        KvODDrawingList* m_pFull = nullptr;
        KvODDrawingSimplifyList* m_pSimplified;
    };
};
