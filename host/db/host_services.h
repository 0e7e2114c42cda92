#pragma once

class AcDbDatabase;
class AcDbLayoutManager;
class AcDbPlotSettingsValidator;

// The host's services to the database: the working database and the layout manager.
class AcDbHostApplicationServices {
public:
    // The database that calls without a database argument work on; null until one is set.
    AcDbDatabase* workingDatabase() const { return mWorkingDatabase; }
    void setWorkingDatabase(AcDbDatabase* db) { mWorkingDatabase = db; }
    AcDbLayoutManager* layoutManager() const;
    // The validator the plot engine registered (it owns the device and media lists); null until
    // one is registered.
    AcDbPlotSettingsValidator* plotSettingsValidator() const { return mPlotSettingsValidator; }
    // Called by the plot engine when the host starts, so the database needs no plot code to link.
    void registerPlotSettingsValidator(AcDbPlotSettingsValidator* validator) {
        mPlotSettingsValidator = validator;
    }

private:
    AcDbDatabase* mWorkingDatabase = nullptr;
    AcDbPlotSettingsValidator* mPlotSettingsValidator = nullptr;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
