/*
 * Binds the generic pool to a layout tag L, which supplies c_layout and the static draw and
 * drawInstance entries. Each method picks index lists, works out the colour in the base class and
 * passes both on, with the uploaded count as the number of indices. The plain draws choose between
 * the pool's own lists and an id's group by param, while the instanced draws use the own lists
 * only. A null param means id 0 and no colour mode.
 */
#pragma once

#include "display/vertex/KvGLVBOMemPoolBase.h"
#include "display/vertex/KvOpenGLLineWeightRendering.h"

namespace KvVBO {

// A vertex pool of the layout L: the pool constants and the draw entries come from the layout tag.
// The draws hand each list with uploaded indices to the layout's entry (or a list with a line-weight
// range to the wide-line renderer); nothing is ever uploaded here, so no entry is reached.
template <class L> class KvGLVBOMemPool : public KvGLVBOMemPoolBase {
public:
    // The layer colour is kept as a pointer and read at draw time, so it must outlive the pool.
    KvGLVBOMemPool(uint64_t layerHandle, uint32_t colorKey, const Kv::stuPixel* layerColor, float lineWidth)
        : KvGLVBOMemPoolBase(L::c_layout, layerHandle, colorKey, layerColor, lineWidth)
    {
    }

    bool draw(KvOpenGLRenderingManage* manage, stuDrawParam* param) override
    {
        // One colour serves both line lists; true asks for a by-layer opacity scaled to six bits.
        const uint32_t colour = drawColor(true, param);
        const unsigned id = param != nullptr ? param->uiId : 0;
        for (unsigned kind : { unsigned(KVGLVAOD_LINE), unsigned(KVGLVAOD_LINE2) }) {
            KvGLVAO* vao = findVao(kind, id);
            // An id that never had indices appended has no group; findVao does not create one, so
            // the list is skipped.
            if (vao == nullptr)
                continue;
            // A line-weight range takes precedence over the uploaded count: with a range but no
            // renderer set, the list draws nothing.
            if (vao->m_iLineWeightCount != 0) {
                if (vao->m_pLineWeightRendering != nullptr)
                    vao->m_pLineWeightRendering->draw(manage, vao->m_uiVaoId, vao->m_iLineWeightFirst,
                        unsigned(vao->m_iLineWeightCount), colour, m_fLineWidth);
            } else if (vao->m_usUploadedCount != 0) {
                L::draw(vao, manage, colour, vao->m_usUploadedCount, m_fLineWidth);
            }
        }
        return true;
    }

    bool drawPoint(KvOpenGLRenderingManage* manage, stuDrawParam* param) override
    {
        const unsigned id = param != nullptr ? param->uiId : 0;
        // While m_iGLBufferId is 0, as after construction or invalidVboVAoEbo, the line list is
        // taken instead of the point list.
        KvGLVAO* vao = findVao(m_iGLBufferId == 0 ? KVGLVAOD_LINE : KVGLVAOD_POINT, id);
        if (vao != nullptr && vao->m_usUploadedCount != 0)
            L::draw(vao, manage, drawColor(false, param), vao->m_usUploadedCount, 0.0f);
        return true;
    }

    bool drawStokeLine(KvOpenGLRenderingManage* manage, stuDrawParam* param) override
    {
        const unsigned id = param != nullptr ? param->uiId : 0;
        KvGLVAO* vao = findVao(KVGLVAOD_STOKELINE, id);
        if (vao != nullptr && vao->m_usUploadedCount != 0)
            L::draw(vao, manage, drawColor(false, param), vao->m_usUploadedCount, 0.0f);
        return true;
    }

    bool drawInstance(KvOpenGLRenderingManage* manage, unsigned int index, int mode, bool flag,
        unsigned int secondColor, stuDrawParam* param) override
    {
        const uint32_t colour = instanceColor(param);
        for (unsigned kind : { unsigned(KVGLVAOD_LINE), unsigned(KVGLVAOD_LINE2) }) {
            // The constructor fills all four own lists and they live as long as the pool, so no
            // null test is needed. The id in param plays no part here; param only affects the
            // colour.
            KvGLVAO* vao = m_pVao[kind];
            if (vao->m_usUploadedCount != 0)
                L::drawInstance(vao, manage, colour, secondColor, mode, flag, index, vao->m_usUploadedCount,
                    m_fLineWidth);
        }
        return true;
    }

    bool drawInstance_point(KvOpenGLRenderingManage* manage, unsigned int index, int mode, unsigned int secondColor,
        stuDrawParam* param) override
    {
        KvGLVAO* vao = m_pVao[KVGLVAOD_POINT];
        // Points pass false for the flag and 0 for the width, as this method receives no flag and
        // points do not use m_fLineWidth.
        if (vao->m_usUploadedCount != 0)
            L::drawInstance(vao, manage, instanceColor(param), secondColor, mode, false, index,
                vao->m_usUploadedCount, 0.0f);
        return true;
    }
};

} // namespace KvVBO
