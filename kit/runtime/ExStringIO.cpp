#include "kit/runtime/ExStringIO.h"

#include "kit/runtime/OdEdEmptyInput.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"

KV_RX_CONS_DEFINE_MEMBERS(ExStringIO, OdEdBaseIO)

OdSmartPtr<ExStringIO> ExStringIO::create(const OdString& text)
{
    OdSmartPtr<ExStringIO> io = createObject();
    const std::wstring& units = text.str();
    std::wstring answer;
    bool pending = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const wchar_t c = units[i];
        if (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r') {
            if (c == L'\r' && i + 1 < units.size() && units[i + 1] == L'\n')
                ++i;
            io->m_answers.push_back(OdString(answer));
            answer.clear();
            pending = false;
            continue;
        }
        answer.push_back(c);
        pending = true;
    }
    if (pending)
        io->m_answers.push_back(OdString(answer));
    return io;
}

OdSmartPtr<ExStringIO> ExStringIO::create(const std::vector<OdString>& answers)
{
    OdSmartPtr<ExStringIO> io = createObject();
    io->m_answers.assign(answers.begin(), answers.end());
    return io;
}

OdString ExStringIO::getString(const OdString& prompt, int, OdEdStringTracker*)
{
    m_messages.push_back(prompt);
    if (m_answers.empty())
        throw OdEdEmptyInput();
    OdString answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
