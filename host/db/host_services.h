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
    // Defined by the plot engine (host/plot), which owns the device and media lists.
    AcDbPlotSettingsValidator* plotSettingsValidator() const;

private:
    AcDbDatabase* mWorkingDatabase = nullptr;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
