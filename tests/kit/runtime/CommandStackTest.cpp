/*
 * Feeds scripted answers to commands and checks what they hear. A string IO cuts text into
 * answers, a context hands that IO to a command, and the command stack finds the command by name
 * and runs it. Commands stay registered between calls to odedRegCmds(), so the second test ends by
 * removing its group.
 */
#include "kit/runtime/ExStringIO.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdEdCommand.h"
#include "kit/runtime/OdEdEmptyInput.h"
#include "kit/runtime/OdRxObjectImpl.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

namespace {

std::vector<OdString> drain(ExStringIO* io)
{
    std::vector<OdString> answers;
    // Asking isEof() first matters, since getString() throws once the answers have run out.
    while (!io->isEof())
        answers.push_back(io->getString(L"?"));
    return answers;
}

// A command that reads two answers and keeps them.
class EchoCommand : public OdEdCommand {
public:
    OdString group = L"TEST";
    OdString name = L"echo";
    std::vector<OdString> heard;

    const OdString groupName() const override { return group; }
    const OdString globalName() const override { return name; }
    void execute(OdEdCommandContext* context) override
    {
        // An answer is kept as soon as it is read, so a run that throws at the second prompt has
        // still used up the first.
        heard.push_back(context->userIO()->getString(L"first"));
        heard.push_back(context->userIO()->getString(L"second"));
    }
};

class ScriptContext : public OdEdCommandContext {
public:
    OdEdBaseIOPtr io;
    OdEdBaseIO* userIO() override { return io.get(); }
    OdRxObject* baseDatabase() override { return nullptr; }
};

} // namespace

TEST(ExStringIO, SplitsTextAtBlanksAndLineBreaks)
{
    struct Case {
        const wchar_t* text;
        std::vector<OdString> answers;
    };
    // A line break ends an answer: "a\r\nb\n" gives two, with CR and LF taken as one break, while
    // "a\n\nb" gives an empty answer between.
    const Case cases[] = {
        { L"a b\tc\nd", { L"a", L"b", L"c", L"d" } },
        { L"a\r\nb\n", { L"a", L"b" } },
        { L"a\n\nb", { L"a", L"", L"b" } },
        { L"", {} },
        { L"\n", { L"" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OdAnsiString(OdString(c.text), CP_UTF_8).c_str());
        EXPECT_EQ(drain(ExStringIO::create(OdString(c.text)).get()), c.answers);
    }
    // A list keeps each answer whole, blanks and all; running out throws.
    OdSmartPtr<ExStringIO> io = ExStringIO::create(std::vector<OdString> { L"/tmp/a b.svg", L"" });
    EXPECT_EQ(io->getString(L"file"), OdString(L"/tmp/a b.svg"));
    EXPECT_EQ(io->getString(L"scale"), OdString(L""));
    EXPECT_THROW(io->getString(L"more"), OdEdEmptyInput);
    // The prompt that threw is listed too.
    EXPECT_EQ(io->messages(), (std::vector<OdString> { L"file", L"scale", L"more" }));
    // A point request answered by text hands the text back.
    io = ExStringIO::create(OdString(L"1,2"));
    // Caught by hand because the exception itself carries the text to compare.
    try {
        io->getPoint(L"point");
        ADD_FAILURE() << "no other input";
    } catch (const OdEdOtherInput& other) {
        EXPECT_EQ(other.input(), OdString(L"1,2"));
    }
}

TEST(OdEdCommandStack, RunsCommandsByNameUntilRemoved)
{
    OdSmartPtr<EchoCommand> echo = OdRxObjectImpl<EchoCommand>::createObject();
    odedRegCmds()->addCommand(echo.get());
    OdStaticRxObject<ScriptContext> context;
    // Three answers last for one run and a half: the first run takes x and y, the second takes z
    // and throws at its next prompt.
    context.io = ExStringIO::create(OdString(L"x y z"));
    odedRegCmds()->executeCommand(L"ECHO", &context);
    EXPECT_EQ(echo->heard, (std::vector<OdString> { L"x", L"y" }));
    // What the command throws passes through.
    EXPECT_THROW(odedRegCmds()->executeCommand(L"echo", &context), OdEdEmptyInput);

    // A command of the same name replaces the first; a group leaves as one.
    OdSmartPtr<EchoCommand> other = OdRxObjectImpl<EchoCommand>::createObject();
    odedRegCmds()->addCommand(other.get());
    // Both commands have the same name, so only the pointer tells them apart.
    EXPECT_EQ(odedRegCmds()->lookupCmd(L"echo").get(), other.get());
    // The group was registered as "TEST"; its case does not matter here.
    odedRegCmds()->removeGroup(L"test");
    EXPECT_TRUE(odedRegCmds()->lookupCmd(L"echo").isNull());
    try {
        odedRegCmds()->executeCommand(L"echo", &context);
        ADD_FAILURE() << "a removed command ran";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eKeyNotFound);
    }
}
