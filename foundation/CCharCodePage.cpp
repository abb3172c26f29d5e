#include "foundation/CCharCodePage.h"

#include <cstdlib>

CCharCodePage CCharCodePage::s_instance;

void CCharCodePage::Init()
{
    if (!m_nameTable.empty()) {
        return;
    }
    static const struct {
        const char* name;
        int codePage;
    } names[] = {
        { "undefined", 1252 },
        { "ascii", 1252 },
        { "iso8859_1", 1252 },
        { "iso8859_2", 28592 },
        { "iso8859_3", 28593 },
        { "iso8859_4", 28594 },
        { "iso8859_5", 28595 },
        { "iso8859_6", 28596 },
        { "iso8859_7", 28597 },
        { "iso8859_8", 1255 },
        { "iso8859_9", 28599 },
        { "dos437", 437 },
        { "dos850", 850 },
        { "dos852", 852 },
        { "dos855", 855 },
        { "dos857", 857 },
        { "dos860", 860 },
        { "dos861", 861 },
        { "dos863", 863 },
        { "dos864", 864 },
        { "dos865", 865 },
        { "dos869", 869 },
        { "dos932", 932 },
        { "dos866", 866 },
        { "mac-roman", 10001 },
        { "big5", 950 },
        { "ksc5601", 949 },
        { "johab", 1361 },
        { "gb2312", 936 },
        { "ansi_1250", 1250 },
        { "ansi_1251", 1251 },
        { "ansi_1252", 1252 },
        { "ansi_1253", 1253 },
        { "ansi_1254", 1254 },
        { "ansi_1255", 1255 },
        { "ansi_1256", 1256 },
        { "ansi_1257", 1257 },
        { "ansi_874", 874 },
        { "ansi_932", 932 },
        { "ansi_936", 936 },
        { "ansi_949", 949 },
        { "ansi_950", 950 },
        { "ansi_1361", 1361 },
        { "ansi_1200", 1200 },
        { "ansi_1258", 1258 },
    };
    for (const auto& entry : names) {
        m_nameTable.emplace(entry.name, entry.codePage);
    }
}

void CCharCodePage::InitAcadCpToAnsiCp()
{
    if (!m_numberTable.empty()) {
        return;
    }
    // Index = DWG number; -1 marks the one number without a Windows code page.
    static const int windowsCodePages[] = {
        0, 20127, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, // 0-9
        28599, 437, 850, 852, 855, 857, 860, 861, 863, 864, // 10-19
        865, 869, 932, 10000, 10002, 949, 1361, 866, 1250, 1251, // 20-29
        1252, 20936, 1253, 1254, 1255, 1256, 1257, 874, 932, 936, // 30-39
        949, 950, 1361, -1, 1258, 65001, // 40-45
    };
    int dwgNumber = 0;
    for (const int codePage : windowsCodePages) {
        if (codePage >= 0) {
            m_numberTable.emplace(dwgNumber, codePage);
        }
        ++dwgNumber;
    }
}

static bool StartsWith(const KvStringA& text, const char* prefix, size_t length)
{
    return text.compare(0, length, prefix) == 0;
}

int CCharCodePage::GetDwgCodepage(KvStringA name)
{
    s_instance.Init();
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (StartsWith(name, "ansi_", 5)) {
        return name.size() > 5 ? static_cast<int>(std::strtol(name.c_str() + 5, nullptr, 10)) : 0;
    }
    if (StartsWith(name, "dos", 3)) {
        return name.size() > 3 ? static_cast<int>(std::strtol(name.c_str() + 3, nullptr, 10)) : 0;
    }
    const auto found = s_instance.m_nameTable.find(name);
    return found != s_instance.m_nameTable.end() ? found->second : 936;
}

int CCharCodePage::AcadCpToAnsiCp(int dwgNumber)
{
    s_instance.InitAcadCpToAnsiCp();
    const auto found = s_instance.m_numberTable.find(dwgNumber);
    return found != s_instance.m_numberTable.end() ? found->second : 0;
}
