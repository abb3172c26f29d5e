#pragma once

// Runs a completion callback at once and counts the font loads a drawing being opened still needs.
class KvPrepareOpenFileCompletion {
public:
    static KvPrepareOpenFileCompletion* getInstance();
    static void destroyInstance();

    void setNeedFontLoadResultConut(int count) { m_needFontLoadCount = count; }
    // Called by the font manager each time a font the drawing needs is ready. Not bounded below.
    void ReleaseOneNeedFontLoadResultConut() { --m_needFontLoadCount; }
    int getNeedFontLoadResultConut() const { return m_needFontLoadCount; }

    void RunTask(void (*fn)(void*), void* data);

private:
    KvPrepareOpenFileCompletion() = default;
    static KvPrepareOpenFileCompletion* s_pInstance;

    int m_needFontLoadCount = 0;
};
