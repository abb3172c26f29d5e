#include "app/oda/ImportDwf.h"

#include "app/oda/KvDwgInit.h"
#include "app/oda/MyServices.h"
#include "conversion/KvConversionReport.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDwfImport.h"
#include "kit/gi/OdCmAcadPalette.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxDynamicLinker.h"
#include "kit/runtime/OdRxVariantValue.h"

OdSmartPtr<OdDbDatabase> ImportDwf::ImportFromOdDbDatabase(const KvStringA& path, unsigned int*& palette)
{
    if (path.empty())
        return OdSmartPtr<OdDbDatabase>();
    try {
        OdDwfImportPtr importer;
        {
            const OdRxModulePtr loaded = odrxDynamicLinker()->loadModule(OdString(L"TD_Dwf7Import"), true);
            if (loaded.isNull())
                return OdSmartPtr<OdDbDatabase>();
            // Raises the kit's not-that-kind-of-class error for a module of another kind.
            const OdSmartPtr<OdDwfImportModule> module(loaded);
            importer = module->create();
        }
        if (importer.isNull())
            return OdSmartPtr<OdDbDatabase>();

        OdSmartPtr<OdDbDatabase> database = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
        const OdRxDictionaryPtr properties = importer->properties();
        properties->putAt(L"Database", OdRxVariantValue(OdRxObjectPtr(database.get())));
        properties->putAt(L"DwfPath", OdRxVariantValue(OdString(path.c_str())));
        properties->putAt(L"Password", OdRxVariantValue(OdString()));
        properties->putAt(L"PaperWidth", OdRxVariantValue(297.0));
        properties->putAt(L"PaperHeight", OdRxVariantValue(210.0));
        properties->putAt(L"PreserveColorIndices", OdRxVariantValue(true));
        properties->putAt(L"LayoutNumber", OdRxVariantValue(static_cast<OdInt32>(-1)));
        properties->putAt(L"ImportW3d", OdRxVariantValue(true));

        // An import that reports a failure gives no database: a partly imported drawing is not
        // handed on as if it had been read.
        if (importer->import() != eOk)
            return OdSmartPtr<OdDbDatabase>();

        // Without a "Background" entry the dark palette stands.
        const OdRxVariantValue background(properties->getAt(L"Background"));
        const bool light = !background.isNull() && background->getInt32() != 0;
        palette = const_cast<unsigned int*>(light ? odcmAcadLightPalette() : odcmAcadDarkPalette());
        return database;
    } catch (const OdError&) {
        Kv::writeLog(("DWF import of " + path + " failed: " + KvConversionReport::CaughtReason()).c_str(),
            Kv::kLogError, KvLoss::kFailureMessages);
        return OdSmartPtr<OdDbDatabase>();
    }
}
