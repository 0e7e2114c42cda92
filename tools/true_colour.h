#pragma once
// True colours to index colours: on the picked objects, inside the block definitions they use
// (nested ones too, each definition once), in the inline colour codes of multiline texts, and on
// the layers whose colour the objects take. Locked layers are unlocked while it works and locked
// again afterwards.

#include "host/base/cstring.h"
#include "host/db/object_id.h"

#include <set>
#include <vector>

class AcDbEntity;
class AcDbMText;

// Removes every true-colour code "\c" digits ";" that is not escaped by a backslash (so "\\c1;"
// and "\c255 x" stay); index-colour codes "\C" stay. True when a code was removed.
bool Strip_True_Colour_Codes(CString& contents);
// The same on a multiline text opened for write; its contents are set only when a code went.
void Strip_True_Colour_Codes(AcDbMText* mtext);

class Colour_Conversion {
public:
    Colour_Conversion() = default;
    // Locks again what Unlock_Locked_Layers unlocked.
    ~Colour_Conversion();
    Colour_Conversion(const Colour_Conversion&) = delete;
    Colour_Conversion& operator=(const Colour_Conversion&) = delete;

    // Records every locked layer of the working drawing and unlocks it.
    void Unlock_Locked_Layers();
    // Locks the recorded layers again and forgets them.
    void Relock_Layers();

    // One prompt and its conversion: the first (n = 0) takes Enter for the whole drawing.
    // 1 when objects were picked, 2 for the whole drawing, 0 when nothing was selected.
    int Convert_Colours_Pick(int n);
    // Converts the objects and what they use: their block definitions and ByLayer layers.
    void Convert_Objects(const AcDbObjectIdArray& ids);
    // Converts a block definition's objects and the definitions nested in it; each definition once
    // in a run.
    void Convert_Block_Colours(AcDbObjectId definition);

private:
    // Block definitions in the order they were met, each once.
    struct Block_List {
        std::vector<AcDbObjectId> Ids;
        std::set<AcDbObjectId> Noted;
    };

    // The entity takes the index colour the host gives for its colour; a multiline text loses its
    // true-colour codes. ByLayer objects note their layer, block references their definition.
    void Convert_Entity(AcDbEntity* entity, Block_List& definitions);
    void Convert_Layers();

    AcDbObjectIdArray m_Locked_Layers;
    AcDbObjectIdArray m_Layers;
    std::set<AcDbObjectId> m_Noted_Layers;
    std::set<AcDbObjectId> m_Converted_Blocks;
};
