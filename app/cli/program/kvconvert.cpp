// The converter program: starts the log, the engine and the configuration, runs the command of its
// arguments and stops the engine. The exit status is always 0: the outcome is in the result line.
#include "app/cli/IKorvelImp.h"
#include "app/cli/mainimp.h"
#include "app/engine/Korvel.h"
#include "database/core/KvToolFunctions.h"
#include "foundation/KvInIData.h"
#include "foundation/KvLog.h"
#include "foundation/KvSingleton.h"

int main(int argc, char** argv)
{
    Kv::InitLog();
    Kv::setLogPath(TabrekGetLogPath(), "tabrek_");
    Kv::startLog("DiZodADA start");
    Kv::writeLog(Kv::GetVersionString(false, false).c_str(), Kv::kLogAlways);
    Korvel::InitKorvel(new IKorvelImp());
    // Without a configuration file the defaults stay.
    KvSingleton<KvInIData>::getInstance()->readIni();
    const int result = mainimp(argc, argv);
    Korvel::UnInitKorvel();
    return result;
}
