/*
 * Calls desc() once on each listed database class, in list order, and drops the descriptors
 * returned, so the calls matter only for what desc() does inside. The list starts with the general
 * object and entity classes, then the reactor, dictionaries, symbol tables with their records, and
 * the layout and style classes.
 */
#include "host/db/block_table.h"
#include "host/db/database_reactor.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/linetype_table.h"
#include "host/db/named_styles.h"
#include "host/db/text_style_table.h"
#include "host/db/view_tables.h"
#include "host/db/xrecord.h"

namespace host {

void RegisterCoreClasses() {
    // The list holds plain function pointers, so a class can join it only if its desc() is static
    // and takes no arguments. AcDbObject and AcDbEntity stand first and AcDbPlotSettings precedes
    // AcDbLayout, which keeps base classes ahead of the classes derived from them.
    for (AcRxClass* (*desc)() : {&AcDbObject::desc,
                                 &AcDbEntity::desc,
                                 &AcDbDatabaseReactor::desc,
                                 &AcDbDictionary::desc,
                                 &AcDbDictionaryWithDefault::desc,
                                 &AcDbXrecord::desc,
                                 &AcDbBlockTable::desc,
                                 &AcDbBlockTableRecord::desc,
                                 &AcDbLayerTable::desc,
                                 &AcDbLayerTableRecord::desc,
                                 &AcDbLinetypeTable::desc,
                                 &AcDbLinetypeTableRecord::desc,
                                 &AcDbTextStyleTable::desc,
                                 &AcDbTextStyleTableRecord::desc,
                                 &AcDbDimStyleTable::desc,
                                 &AcDbDimStyleTableRecord::desc,
                                 &AcDbViewportTable::desc,
                                 &AcDbViewportTableRecord::desc,
                                 &AcDbViewTable::desc,
                                 &AcDbViewTableRecord::desc,
                                 &AcDbUCSTable::desc,
                                 &AcDbUCSTableRecord::desc,
                                 &AcDbRegAppTable::desc,
                                 &AcDbRegAppTableRecord::desc,
                                 &AcDbPlotSettings::desc,
                                 &AcDbLayout::desc,
                                 &AcDbTableStyle::desc,
                                 &AcDbMLeaderStyle::desc,
                                 &AcDbMlineStyle::desc})
        desc();
}

} // namespace host
