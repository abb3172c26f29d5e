#pragma once

#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

#include <map>
#include <string>

class TbDbEntity;
class TbGeMatrix3d;
struct resbuf;

// Owns one selection set of the selection service and selects into it by mode. Each select
// method answers and keeps a status: 0 stored, 1 failed (the set is replaced by a new empty one,
// except for the user selections), 2 nothing selected, 3 not a set, 4 keyword. The clearing
// methods free the held set first, so the service makes a new one; the user selections add to it.
// The option fields, callbacks and flag string are kept but not consulted by the service.
class KrxDbgSelSet {
public:
    enum Status : int {
        kStored = 0,
        kFailed = 1,
        kNone = 2,
        kNotSet = 3,
        kKeyword = 4,
    };

    KrxDbgSelSet() = default;
    // Frees the held set.
    virtual ~KrxDbgSelSet();
    KrxDbgSelSet(const KrxDbgSelSet&) = delete;
    KrxDbgSelSet& operator=(const KrxDbgSelSet&) = delete;

    int windowSelect(const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter);
    int crossingSelect(const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter);
    int boxSelect(const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter);
    // Window when the first corner lies left of the second, else crossing; adds to the held set.
    int userSelect(const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter, bool highlight);
    // A pick half size of 0 or less is ten view pixels.
    int pointSelect(const TbGePoint3d& point, const resbuf* filter, double pickHalfSize);
    int userPointSelect(const TbGePoint3d& point, const resbuf* filter, bool highlight);
    int crossingPolygonSelect(const TbArray<TbGePoint3d>& points, const resbuf* filter);
    int windowPolygonSelect(const TbArray<TbGePoint3d>& points, const resbuf* filter);
    int fenceSelect(const TbArray<TbGePoint3d>& points, const resbuf* filter);
    int lastSelect(const resbuf* filter);
    int previousSelect(const resbuf* filter);
    int filterOnlySelect(const resbuf* filter);
    int allSelect(const resbuf* filter);

    // The service call itself: zeroes name when clearName, selects, keeps the pick points the
    // service reports and answers its code.
    int SSGetImp(const char* mode, const void* point1, const void* point2, const resbuf* filter, long (&name)[2],
        double pickHalfSize, bool clearName, bool highlight);
    // Maps a service code to the status and keeps it; a failure makes a new empty set when asked.
    int handleResult(int code, bool makeEmptySet);

    void getSelectPoint(TbGePoint3d& first, TbGePoint3d& second) const;
    bool isInitialized() const { return m_name[0] != 0 || m_name[1] != 0; }
    // Frees the held set.
    void clear();
    // Replaces the held set by a new empty one: status 0, or 2 when it cannot be made.
    int createEmptySet();
    long length() const;
    // The member at index; the null id without a set or past the end.
    TbDbObjectId atItem(int index) const;
    // Appends the members in set order.
    void asArray(TbArray<TbDbObjectId>& ids) const;
    int add(long* entityName);
    int add(const TbDbObjectId& id);
    int remove(long* entityName);
    int remove(const TbDbObjectId& id);
    // Not answered by this service: false.
    bool member(long* entityName) const;
    bool member(const TbDbObjectId& id) const;
    // Sub-entity markers are not kept: 0 and nothing written.
    int subEntMarkerAt(long index, TbDbObjectId& id, int& marker) const;
    void getSubEntitys(std::map<TbDbObjectId, TbGeMatrix3d*>& entities) const;
    void setSelectSubEntitys(bool on);
    static void getFilterEntity(const TbArray<TbDbObjectId>& ids, const resbuf* filter, TbArray<TbDbObjectId>& out);
    // Highlights (on) or unhighlights the members that open for write.
    void highlightEntity(bool on);
    int lastStatus() const { return m_lastStatus; }
    void asAdsName(long* out) const;

    void setFilterLockedLayers(bool on) { m_filterLockedLayers = on; }
    void setAllowDuplicates(bool on) { m_allowDuplicates = on; }
    void setAllAtPickBox(bool on) { m_allAtPickBox = on; }
    void setAllowSingleOnly(bool singleOnly, bool companion)
    {
        m_singleOnly = singleOnly;
        m_singleOnlyCompanion = companion;
    }
    void setIsWhileSelect(bool on) { m_whileSelect = on; }
    void setRejectNonCurrentSpace(bool on) { m_rejectNonCurrentSpace = on; }
    void setRejectPaperSpaceViewport(bool on) { m_rejectPaperSpaceViewport = on; }
    void setKeywordCallback(const char* keywords, resbuf* (*callback)(const char*))
    {
        m_keywords = keywords != nullptr ? keywords : "";
        m_keywordCallback = callback;
    }
    void setHighlightCallback(bool (*callback)(TbDbEntity*, bool, void*), void* userData)
    {
        m_highlightCallback = callback;
        m_highlightUserData = userData;
    }
    void setOtherCallback(resbuf* (*callback)(const char*)) { m_otherCallback = callback; }
    // Rebuilds the flag string from the options.
    void setFlags(bool prompt);
    const std::string& flags() const { return m_flags; }

private:
    // The select methods that free the held set first.
    int clearingSelect(
        const char* mode, const void* point1, const void* point2, const resbuf* filter, double pickHalfSize = -1.0);
    int polygonSelect(const char* mode, const TbArray<TbGePoint3d>& points, const resbuf* filter);

    long m_name[2] = { 0, 0 };
    int m_lastStatus = kNone;
    bool m_allowDuplicates = false;
    bool m_allAtPickBox = false;
    bool m_singleOnly = false;
    bool m_singleOnlyCompanion = true;
    bool m_filterLockedLayers = false;
    bool m_rejectNonCurrentSpace = false;
    bool m_rejectPaperSpaceViewport = false;
    std::string m_flags;
    std::string m_keywords;
    bool m_whileSelect = true;
    resbuf* (*m_keywordCallback)(const char*) = nullptr;
    resbuf* (*m_otherCallback)(const char*) = nullptr;
    bool (*m_highlightCallback)(TbDbEntity*, bool, void*) = nullptr;
    void* m_highlightUserData = nullptr;
    TbGePoint3d m_firstPick;
    TbGePoint3d m_secondPick;
};

// A chain of one 3D-point node (5009) per point, in order; null for no points. The caller
// releases it.
resbuf* ptArrayToResbuf(const TbArray<TbGePoint3d>& points);
