/*
 * Turns a list of font names into one parent task with a child task per font. LoadFonts hands body
 * and completion to the scheduler, the body queues a LoadFontTask for each name, and each of those
 * reports its manager's answer to its own task. The completion ignores the collected results.
 */
#include "app/engine/KorvelAsyncOperateTools.h"

#include "foundation/IKvShxFilesManage.h"
#include "foundation/IKvTrueTypeFontManager.h"
#include "foundation/KvKernel.h"

namespace {

constexpr int kFontLoaded = 0;
constexpr int kFontNotLoaded = 2;

} // namespace

void KorvelAsyncOperateTools::LoadFonts(const std::vector<std::string>& names, const std::function<void(bool)>& done)
{
    auto list = std::make_shared<std::vector<std::string>>(names);
    KorvelAsyncOperateNew* scheduler = KorvelAsyncOperateNew::getInstance();
    // The body owns the list: a scheduler that never runs it frees it with the body.
    void* userData = list.get();
    // The raw pointer had to be read before this move, which leaves list null.
    scheduler->Run(LoadFontsBody { std::move(list) }, userData, LoadFontsCompletion { done }, nullptr);
}

void KorvelAsyncOperateTools::LoadFontTask::operator()(KorvelAsyncOperateNewTask* task) const
{
    auto report = [task](bool loaded) {
        if (task != nullptr)
            task->TaskEndExecution(loaded ? kFontLoaded : kFontNotLoaded);
    };
    // A name shorter than six characters simply compares unequal. "{font}Arial" is passed on as
    // "Arial".
    if (name.compare(0, 6, "{font}") == 0) {
        if (IKvTrueTypeFontManager* fonts = Kv::TTFFilesManage())
            fonts->NetworkLoadShxFile(name.c_str() + 6, report);
        else
            report(false);
        return;
    }
    const bool bigFont = name.compare(0, 5, "{big}") == 0;
    if (IKvShxFilesManage* shx = Kv::ShxFilesManager())
        shx->NetworkLoadShxFile(name.c_str() + (bigFont ? 5 : 0), bigFont, report);
    else
        report(false);
}

void KorvelAsyncOperateTools::LoadFontsBody::operator()(KorvelAsyncOperateNewTask* task)
{
    KorvelAsyncOperateNew* scheduler = KorvelAsyncOperateNew::getInstance();
    if (names != nullptr)
        for (const std::string& name : *names)
            scheduler->Run(LoadFontTask { name }, nullptr, {}, task);
    names.reset();
    if (task != nullptr) {
        // The user pointer referred to the list released above, so it must not reach the
        // completion.
        task->m_userData = nullptr;
        task->TaskEndExecution(0);
    }
}

void KorvelAsyncOperateTools::LoadFontsCompletion::operator()(std::vector<int>& results, void* userData) const
{
    (void)results;
    (void)userData;
    // Calling an empty std::function would throw.
    if (done)
        done(true);
}
