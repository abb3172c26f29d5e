/*
 * Sets up a display handle, its view data and a builder for the vertex tests, and gives them
 * helpers that read finished object chains back as plain vectors. GoogleTest makes a new fixture
 * object for each test, so changes to m_param do not carry over. The 3D flag and the buffer hook
 * are static and do, which is why TearDown resets them.
 */
#pragma once

#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvGLVBOMemPoolBase.h"
#include "display/vertex/KvVBOObject.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/Kv3dBase.h"
#include "geometry/facade/TbGePoint3d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<double, double>>;

// A display handle whose small frame is the document frame, and a builder bound to display
// parameters of its own.
class VertexBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kModelSpace);
        view = KvDisplay::GetViewData(m_handle);
        view->m_matDocToSmall = TbGeMatrix3d();
        view->m_dPixelSize = 1.0;
        // Points into m_param itself, so a copy of the structure would still refer to this one's
        // line property.
        m_param.pLineProperty = &m_param.lineProperty;
        m_param.ucColorMode = 3;
        m_param.lineProperty.dwColor = 0xFF00FF00u;
        builder = std::make_unique<GraphUnitOpt>(m_handle, false, -1);
        // The builder keeps a pointer to m_param, so a test can change a field between builds and
        // the next build uses it.
        builder->m_pDisplayParam = &m_param;
        m_was3D = Kv3d::_kv_is3D;
    }
    void TearDown() override
    {
        Kv3d::_kv_is3D = m_was3D;
        KvVBO::KvGLVBOMemPoolBase::s_pfnAllocBuffer = std::malloc;
        // The builder was made from the handle, so it goes before the handle is released.
        builder.reset();
        KvDisplay::Release(m_handle);
    }

    // Follows m_pNext from the head; a null head gives an empty vector.
    static std::vector<KvVBOObject*> chain(KvVBOObject* head)
    {
        std::vector<KvVBOObject*> objects;
        for (KvVBOObject* o = head; o != nullptr; o = o->m_pNext)
            objects.push_back(o);
        return objects;
    }
    static std::vector<unsigned> counts(KvVBOObject* head)
    {
        std::vector<unsigned> n;
        for (KvVBOObject* o : chain(head))
            n.push_back(o->blockVertexCount());
        return n;
    }
    // Vertex i of an object's block.
    static TbGePoint3d vertex(const KvVBOObject* object, unsigned i)
    {
        // Assumes three floats to a vertex, so it does not suit textured objects, which have five.
        // The index is not checked.
        const float* f = object->blockFloats() + 3 * size_t(i);
        return TbGePoint3d(f[0], f[1], f[2]);
    }
    static std::vector<unsigned short> indices(KvVBOObject* object)
    {
        // Another type of object, or a strip without a list, reads as an empty list.
        auto* strip = dynamic_cast<KvVBOV3F_LINES_INDICES*>(object);
        if (strip == nullptr || strip->m_pIndex == nullptr)
            return {};
        return std::vector<unsigned short>(strip->m_pIndex, strip->m_pIndex + strip->m_iIndexCount);
    }
    static Pairs line(size_t points)
    {
        Pairs p(points);
        // Runs along rows of 100, so neighbouring points differ and no segment has zero length:
        // point 99 is (99, 0) and point 100 is (0, 1).
        for (size_t i = 0; i < points; ++i)
            p[i] = { double(i % 100), double(i / 100) };
        return p;
    }

    void* m_handle = nullptr;
    KvViewData* view = nullptr;
    Kv::stuDisplayParam m_param;
    std::unique_ptr<GraphUnitOpt> builder;
    bool m_was3D = false;
};
