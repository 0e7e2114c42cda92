/*
 * Puts a picture file into the working drawing as a raster image and, separately, takes a stored
 * picture definition out again. The insertion runs in a fixed order: load the definition, store it
 * in the image dictionary, append an image that refers to it, set its frame, close it, and only
 * then call Rotate_Entity and draworder with its id. The stamp layer's off, frozen and locked
 * states are lifted before the append and put back once the image is closed or the append has
 * failed.
 */
#include "shell/stamp_images.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities/raster_image.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/ed/command_line.h"
#include "host/ed/prompts.h"
#include "host/ed/selection.h"
#include "host/os/clock.h"
#include "shell/bplot_config.h"
#include "shell/layers_styles.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int Stamp_Layer_Colour = 118;

// Lets a failing step print and return null in one statement. The message is itself the format of
// acutPrintf, so a percent sign in it would have to be doubled.
AcDbObjectId Fail(const wchar_t* message) {
    acutPrintf(CString(message));
    return AcDbObjectId::kNull;
}

// True when some raster image of the drawing shows the definition.
bool Definition_In_Use(AcDbDatabase* db, AcDbObjectId definition) {
    // The last argument counts a drawing whose block table cannot be read as using the definition,
    // so Remove_Image_Definition then leaves it alone.
    return Toolkit_Spaces_Entities::Any_Entity(
        db,
        [definition](const AcDbEntity& entity) {
            const AcDbRasterImage* image = AcDbRasterImage::cast(&entity);
            return image != nullptr && image->imageDefId() == definition;
        },
        true);
}

} // namespace

AcDbObjectId Toolkit_Images::Insert_Stamp_Image(const CString& name, const CString& path,
                                                const AcGePoint3d& centre, int width, int height,
                                                double rotation) {
    if (width < 1 || height < 1)
        return Fail(L"\n Failed，印章尺寸小于一个图形单位，未能插入印章图片 !\n");
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    auto definition = std::make_unique<AcDbRasterImageDef>();
    // The file is loaded before the drawing is touched, so a bad path changes nothing. It must
    // load even when a definition under the name already exists and is used instead.
    if (db == nullptr || definition->setSourceFileName(path) != Acad::eOk || definition->load() != Acad::eOk)
        return Fail(L"\n Failed，未能生成ImageDef !\n");
    AcDbObjectId dictionary_id;
    if (AcDbRasterImageDef::createImageDictionary(db, dictionary_id) != Acad::eOk || dictionary_id.isNull())
        return Fail(L"\n Failed，未能生成imageDictionary !\n");
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, dictionary_id, AcDb::kForWrite) != Acad::eOk)
        return Fail(L"\n Failed，不能打开imageDictionary !\n");
    AcDbObjectId definition_id;
    if (dictionary->getAt(name, definition_id) != Acad::eOk) {
        AcDbRasterImageDef* stored = definition.get();
        if (dictionary->setAt(name, stored, definition_id) != Acad::eOk) {
            dictionary->close();
            return Fail(L"\n Failed，未能生成ImageDef !\n");
        }
        // The dictionary has taken the definition, which is still open, so the unique_ptr lets go
        // and the object is closed by hand.
        definition.release();
        stored->close();
    }
    dictionary->close();

    auto image = std::make_unique<AcDbRasterImage>();
    if (image->setImageDefId(definition_id) != Acad::eOk)
        return Fail(L"\n Failed，未能生成AcDbRasterImage !\n");
    const AcDbObjectId layer =
        Toolkit_Layers::Get_Layer_With_Colour(CString(L"ZK_Stamp"), Stamp_Layer_Colour);
    const bool was_off = Toolkit_Layers::Get_Layer_State(layer, kLayer_Off);
    const bool was_frozen = Toolkit_Layers::Get_Layer_State(layer, kLayer_Frozen);
    const bool was_locked = Toolkit_Layers::Get_Layer_State(layer, kLayer_Locked);
    Toolkit_Layers::Set_Layer_State(layer, kLayer_Off, false);
    Toolkit_Layers::Set_Layer_State(layer, kLayer_Frozen, false);
    Toolkit_Layers::Set_Layer_State(layer, kLayer_Locked, false);
    // Append_Entity empties the unique_ptr, so the raw pointer is taken first; with close false
    // the image stays open for write until placed->close().
    AcDbRasterImage* placed = image.get();
    const AcDbObjectId id = Toolkit_Spaces_Entities::Append_Entity(image, 256, false, layer);
    if (id.isNull()) {
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Off, was_off);
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Frozen, was_frozen);
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Locked, was_locked);
        return Fail(L"\n Failed，未能生成AcDbRasterImage !\n");
    }
    const AcGePoint3d origin(centre.x - width / 2, centre.y - height / 2, 0.0);
    const bool oriented =
        placed->setOrientation(origin, AcGeVector3d(width, 0.0, 0.0), AcGeVector3d(0.0, height, 0.0));
    if (oriented) {
        placed->setDisplayOpt(AcDbRasterImage::kShow, true);
        placed->setDisplayOpt(AcDbRasterImage::kTransparent, true);
    } else {
        // The image already belongs to the drawing, so it is erased and not deleted.
        placed->erase();
    }
    placed->close();
    Toolkit_Layers::Set_Layer_State(layer, kLayer_Off, was_off);
    Toolkit_Layers::Set_Layer_State(layer, kLayer_Frozen, was_frozen);
    Toolkit_Layers::Set_Layer_State(layer, kLayer_Locked, was_locked);
    if (!oriented)
        return Fail(L"\n Failed，未能修改AcDbRasterImage参数 !\n");

    Toolkit_Spaces_Entities::Rotate_Entity(id, rotation, centre);
    if (g_BPlot_Config.Stamp_Random_Tilt != 0) {
        // For a draw of 44: 44 % 30 is 14, less 15 is -1 degree, about -0.01745 radians.
        const int tilt = host::os::Random() % 30 - 15;
        Toolkit_Spaces_Entities::Rotate_Entity(id, tilt * std::numbers::pi / 180.0, centre);
    }
    AcDbObjectIdArray ids;
    ids.append(id);
    ads_name set;
    Toolkit_Selection::Ids_To_Selection(ids, set);
    // The empty string ends the object selection of draworder; the letter then answers its prompt
    // for back or front.
    acedCommandS(RTSTR, L"draworder", RTPICKS, set, RTSTR, L"", RTSTR,
                 g_BPlot_Config.Stamp_Behind != 0 ? L"B" : L"F", RTNONE);
    acedSSFree(set);
    return id;
}

void Toolkit_Images::Remove_Image_Definition(const CString& name) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr)
        return;
    const AcDbObjectId dictionary_id = AcDbRasterImageDef::imageDictionary(db);
    AcDbDictionary* dictionary = nullptr;
    if (dictionary_id.isNull() || acdbOpenObject(dictionary, dictionary_id, AcDb::kForWrite) != Acad::eOk)
        return;
    AcDbObjectId definition_id;
    // The name goes first, whatever still uses the definition: images that show it keep it, and it
    // is erased only when Definition_In_Use finds none.
    const bool removed = dictionary->remove(name, definition_id) == Acad::eOk;
    dictionary->close();
    if (!removed || Definition_In_Use(db, definition_id))
        return;
    AcDbObject* definition = nullptr;
    if (acdbOpenObject(definition, definition_id, AcDb::kForWrite) == Acad::eOk) {
        definition->erase();
        definition->close();
    }
}
